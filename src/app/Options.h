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
    std::string settingsFile;            // default: data/settings.json beside the program
    std::optional<std::uint64_t> clock;  // local clock at launch, in ticks
    bool quiet = false;
    bool emptyRoad = false;              // the bare road and the car, nothing on it
    bool autopilot = false;              // a driver steers through the buttons' steering value
    std::optional<double> reportEvery;   // headless: also print a JSON line every N game seconds

    // The window.
    int width = 1280, height = 720;      // --size WxH: window points, or screenshot pixels
    bool fullscreen = false;
    bool vsync = true;
    std::optional<int> maxFps;           // frame cap; 0: none; default: the display's rate, else 60
    bool lookPreview = false;            // the look's own preview scene instead of the game
    bool lookShowroom = false;           // ... with every car, traffic class and pickup lined up
    double renderScale = 1.0;            // the 3D scene's resolution as a share of the window's

    // Screenshots: render the frame at game time `at` to a PNG and quit.
    std::string screenshot;
    std::optional<double> at;
    std::optional<int> map, car;         // what a fresh store shows (screenshots only)
    int msaa = 4;                        // samples per pixel of a screenshot
    bool msaaGiven = false;              // --msaa given: the window takes it too, else what it can afford
    bool openGlEs = false;               // the window and screenshots on OpenGL ES 3.0, as the browser draws
};

// Parses argv; on a bad flag returns false with a message naming it.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
std::string usage();

}  // namespace app
