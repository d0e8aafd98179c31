// Ten minutes of game time with the autopilot, the way the headless runner
// plays it: coins and every kind of pickup collected, a crash and a new game,
// and the same line for the same seed.
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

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

// A row of obstacles across the whole road 2,500 ahead of the start: every
// run that reaches it ends there, so the ten minutes hold several crashes
// and new games whatever the autopilot does. Rows further on catch a run
// that passed the first as a ghost.
fs::path wallScript(const fs::path& dir) {
    const fs::path p = dir / "wall.txt";
    std::ofstream s(p);
    for (double z : {2540.0, 7540.0, 12540.0})
        for (double x = -16.0; x <= 16.01; x += 2.0) s << "0 obstacle " << x << " " << z << "\n";
    return p;
}

FILE* start(const fs::path& data, const fs::path& script) {
    const std::string cmd = std::string(TR_PROGRAM) + " --headless --quiet --autopilot --seed 5 --seconds 600" +
                            " --data-dir " + data.string() + " --script " + script.string() + " 2>/dev/null";
    return ::popen(cmd.c_str(), "r");
}

std::string finish(FILE* p) {
    std::string out;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    ::pclose(p);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    const auto nl = out.rfind('\n');
    return nl == std::string::npos ? out : out.substr(nl + 1);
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
    const std::string line = finish(first);
    const std::string again = finish(second);

    for (const char* kind : {"coin1", "coin2", "x5", "magnet", "ghost", "portal"})
        EXPECT_GE(field(line, kind), 1) << kind << " in " << line;
    EXPECT_GE(field(line, "crashes"), 2) << line;
    EXPECT_GE(field(line, "restarts"), 2) << line;
    EXPECT_GT(field(line, "balance"), 0) << line;
    EXPECT_GT(field(line, "best"), 200) << line;
    EXPECT_GE(field(line, "distance"), 0) << line;
    EXPECT_GE(field(line, "map"), 1) << line;
    EXPECT_GT(field(line, "objects"), 0) << line;

    const std::regex wall("\"wall_seconds\":[0-9.eE+-]+");
    EXPECT_EQ(std::regex_replace(line, wall, ""), std::regex_replace(again, wall, ""));
}

}  // namespace
