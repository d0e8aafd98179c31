// The headless runner's view of the loop: the state and the windows in its
// JSON lines, scripts that tap through the windows by path, and the
// autopilot playing the loop through the buttons.
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A fresh store each run: a first launch.
std::vector<std::string> run(const std::string& args) {
    const fs::path data = fs::temp_directory_path() / "tr-flow-headless-data";
    fs::remove_all(data);
    const std::string out =
        testsupport::runProgram("--headless --quiet --data-dir " + data.string() + " " + args + " 2>/dev/null").out;
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(out.substr(start, nl - start));
    return lines;
}

std::string text(const std::string& json, const std::string& key) {
    std::smatch m;
    if (!std::regex_search(json, m, std::regex("\"" + key + "\":\"([^\"]*)\""))) return "";
    return m[1];
}

long number(const std::string& json, const std::string& key) {
    std::smatch m;
    if (!std::regex_search(json, m, std::regex("\"" + key + "\":(-?[0-9]+)"))) return -1;
    return std::stol(m[1]);
}

fs::path file(const std::string& name, const std::string& body) {
    const fs::path d = fs::temp_directory_path() / "tr-flow-headless";
    fs::create_directories(d);
    std::ofstream(d / name) << body;
    return d / name;
}

// The states of a run of lines, each once in the order they came.
std::vector<std::string> states(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) {
        const std::string s = text(l, "state");
        if (!s.empty() && (out.empty() || out.back() != s)) out.push_back(s);
    }
    return out;
}

TEST(HeadlessFlow, AScriptTapsThroughTheWindowsAndTheReportFollowsTheState) {
    const fs::path script = file("taps.txt",
                                 "0.5 report\n"
                                 "1.7 report\n"
                                 "2 click WindowLobby/Button_RunGame\n"
                                 "2 report\n"
                                 "2.5 click WindowStart/SkipWindow\n"
                                 "2.5 report\n"
                                 "0 obstacle 0 100\n");
    const auto lines = run("--seconds 10 --seed 4 --empty-road --report-every 0.1 --script " + script.string());
    ASSERT_GT(lines.size(), 10u);
    const auto seen = states(lines);
    ASSERT_GE(seen.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 5),
              (std::vector<std::string>{"Starting", "Lobby", "Start screen", "Running", "Crashing"}));
    // The report verb's lines, after the frame of their taps.
    // The first second every window shows (the loading screen on top); then
    // the loading screen alone.
    EXPECT_NE(lines[0].find("\"WindowLoading\"]"), std::string::npos) << lines[0];
    bool loadingAlone = false;
    for (const auto& l : lines)
        loadingAlone = loadingAlone || (l.find("\"game_seconds\":1.2,") != std::string::npos &&
                                        l.find("\"windows\":[\"WindowLoading\"]") != std::string::npos);
    EXPECT_TRUE(loadingAlone);
    bool lobby = false;
    for (const auto& l : lines) lobby = lobby || l.find("\"windows\":[\"WindowLobby\"]") != std::string::npos;
    EXPECT_TRUE(lobby);
}

// docs/loop-with-video.txt: launch, lobby, start screen, run, crash, the X2
// video, the reward window's OK, OK and running again, a report at each step.
TEST(HeadlessFlow, TheShippedScriptGoesRoundTheLoopWithTheVideo) {
    const auto lines = run("--seconds 46 --seed 4 --empty-road --script " TR_SOURCE_DIR "/docs/loop-with-video.txt");
    ASSERT_EQ(lines.size(), 12u) << "eleven reports and the closing line";
    struct Step {
        const char* state;
        const char* windows;  // the list as the line gives it
        long balance;
    };
    const Step steps[] = {
        {"Starting", "[\"WindowMenu\",\"WindowCrash\",\"WindowShop\",\"WindowNoMoney\",\"WindowReward\",\"WindowLoading\"]", 0},
        {"Lobby", "[\"WindowLobby\"]", 0},
        {"Start screen", "[\"WindowStart\"]", 0},
        {"Running", "[]", 0},
        {"Crashing", "[]", 35},
        {"Crash window", "[\"WindowCrash\"]", 35},
        {"Crash window", "[\"WindowCrash\",\"WindowVideo\"]", 35},
        {"Crash window", "[\"WindowCrash\",\"WindowReward\"]", 105},  // 70 for the video
        {"Crash window", "[\"WindowCrash\"]", 105},
        {"Running", "[]", 122},  // OK adds half the run's 35
        {"Running", "[]", 122},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(lines[i]);
        EXPECT_EQ(text(lines[i], "state"), steps[i].state) << "report " << i;
        EXPECT_NE(lines[i].find(std::string("\"windows\":") + steps[i].windows), std::string::npos) << "report " << i;
        EXPECT_EQ(number(lines[i], "balance"), steps[i].balance) << "report " << i;
    }
    EXPECT_EQ(number(lines.back(), "videos_watched"), 1);
    EXPECT_GT(number(lines.back(), "z"), 50) << "the new run drives off";  // from rest, through neutral
}

TEST(HeadlessFlow, AScriptNamingAMissingPathIsABadInput) {
    const fs::path script = file("bad.txt", "1 click WindowLobby/NoSuchButton\n");
    const std::string cmd = std::string(TR_PROGRAM) + " --headless --quiet --seconds 1 --script " + script.string() +
                            " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

TEST(HeadlessFlow, TheAutopilotPlaysTheLoopThroughTheButtons) {
    // A wall across the road ends every run that reaches it.
    std::string wall;
    for (double x = -16.0; x <= 16.01; x += 2.0) wall += "0 obstacle " + std::to_string(x) + " 600\n";
    const fs::path script = file("wall.txt", wall);
    const auto lines =
        run("--autopilot --seconds 60 --seed 5 --empty-road --report-every 0.1 --script " + script.string());
    ASSERT_FALSE(lines.empty());
    const std::string& last = lines.back();
    const auto seen = states(lines);
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 4),
              (std::vector<std::string>{"Starting", "Lobby", "Start screen", "Running"}));
    EXPECT_GE(number(last, "runs"), 2) << last;
    EXPECT_GE(number(last, "crashes"), 1) << last;
    EXPECT_GE(number(last, "items_owned"), 2) << last;
    EXPECT_GE(number(last, "coins_earned"), 0) << last;
}

}  // namespace
