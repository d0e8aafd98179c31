#pragma once
// Puts the program together: services from the flags, the scene, the script,
// then the headless runner or the window.

#include "app/Options.h"
#include "app/Script.h"
#include "platform/core/Engine.h"
#include "scene/BuildScene.h"

#include <iosfwd>
#include <memory>

namespace app {

class Game {
public:
    // Returns the process exit code: 0 success, 1 no window or screenshot
    // could be made, 2 bad input.
    int run(const Options& options);

    // The pieces, for tests that drive a game frame by frame.
    bool setUp(const Options& options, std::string& error);
    eng::Engine& engine() { return *engine_; }
    scene::BuiltScene& built() { return built_; }
    Script& script() { return script_; }
    std::uint64_t seed() const { return seed_; }
    double reportEvery() const { return reportEvery_; }

private:
    std::unique_ptr<eng::Engine> engine_;
    scene::BuiltScene built_;
    Script script_;
    std::uint64_t seed_ = 0;
    double reportEvery_ = 0.0;  // headless: interim lines every so many game seconds (0: none)
};

// The headless loop: fixed frames of 1/60 s for `seconds` of game time.
// Returns the closing JSON line; with --report-every, the same line is also
// written to `interim` at each such mark of game time on the way.
std::string runHeadless(Game& game, double seconds, std::ostream* interim = nullptr);

}  // namespace app
