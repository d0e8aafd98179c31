// What the garage's 3D previews cost: a whole frame of the game (engine,
// 3D scene, interface, read back) with the garage hidden (0) and shown over
// the run (1), where the car preview is drawn every frame and the map
// picture only once.
#include "app/Game.h"
#include "app/Screenshot.h"
#include "platform/core/Engine.h"
#include "scene/BuildScene.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void BM_GarageFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    app::Options o;
    o.screenshot = "unused.png";  // a fresh store in memory, no sound
    o.at = 1.0;
    o.seed = 4;
    o.quiet = true;
    o.width = 1280;
    o.height = 720;
    app::Game game;
    std::string error;
    if (!game.setUp(o, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    app::FrameCamera camera;
    if (!camera.open(game, o.width, o.height, 0, error)) {
        state.SkipWithError(("no GL: " + error).c_str());
        return;
    }
    eng::Engine& e = game.engine();
    auto oneFrame = [&] {
        e.frame(1.0 / 60.0);
        camera.update();
        benchmark::DoNotOptimize(camera.shoot(true).data());
    };
    for (int i = 0; i < 10; ++i) oneFrame();
    if (state.range(0) == 1) scene::openGarage(e);
    for (int i = 0; i < 10; ++i) oneFrame();  // the map picture drawn, meshes uploaded
    for (auto _ : state) oneFrame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GarageFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
