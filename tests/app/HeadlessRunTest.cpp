// The program itself: the closing JSON line, determinism, exit codes.
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace fs = std::filesystem;

namespace {

using Result = testsupport::ProgramRun;

// Discards standard error, so log output there can't mix with the lines the tests read.
Result run(const std::string& args) { return testsupport::runProgram(args + " 2>/dev/null"); }

// Trailing newlines go first; otherwise the search would stop at the final one and return an empty
// string. For "a\nb\n" the result is "b", and text without a newline comes back whole.
std::string lastLine(const std::string& s) {
    std::string t = s;
    while (!t.empty() && t.back() == '\n') t.pop_back();
    const auto nl = t.rfind('\n');
    return nl == std::string::npos ? t : t.substr(nl + 1);
}

// Real elapsed time differs from run to run, so it is masked before two lines are compared.
std::string withoutWallSeconds(const std::string& json) {
    return std::regex_replace(json, std::regex("\"wall_seconds\":[0-9.eE+-]+"), "\"wall_seconds\":_");
}

// The process id keeps test processes running side by side apart, and clearing the folder drops
// what an earlier process with the same id left.
fs::path scratch(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("tr-headless-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

TEST(Headless, PrintsTheJsonLineLast) {
    const fs::path d = scratch("json");
    const Result r = run("--headless --seconds 2 --seed 11 --data-dir " + d.string());
    ASSERT_EQ(r.code, 0);
    const std::string line = lastLine(r.out);
    EXPECT_EQ(line.front(), '{');
    EXPECT_EQ(line.back(), '}');
    EXPECT_NE(line.find("\"seed\":11"), std::string::npos) << line;
    // Two seconds at 60 frames a second give 120 frames.
    EXPECT_NE(line.find("\"frames\":120"), std::string::npos) << line;
    EXPECT_NE(line.find("\"game_seconds\":2.0"), std::string::npos) << line;
    EXPECT_NE(line.find("\"wall_seconds\":"), std::string::npos) << line;
}

TEST(Headless, SameSeedAndScriptGiveTheSameLine) {
    const fs::path d = scratch("same");
    {
        // The inner block closes the stream, so the script is fully written before the program
        // reads it.
        std::ofstream s(d / "drive.txt");
        s << "0.5 key down Right\n1.5 key up Right\n2.0 key down Left\n3.0 key up Left\n";
    }
    std::string lines[2];
    for (auto& line : lines) {
        // Both runs must begin without saved data; values stored by the first could otherwise
        // change the second.
        fs::remove_all(d / "data");
        const Result r = run("--headless --seconds 6 --seed 5 --script " + (d / "drive.txt").string() +
                             " --data-dir " + (d / "data").string());
        ASSERT_EQ(r.code, 0);
        line = withoutWallSeconds(lastLine(r.out));
    }
    EXPECT_EQ(lines[0], lines[1]);
}

TEST(Headless, BadInputExitsWithCodeTwo) {
    const fs::path d = scratch("bad");
    {
        // The first script fails on its second line, an unknown verb. The other is well formed but
        // names an object that does not exist, which must also end with code 2.
        std::ofstream s(d / "bad.txt");
        s << "1 key down Left\n2 wiggle\n";
        std::ofstream m(d / "missing.txt");
        m << "1 press NoSuchButton\n";
    }
    EXPECT_EQ(run("--headless --seconds 1 --bogus").code, 2);
    EXPECT_EQ(run("--headless --seconds 1 --script " + (d / "bad.txt").string()).code, 2);
    EXPECT_EQ(run("--headless --seconds 1 --script " + (d / "nothing-here.txt").string()).code, 2);
    EXPECT_EQ(run("--headless --seconds 1 --data-dir " + d.string() + " --script " + (d / "missing.txt").string()).code,
              2);
    EXPECT_EQ(run("--headless --seconds 1 --script " + d.string()).code, 2) << "a directory is no script";
    // At 60 frames a second this would be 6e19 frames, beyond the 1.8e19 or so that 64 unsigned
    // bits can count.
    EXPECT_EQ(run("--headless --seconds 1e18").code, 2) << "more frames than the counter holds";
}

}  // namespace
