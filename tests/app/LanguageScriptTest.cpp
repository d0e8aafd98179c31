// Picking a language from a script, as a player does in the settings' list.
#include "app/Game.h"
#include "platform/core/Ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Sets up a headless game with a fixed seed and the given script. Setup failures are kept in ok
// and error rather than asserted, so a test can also expect one.
struct ScriptedRun {
    app::Game game;
    bool ok = false;
    std::string error;

    explicit ScriptedRun(const std::string& script) {
        // One folder a test: ctest runs them side by side.
        const fs::path dir = fs::temp_directory_path() /
                             ("tr-language-script-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The temporary stream closes at the end of this statement, so the script is on disk
        // before setUp reads it.
        std::ofstream(dir / "script.txt") << script;
        app::Options o;
        o.headless = true;
        o.quiet = true;
        o.seed = 3;
        o.emptyRoad = true;
        o.dataDir = dir.string();
        o.scriptFile = (dir / "script.txt").string();
        ok = game.setUp(o, error);
    }
    // Visits the scene's objects and returns the text of the one with this name. No match gives an
    // empty string; with several, the last one visited wins.
    std::string text(const char* name) {
        std::string t;
        game.engine().scene().forEachObject([&](eng::Object& o) {
            if (o.name() == name)
                if (auto* x = o.get<eng::Text>()) t = x->text;
        });
        return t;
    }
};

TEST(LanguageScript, APickedLanguageReachesTheTextsAndTheReport) {
    ScriptedRun r("0.5 language Russian\n");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.text("DriveAgainTitle"), "CRASHED");
    // The event at 0.5 s falls inside this one-second run. The title is read before and after it,
    // which shows that the script made the change and not the setup.
    const std::string json = app::runHeadless(r.game, 1.0);
    EXPECT_NE(json.find("\"language\":\"Russian\""), std::string::npos) << json;
    EXPECT_EQ(r.text("DriveAgainTitle"), "АВАРИЯ");
    EXPECT_EQ(r.text("LanguageTitle"), "Язык");
    EXPECT_EQ(r.game.engine().services().store().getInt("systemLangListPosition"), 73);
}

TEST(LanguageScript, ANameOutsideTheListIsABadScript) {
    ScriptedRun r("0.5 language Klingon\n");
    // The name is refused during setup, before a frame has run.
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("\"Klingon\" is not a language of the list"), std::string::npos) << r.error;
}

}  // namespace
