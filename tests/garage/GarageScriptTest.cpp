// The garage from a headless script: open it, buy, close, and what the
// closing JSON line says; bad garage lines are refused with the reason.
#include "app/Script.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// Checks the garage's script commands at two levels. One test runs the whole program headless with
// a timed script and searches its output for the final state; the other hands single lines to the
// parser and reads the reason it gives. This helper serves the first: it joins the error stream to
// the normal output, so a failed check prints the program's complaints as well.
std::string run(const std::string& args) { return testsupport::runProgram(args + " 2>&1").out; }

TEST(GarageScript, BuysCarTwoAndDrivesOnWithIt) {
    // The process id in the name keeps test processes running side by side out of one another's
    // saved data.
    const auto dir = std::filesystem::temp_directory_path() / ("tr-garage-script-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string script = (dir / "buy.txt").string();
    // Into the run (the lobby after the loading screen, the start screen), then the garage.
    std::ofstream(script) << "0.5 garage coins 60\n"
                             "1.7 click WindowLobby/Button_RunGame\n"
                             "1.8 click WindowStart/SkipWindow\n"
                             "2.0 garage\n"
                             "2.1 garage press Button_NextCar\n"
                             "2.2 garage press Car2_Press\n"
                             "2.3 garage press ButtonClose\n";
    const std::string out = run("--headless --seconds 4 --seed 2 --empty-road --quiet --data-dir " + dir.string() +
                                " --script " + script);
    // The 60 coins set at 0.5 s less car 2's price of 50 leave 10.
    EXPECT_NE(out.find("\"balance\":10"), std::string::npos) << out;
    EXPECT_NE(out.find("\"garage_car\":2"), std::string::npos) << out;
    EXPECT_NE(out.find("\"speed_kmh\":"), std::string::npos) << out;
    EXPECT_NE(out.find("\"state\":\"Running\""), std::string::npos) << "back in the run after closing: " << out;
    std::filesystem::remove_all(dir);
}

TEST(GarageScript, BadLinesSayWhatIsWrong) {
    struct Case {
        const char* line;
        const char* mentions;
    } cases[] = {
        {"1 garage coins -5", "whole number"},
        {"1 garage coins lots", "whole number"},
        {"1 garage open", "press <button>"},
        {"1 garage press", "press <button>"},
    };
    for (const Case& c : cases) {
        // Minus five is a number, yet it must be refused with the same message as a word, so a
        // script cannot set a negative balance.
        app::Script s;
        std::string error;
        EXPECT_FALSE(s.parse(c.line, "t.txt", error)) << c.line;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.line << ": " << error;
    }
}

}  // namespace
