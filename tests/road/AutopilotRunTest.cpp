// Ten minutes of game time with the autopilot, the way the headless runner
// plays it: through every window of the loop (lobby, start screen, crash
// window, video, reward window, garage), coins and every kind of pickup
// collected, crashes and new games, and the same lines for the same seed.
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A second map owned and portals unlocked, as after buying map 2 in the
// garage and going back to the race: every kind of pickup is on the road.
fs::path preparedDataDir(const std::string& name) {
    const fs::path d = fs::temp_directory_path() / ("tr-autopilot-" + name);
    fs::remove_all(d);
    fs::create_directories(d);
    eng::Log log;
    log.setQuiet(true);
    auto store = eng::KeyValueStore::open((d / "progress.db").string(), log);
    store->setInt("LockMap_2", 1);
    store->setString("PortalGenerate", "Enable");
    return d;
}

// A row of obstacles across the whole road 1,500 ahead of the start: every
// run that reaches it ends there, so the ten minutes hold several crashes
// and new games (and garage visits) whatever the autopilot does. A row every
// 1,500 further on catches a run that passed one as a ghost.
fs::path wallScript(const fs::path& dir) {
    const fs::path p = dir / "wall.txt";
    std::ofstream s(p);
    for (double z = 1540.0; z < 20000.0; z += 1500.0)
        for (double x = -16.0; x <= 16.01; x += 2.0) s << "0 obstacle " << x << " " << z << "\n";
    return p;
}

FILE* start(const fs::path& data, const fs::path& script) {
    // A line every tenth of a second: the windows that show only briefly are seen too.
    const std::string cmd = std::string(TR_PROGRAM) + " --headless --quiet --autopilot --seed 5 --seconds 600" +
                            " --report-every 0.1" +
                            " --data-dir " + data.string() + " --script " + script.string() + " 2>/dev/null";
    return ::popen(cmd.c_str(), "r");
}

// Every line the run printed, the wall clock taken out (the one field that
// differs between two runs).
std::vector<std::string> finish(FILE* p) {
    std::string out;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    ::pclose(p);
    const std::regex wall("\"wall_seconds\":[0-9.eE+-]+");
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) lines.push_back(std::regex_replace(l, wall, ""));
    return lines;
}

long field(const std::string& json, const std::string& key) {
    std::smatch m;
    if (!std::regex_search(json, m, std::regex("\"" + key + "\":(-?[0-9]+)"))) return -1;
    return std::stol(m[1]);
}

TEST(AutopilotRun, TenMinutesCollectEveryKindCrashRestartAndRepeatForTheSameSeed) {
    const fs::path a = preparedDataDir("a"), b = preparedDataDir("b");
    // Both runs at once: the test takes the wall time of one.
    FILE* first = start(a, wallScript(a));
    FILE* second = start(b, wallScript(b));
    ASSERT_TRUE(first && second);
    const std::vector<std::string> lines = finish(first);
    const std::vector<std::string> again = finish(second);
    ASSERT_GT(lines.size(), 5000u);
    const std::string& line = lines.back();

    // The least each count of the closing line reaches. The loop through the
    // buttons: new games from the crash window's OK, X2 videos, garage visits
    // that bought the cheapest item each time.
    const std::pair<const char*, long> least[] = {
        {"coin1", 1}, {"coin2", 1},    {"x5", 1},     {"magnet", 1},         {"ghost", 1},         {"portal", 1},
        {"crashes", 2}, {"balance", 1}, {"best", 141}, {"distance", 0},      {"map", 1},           {"objects", 1},
        {"runs", 4},    {"restarts", 3}, {"x2", 3},    {"videos_watched", 3}, {"garage_visits", 2}, {"purchases", 2},
    };
    for (const auto& [key, atLeast] : least) EXPECT_GE(field(line, key), atLeast) << key << " in " << line;
    // Car 1, map 1 and map 2 to begin with; a discount pack brings two cars and two maps.
    EXPECT_EQ(field(line, "items_owned"), 3 + field(line, "purchases") + 4 * field(line, "packs_bought")) << line;
    EXPECT_GT(field(line, "coins_earned"), field(line, "balance") - 1) << line;

    std::set<std::string> windows, states;
    const std::regex name("\"(Window[A-Za-z]+)\"");
    const std::regex state("\"state\":\"([^\"]+)\"");
    for (const std::string& l : lines) {
        const auto at = l.find("\"windows\":[");
        if (at != std::string::npos) {
            const std::string list = l.substr(at, l.find(']', at) - at);
            for (std::sregex_iterator m(list.begin(), list.end(), name), end; m != end; ++m) windows.insert((*m)[1]);
        }
        std::smatch m;
        if (std::regex_search(l, m, state)) states.insert(m[1]);
    }
    for (const char* w : {"WindowLoading", "WindowLobby", "WindowStart", "WindowCrash", "WindowVideo", "WindowReward",
                          "WindowMenu"})
        EXPECT_EQ(windows.count(w), 1u) << w << " never on screen";
    for (const char* st : {"Starting", "Lobby", "Start screen", "Running", "Crashing", "Crash window", "Paused"})
        EXPECT_EQ(states.count(st), 1u) << st << " never reached";

    EXPECT_EQ(lines, again) << "the same seed, the same run";
}

}  // namespace
