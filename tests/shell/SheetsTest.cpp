// The sheets shipped with the game against the scene that uses them.
#include "app/DriveAgain.h"
#include "platform/core/Engine.h"
#include "platform/core/Localization.h"
#include "platform/core/Ui.h"
#include "scene/BuildScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

namespace fs = std::filesystem;

// The game's scene as a launch builds it, the drive-again prompt included.
std::set<std::string> keysInTheScene() {
    eng::Engine engine;
    engine.services().log.setQuiet(true);
    scene::BuiltScene built;
    scene::buildScene(engine, scene::SceneOptions{}, built);
    // The prompt is added apart from buildScene; without this call a key that only its texts carry
    // would be missing from the set, and a sheet holding it would fail as unused.
    app::addDriveAgain(engine);
    std::set<std::string> keys;
    // Texts without a key are skipped, or the empty string would count as a key that English.po
    // must hold. Texts sharing a key add one entry.
    for (eng::Component* c : engine.scene().allComponents())
        if (auto* t = dynamic_cast<eng::Text*>(c); t && !t->localizationKey.empty()) keys.insert(t->localizationKey);
    return keys;
}

TEST(Sheets, EveryKeyOfTheSceneIsInEnglishAndNoSheetHoldsAnUnusedOne) {
    const std::set<std::string> used = keysInTheScene();
    // With no keys collected, the check that English.po covers the scene would loop over nothing
    // and pass.
    EXPECT_FALSE(used.empty());
    const fs::path folder = fs::path(TR_SOURCE_DIR) / "data" / "Localization";
    bool sawEnglish = false;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".po") continue;
        eng::Sheet sheet;
        std::string error;
        ASSERT_TRUE(eng::readSheet(entry.path().string(), sheet, error)) << error;
        const std::string name = entry.path().filename().string();
        // Stands before the name filter below, so it runs for each .po file, not just the English
        // one.
        for (const auto& k : sheet.keys) EXPECT_TRUE(used.count(k)) << name << " holds \"" << k << "\", which no text uses";
        if (name != "English.po") continue;
        sawEnglish = true;
        for (const auto& k : used) EXPECT_TRUE(sheet.texts.count(k)) << "English.po lacks \"" << k << "\"";
    }
    // Without this, a folder lacking English.po would pass with the scene's keys never checked.
    EXPECT_TRUE(sawEnglish);
}

TEST(Sheets, TheRussianSheetTranslatesEveryKey) {
    const fs::path folder = fs::path(TR_SOURCE_DIR) / "data" / "Localization";
    eng::Sheet en, ru;
    std::string error;
    ASSERT_TRUE(eng::readSheet((folder / "English.po").string(), en, error)) << error;
    ASSERT_TRUE(eng::readSheet((folder / "Russian.po").string(), ru, error)) << error;
    // Compares sheet with sheet; no scene is built here.
    for (const auto& k : en.keys) EXPECT_TRUE(ru.texts.count(k)) << "Russian.po does not translate \"" << k << "\"";
}

}  // namespace
