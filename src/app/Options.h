#pragma once
// The program's command-line flags.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    bool headless = false;
    std::optional<double> seconds;       // game seconds to run, then quit
    std::optional<std::uint64_t> seed;   // random seed; default: a fresh one each launch
    std::string dataDir;                 // default: the user's data directory
    std::string scriptFile;
    std::optional<std::uint64_t> clock;  // local clock at launch, in ticks
    bool quiet = false;
    bool emptyRoad = false;              // the bare road and the car, nothing on it
    bool autopilot = false;              // a driver steers through the buttons' steering value
    std::optional<double> reportEvery;   // headless: also print a JSON line every N game seconds
};

// Parses argv; on a bad flag returns false with a message naming it.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
std::string usage();

}  // namespace app
