/*
 * Builds the engine from the parsed flags and hands it to a front end: screenshot, headless loop,
 * browser or desktop window. Game::run calls setUp first, and all of them work on the engine_,
 * built_ and script_ that it fills. Inside setUp the order carries meaning: services go in before
 * the scene is built, the script is checked against the finished scene, and begin comes last. A
 * setUp that returns false leaves its reason in error and ends the program with code 2.
 */
#include "app/Game.h"

#include "app/Autopilot.h"
#include "app/LateAudioDevice.h"
#include "app/Screenshot.h"
#include "app/SettingsFile.h"
#include "app/WebPage.h"
#include "app/WindowedLoop.h"
#include "platform/physics/BulletPhysics.h"
#include "platform/core/KeyValueStore.h"
#include "scene/LookPreview.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <random>

namespace app {

bool Game::setUp(const Options& o, std::string& error) {
    engine_ = std::make_unique<eng::Engine>();
    eng::Services& s = engine_->services();
    s.log.setQuiet(o.quiet);
    s.headless = o.headless;
    // The physics world watches the scene from its first object on.
    auto physics = std::make_unique<eng::BulletPhysics>();
    physics->attach(engine_->scene());
    // The services own the physics from here on; attach has to come first, as the pointer is empty
    // after the move.
    s.setPhysics(std::move(physics));

    // random_device gives 32 bits a call, so two draws fill the 64-bit seed. It is kept in seed_
    // for the report line, from which a run can be repeated with --seed.
    seed_ = o.seed ? *o.seed : (static_cast<std::uint64_t>(std::random_device{}()) << 32 | std::random_device{}());
    s.random.reseed(seed_);

    const bool screenshot = !o.screenshot.empty();
    if (screenshot && o.dataDir.empty()) {
        // A screenshot shows a fresh store and leaves the player's own progress alone.
        s.setStore(eng::KeyValueStore::openInMemory(s.log));
    } else {
        const std::string dir = o.dataDir.empty() ? eng::KeyValueStore::defaultDirectory() : o.dataDir;
        s.setStore(eng::KeyValueStore::open(dir + "/progress.db", s.log));
    }
    // Has to follow the choice of store: shownMap and SaveCar are read back from it further down
    // when the preview is built.
    if (screenshot) {
        if (o.map) s.store().setInt("SaveMap", *o.map);
        if (o.car) s.store().setInt("SaveCar", *o.car);
    }

    // A headless run gets through game time faster than the wall clock, so it takes the machine's
    // time only as a starting point and is given s.time to go on from.
    if (o.clock)
        s.clock.startAt(s.time, *o.clock);
    else if (o.headless)
        s.clock.startAt(s.time, eng::Clock::machineNowTicks());
    else
        s.clock.useMachineClock();

    if (!o.scriptFile.empty() && !script_.load(o.scriptFile, error)) return false;

    // Before the scene is built, so builders can ask it to preload their clips;
    // the device itself opens after the first frame. A screenshot is silent.
    if (!o.headless && !screenshot) engine_->setAudioBackend(std::make_unique<LateAudioDevice>(engine_->scene(), s.log));

    scene::SceneOptions so;
    if (!loadSettings(o.settingsFile, so.settings, s.log, error)) return false;
    so.headless = o.headless;
    so.emptyRoad = o.emptyRoad;
    reportEvery_ = o.reportEvery ? *o.reportEvery : 0.0;
    // The preview skips buildScene, so built_ stays as constructed and --autopilot has no effect
    // here.
    if (o.lookPreview) {
        scene::LookPreviewOptions lp;
        lp.map = shownMap(s.store());
        lp.car = s.store().exists("SaveCar") ? s.store().getInt("SaveCar") : 1;
        lp.seed = seed_;
        lp.showroom = o.lookShowroom;
        scene::buildLookPreview(*engine_, lp);
    } else {
        scene::buildScene(*engine_, so, built_);
        if (o.autopilot) addAutopilot(*engine_, built_);
    }
    // Needs the built scene, since the names in the script are looked up among its objects; a
    // failure here still comes before the first frame.
    if (!script_.checkObjects(*engine_, error)) return false;
    engine_->begin();
    return true;
}

// The fields of the built report are functions called here, so each line shows the state at the
// moment of the call.
std::string reportLine(Game& game, double wall) {
    eng::Engine& e = game.engine();
    scene::ReportObject line;
    line.emplace_back("seed", game.seed());
    line.emplace_back("frames", e.services().time.frameCount());
    line.emplace_back("game_seconds", e.services().time.time());
    line.emplace_back("wall_seconds", wall);
    for (auto& [k, f] : game.built().report.fields()) line.emplace_back(k, f());
    return scene::toJson(line);
}

std::string runHeadless(Game& game, double seconds, std::ostream* interim) {
    constexpr double kFrame = 1.0 / 60.0;
    eng::Engine& e = game.engine();
    // Rounds up to whole frames: 0.01 s is 0.6 of a frame and plays one. Taking off 1e-9 keeps a
    // quotient such as 60.00000000000001 from becoming 61 frames. Zero seconds plays none and
    // leaves only the closing line.
    const auto frames = static_cast<std::uint64_t>(std::ceil(seconds / kFrame - 1e-9));
    const auto wallStart = std::chrono::steady_clock::now();
    auto wallNow = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count(); };
    const double every = game.reportEvery();
    double nextReport = every;
    for (std::uint64_t i = 0; i < frames; ++i) {
        // Applied before the frame, with the time that frame leads up to, so the input due by then
        // is in place when the frame runs.
        const int reports = game.script().apply(e, e.services().time.time() + kFrame);
        e.frame(kFrame);
        // After the frame, so the line shows what the same moment's clicks did.
        if (interim)
            for (int r = 0; r < reports; ++r) *interim << reportLine(game, wallNow()) << std::endl;
        // The last frame is left out because the closing line covers it: 3 s with a line every 1 s
        // writes marks 1 and 2 here and returns the third. The 1e-9 absorbs the rounding of summed
        // frame times.
        if (interim && every > 0.0 && i + 1 < frames && e.services().time.time() + 1e-9 >= nextReport) {
            *interim << reportLine(game, wallNow()) << std::endl;
            // Steps from the mark, not from the current time, so a frame's lateness does not add
            // up over the run.
            nextReport += every;
        }
    }
    return reportLine(game, wallNow());
}

int Game::run(const Options& o) {
    std::string error;
    if (!setUp(o, error)) {
        std::fprintf(stderr, "tarmac-run: %s\n", error.c_str());
        return 2;
    }
    if (!o.screenshot.empty()) return runScreenshot(*this, o);
    if (o.headless) {
        // Dereferencing seconds relies on parseOptions having refused --headless without
        // --seconds.
        const std::string json = runHeadless(*this, *o.seconds, &std::cout);
        std::cout << json << std::endl;
        return 0;
    }
#ifdef __EMSCRIPTEN__
    return runInBrowser(*this, o);
#endif
    WindowedLoop loop;
    if (!loop.open(*this, o, error)) {
        std::fprintf(stderr, "tarmac-run: %s (run with --headless --seconds N to play without a window)\n", error.c_str());
        return 1;
    }
    installWindowedDevices(*this, loop);
    return loop.run();
}

}  // namespace app
