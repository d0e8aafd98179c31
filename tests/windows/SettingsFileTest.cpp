// The settings file: its values reach the game, a missing key keeps its
// default, an unknown one is reported, and a broken file stops the launch
// with the file and line.
#include "app/SettingsFile.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Holds the outcome of one parse. ok has no initial value, so read it only after parse() has
// filled the struct; s starts out as the default settings, which is what the tests compare
// against.
struct Parsed {
    bool ok;
    scene::GameSettings s;
    std::string error;
    eng::Log log;
};

// Capture goes on before parseSettings runs, so the lines it logs can be searched afterwards. The
// fixed name "settings.json" is the prefix the expected messages carry.
void parse(const std::string& text, Parsed& p) {
    p.log.setQuiet(true);
    p.log.setCapture(true);
    p.ok = app::parseSettings(text, "settings.json", p.s, p.log, p.error);
}

TEST(SettingsFile, ValuesAreReadAndTheStoreLinksFollowThePackage) {
    Parsed p;
    parse(R"({
  "appId": "app-1",
  "adUnitIdRewarded": "unit-1",
  "packageId": "org.example.road",
  "video": {"loadSuccess": 0.25, "loadSecondsMin": 2, "loadSecondsMax": 3,
            "clipSecondsMin": 4, "clipSecondsMax": 5, "rewardAmount": 10, "rewardType": "gold"}
})",
          p);
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.s.appId, "app-1");
    EXPECT_EQ(p.s.adUnitIdRewarded, "unit-1");
    // The JSON gives no store links, so both are built from packageId, and the log still reports
    // storeAppLink as defaulted.
    EXPECT_EQ(p.s.storeAppLink, "market://details?id=org.example.road");
    EXPECT_EQ(p.s.storeWebAddress, "https://play.google.com/store/apps/details?id=org.example.road");
    EXPECT_EQ(p.s.video.loadSuccess, 0.25);
    EXPECT_EQ(p.s.video.clipSecondsMax, 5.0);
    EXPECT_EQ(p.s.video.rewardType, "gold");
    EXPECT_TRUE(p.log.contains("no \"storeAppLink\", using the default"));
}

TEST(SettingsFile, AMissingKeyKeepsItsDefaultWithOneLogLineAndAnUnknownKeyIsReported) {
    Parsed p;
    parse("{\n  \"appId\": \"a\",\n  \"adUnitId\": \"typo\"\n}\n", p);
    ASSERT_TRUE(p.ok) << p.error;
    const scene::GameSettings defaults;
    EXPECT_EQ(p.s.adUnitIdRewarded, defaults.adUnitIdRewarded);
    EXPECT_EQ(p.s.packageId, defaults.packageId);
    EXPECT_EQ(p.s.video.loadSuccess, defaults.video.loadSuccess);
    int missingUnit = 0;
    // Counts lines, each adding 0 or 1. The closing quote in the pattern matters: the line about
    // the unknown "adUnitId" must not match.
    for (const auto& l : p.log.captured()) missingUnit += l.find("\"adUnitIdRewarded\"") != std::string::npos;
    EXPECT_EQ(missingUnit, 1);
    EXPECT_TRUE(p.log.contains("settings.json:3: unknown key \"adUnitId\" ignored"));
}

TEST(SettingsFile, BrokenFilesNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* mentions;
    } cases[] = {
        {"{\n  \"appId\": \"a\",\n  \"packageId\": \"b\"\n  \"video\": {}\n}\n", "settings.json:4: not valid JSON"},
        {"{\n  \"appId\": \"a\",\n}\n", "settings.json:3: not valid JSON"},
        {"", "settings.json:1: not valid JSON"},
        {"[1, 2]", "settings.json:1: the settings must be one JSON object"},
        {"{\n  \"appId\": 7\n}", "settings.json:2: \"appId\" wants a text"},
        {"{\n\n  \"packageId\": \"\"\n}", "settings.json:3: \"packageId\" wants a text"},
        {"{\"video\":\n  {\n    \"loadSuccess\": 1.5\n  }\n}", "settings.json:3: \"video.loadSuccess\" wants a number from 0 to 1"},
        {"{\"video\": {\"clipSecondsMin\": 9,\n \"clipSecondsMax\": 3}}", "settings.json:2: \"video.clipSecondsMax\" is less than"},
        {"{\n \"video\": 3}", "settings.json:2: \"video\" wants an object"},
    };
    for (const Case& c : cases) {
        Parsed p;
        const std::string before = p.s.appId;
        parse(c.text, p);
        EXPECT_FALSE(p.ok) << c.text;
        EXPECT_NE(p.error.find(c.mentions), std::string::npos) << p.error;
        // The first two texts hold a well-formed appId "a" ahead of the error, so storing values
        // while still reading would show up here.
        EXPECT_EQ(p.s.appId, before) << "a broken file changes nothing";
    }
}

// The program itself: a broken or missing settings file stops it with exit 2.
TEST(SettingsFile, TheProgramRefusesABrokenFileWithExitCodeTwo) {
    const auto dir = std::filesystem::temp_directory_path() / "tr-windows-settings-cli";
    std::filesystem::create_directories(dir);
    const auto bad = dir / "bad.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program opens it.
    std::ofstream(bad) << "{\n  \"appId\": \"x\",\n  \"video\": {\"loadSuccess\": }\n}\n";
    struct Case {
        std::string file;
        std::string mentions;
    } cases[] = {{bad.string(), bad.string() + ":3: not valid JSON"},
                 {(dir / "none.json").string(), "cannot read the settings file"}};
    for (const Case& c : cases) {
        const auto out = dir / "out.txt";
        // The order of the redirections counts: stdout goes to the file first, then 2>&1 sends
        // stderr there too, so the message is found on either stream.
        const std::string cmd = std::string(TR_PROGRAM) + " --headless --seconds 1 --empty-road --data-dir " +
                                dir.string() + " --settings " + c.file + " > " + out.string() + " 2>&1";
        const int status = std::system(cmd.c_str());
        // std::system returns a wait status, not the exit code; WEXITSTATUS means something only
        // after a normal exit. A program the shell cannot find gives 127, so it cannot pass for a
        // refusal.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2) << c.file;
        std::ifstream in(out);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(c.mentions), std::string::npos) << text;
    }
}

// The file in the source tree is the one the program reads from build/, and
// it holds no key the program does not know.
TEST(SettingsFile, TheShippedFileReadsCleanly) {
    std::ifstream in(std::string(TR_SOURCE_DIR) + "/data/settings.json");
    // Without this stop, an unopened file would read as empty text and fail later as invalid JSON.
    ASSERT_TRUE(in);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Parsed p;
    parse(text, p);
    ASSERT_TRUE(p.ok) << p.error;
    // Missing keys are logged as well as unknown ones, so a new setting that logs its default must
    // also be added to the shipped file. front() is evaluated only on failure, when there is a
    // line to show.
    EXPECT_TRUE(p.log.captured().empty()) << p.log.captured().front();
}

}  // namespace
