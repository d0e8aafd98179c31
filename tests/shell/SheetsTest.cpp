// The sheets shipped with the game against the scene that uses them.
#include "platform/core/Engine.h"
#include "platform/core/Localization.h"
#include "platform/core/Ui.h"
#include "scene/BuildScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

namespace fs = std::filesystem;

// The game's scene as a launch builds it.
std::set<std::string> keysInTheScene() {
    // Nothing here begins the engine or runs a frame, so the keys are those the texts hold as soon
    // as the scene is built.
    eng::Engine engine;
    engine.services().log.setQuiet(true);
    scene::BuiltScene built;
    scene::buildScene(engine, scene::SceneOptions{}, built);
    std::set<std::string> keys;
    // Texts with an empty key are left out, and the set folds a key shared by several texts into
    // one.
    for (eng::Component* c : engine.scene().allComponents())
        if (auto* t = dynamic_cast<eng::Text*>(c); t && !t->localizationKey.empty()) keys.insert(t->localizationKey);
    return keys;
}

TEST(Sheets, EveryKeyOfTheSceneIsInEnglishAndNoSheetHoldsAnUnusedOne) {
    const std::set<std::string> used = keysInTheScene();
    // With no keys gathered, the loop over them for English.po would pass without checking
    // anything.
    EXPECT_FALSE(used.empty());
    const fs::path folder = fs::path(TR_SOURCE_DIR) / "data" / "Localization";
    bool sawEnglish = false;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".po") continue;
        eng::Sheet sheet;
        std::string error;
        // A sheet that can't be read ends the whole test here, so the sheets after it go unchecked
        // in that run.
        ASSERT_TRUE(eng::readSheet(entry.path().string(), sheet, error)) << error;
        const std::string name = entry.path().filename().string();
        for (const auto& k : sheet.keys) EXPECT_TRUE(used.count(k)) << name << " holds \"" << k << "\", which no text uses";
        // Every sheet is held to the scene's keys, but only English has to cover them all; another
        // language may lack some without failing here.
        if (name != "English.po") continue;
        sawEnglish = true;
        for (const auto& k : used) EXPECT_TRUE(sheet.texts.count(k)) << "English.po lacks \"" << k << "\"";
    }
    // If English.po were missing from the folder, the coverage check above would be skipped
    // silently.
    EXPECT_TRUE(sawEnglish);
}

TEST(Sheets, TheRussianSheetTranslatesEveryKey) {
    const fs::path folder = fs::path(TR_SOURCE_DIR) / "data" / "Localization";
    eng::Sheet en, ru;
    std::string error;
    ASSERT_TRUE(eng::readSheet((folder / "English.po").string(), en, error)) << error;
    ASSERT_TRUE(eng::readSheet((folder / "Russian.po").string(), ru, error)) << error;
    // The measure is the English sheet, not the scene; the test above ties the two together.
    for (const auto& k : en.keys) EXPECT_TRUE(ru.texts.count(k)) << "Russian.po does not translate \"" << k << "\"";
}

// The places of a text's values, "{0}", "{1}", in the order they appear.
std::multiset<std::string> places(const std::string& s) {
    // A multiset ignores order but counts repeats: "{1} {0}" equals "{0} {1}", while "{0} {0}"
    // differs from "{0}".
    std::multiset<std::string> out;
    // In "a {0} b {1}" the first brace is at 2 and closes at 4, giving "{0}"; the search resumes
    // at 3 and finds the next at 8.
    for (std::size_t i = s.find('{'); i != std::string::npos; i = s.find('{', i + 1)) {
        const std::size_t close = s.find('}', i);
        // A brace that is never closed adds no place.
        if (close != std::string::npos) out.insert(s.substr(i, close - i + 1));
    }
    return out;
}

// A translation that drops or renames a place loses its number on screen;
// a direction mark is invisible in a translator's tool and needless, since
// a text reads in its language's direction.
TEST(Sheets, TranslationsKeepEveryPlaceOfTheEnglishAndHoldNoDirectionMarks) {
    const fs::path folder = fs::path(TR_SOURCE_DIR) / "data" / "Localization";
    eng::Sheet en;
    std::string error;
    ASSERT_TRUE(eng::readSheet((folder / "English.po").string(), en, error)) << error;
    // Unicode's invisible direction controls: the single marks, then the embeddings and overrides
    // with their terminator, then the isolates with theirs.
    const char* const marks[] = {"\u200E", "\u200F", "\u061C", "\u202A", "\u202B", "\u202C",
                                 "\u202D", "\u202E", "\u2066", "\u2067", "\u2068", "\u2069"};
    int withPlaces = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".po") continue;
        eng::Sheet sheet;
        ASSERT_TRUE(eng::readSheet(entry.path().string(), sheet, error)) << error;
        const std::string name = entry.path().filename().string();
        for (const auto& [key, text] : sheet.texts) {
            auto it = en.texts.find(key);
            if (it == en.texts.end()) continue;  // the test above reports it
            EXPECT_EQ(places(text), places(it->second)) << name << ": \"" << key << "\" is \"" << text << "\"";
            withPlaces += !places(text).empty();
            for (const char* m : marks)
                EXPECT_EQ(text.find(m), std::string::npos) << name << ": \"" << key << "\" holds a direction mark";
        }
    }
    // Texts without places compare as equal empty sets, so this makes sure that some comparison
    // had places in it.
    EXPECT_GT(withPlaces, 0);
}

}  // namespace
