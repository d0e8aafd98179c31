// The sheets shipped with the game against the scene that uses them.
#include "app/Game.h"
#include "platform/Localization.h"
#include "platform/Ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

namespace fs = std::filesystem;

std::set<std::string> keysInTheScene() {
    const auto dir = fs::temp_directory_path() / "tr-sheets-scene";
    fs::remove_all(dir);
    app::Game game;
    app::Options o;
    o.headless = true;
    o.quiet = true;
    o.seed = 1;
    o.dataDir = dir.string();
    std::string error;
    EXPECT_TRUE(game.setUp(o, error)) << error;
    std::set<std::string> keys;
    for (eng::Component* c : game.engine().scene().allComponents())
        if (auto* t = dynamic_cast<eng::Text*>(c); t && !t->localizationKey.empty()) keys.insert(t->localizationKey);
    return keys;
}

TEST(Sheets, EveryKeyOfTheSceneIsInEnglishAndNoSheetHoldsAnUnusedOne) {
    const std::set<std::string> used = keysInTheScene();
    EXPECT_FALSE(used.empty());
    const fs::path folder = fs::path(TR_SOURCE_DIR) / "data" / "Localization";
    bool sawEnglish = false;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".po") continue;
        eng::Sheet sheet;
        std::string error;
        ASSERT_TRUE(eng::readSheet(entry.path().string(), sheet, error)) << error;
        const std::string name = entry.path().filename().string();
        for (const auto& k : sheet.keys) EXPECT_TRUE(used.count(k)) << name << " holds \"" << k << "\", which no text uses";
        if (name != "English.po") continue;
        sawEnglish = true;
        for (const auto& k : used) EXPECT_TRUE(sheet.texts.count(k)) << "English.po lacks \"" << k << "\"";
    }
    EXPECT_TRUE(sawEnglish);
}

TEST(Sheets, TheRussianSheetTranslatesEveryKey) {
    const fs::path folder = fs::path(TR_SOURCE_DIR) / "data" / "Localization";
    eng::Sheet en, ru;
    std::string error;
    ASSERT_TRUE(eng::readSheet((folder / "English.po").string(), en, error)) << error;
    ASSERT_TRUE(eng::readSheet((folder / "Russian.po").string(), ru, error)) << error;
    for (const auto& k : en.keys) EXPECT_TRUE(ru.texts.count(k)) << "Russian.po does not translate \"" << k << "\"";
}

}  // namespace
