// A whole frame of the game as the headless runner plays it: every spawner
// and pooled object, the displays, the autopilot and the physics steps.
#include "app/Game.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

std::string freshDataDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("tr-bench-" + std::string(name));
    std::filesystem::remove_all(dir);
    return dir.string();
}

void frames(benchmark::State& state, bool emptyRoad) {
    app::Options o;
    o.headless = true;
    o.seconds = 1.0;
    o.seed = 7;
    o.quiet = true;
    o.autopilot = true;
    o.emptyRoad = emptyRoad;
    o.dataDir = freshDataDir(emptyRoad ? "frame-empty" : "frame");
    app::Game game;
    std::string error;
    if (!game.setUp(o, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    constexpr double kFrame = 1.0 / 60.0;
    // Ten seconds in: every pool is on the road and the car is at full speed.
    for (int i = 0; i < 600; ++i) game.engine().frame(kFrame);
    for (auto _ : state) game.engine().frame(kFrame);
    // Game seconds played per wall second: how many times faster than real time.
    state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrame,
                                                      benchmark::Counter::kIsRate);
    state.counters["objects"] = static_cast<double>(game.engine().scene().objectCount());
}

// The game's frame with the whole road.
void BM_FullFrame(benchmark::State& state) { frames(state, false); }
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same with the bare road: what the car, the ground and the displays cost alone.
void BM_FullFrameEmptyRoad(benchmark::State& state) { frames(state, true); }
BENCHMARK(BM_FullFrameEmptyRoad)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
