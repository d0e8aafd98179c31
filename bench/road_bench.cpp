// A whole frame of the game as the headless runner plays it: every spawner
// and pooled object, the displays, the autopilot and the physics steps.
#include "app/Autopilot.h"
#include "app/Game.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <string>

namespace {

std::string freshDataDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("tr-bench-" + std::string(name));
    std::filesystem::remove_all(dir);
    return dir.string();
}

constexpr double kFrame = 1.0 / 60.0;

// The headless game with the autopilot, ten seconds in: every pool is on the
// road and the car is at full speed.
bool startGame(benchmark::State& state, app::Game& game, bool emptyRoad, const char* dataName) {
    app::Options o;
    o.headless = true;
    o.seconds = 1.0;
    o.seed = 7;
    o.quiet = true;
    o.autopilot = true;
    o.emptyRoad = emptyRoad;
    o.dataDir = freshDataDir(dataName);
    std::string error;
    if (!game.setUp(o, error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    for (int i = 0; i < 600; ++i) game.engine().frame(kFrame);
    return true;
}

void frames(benchmark::State& state, bool emptyRoad) {
    app::Game game;
    if (!startGame(state, game, emptyRoad, emptyRoad ? "frame-empty" : "frame")) return;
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

// The aims side by side, in one run: the whole frame with the autopilot, the
// autopilot's own share (what it looks at and plans, timed on a copy of its
// planner so the drive is not disturbed), and the game without it.
void BM_FrameAutopilotAndGame(benchmark::State& state) {
    app::Game game;
    if (!startGame(state, game, false, "aims")) return;
    eng::Engine& e = game.engine();
    eng::Object* holder = e.scene().find("Autopilot");
    auto* pilot = holder ? holder->get<app::Autopilot>() : nullptr;
    if (!pilot) {
        state.SkipWithError("no autopilot in the scene");
        return;
    }
    // Thread CPU time: the build machine is shared, and wall time there
    // counts the other jobs too.
    auto now = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    };
    double frameSeconds = 0.0, pilotSeconds = 0.0;
    std::uint64_t n = 0;
    for (auto _ : state) {
        const double t0 = now();
        e.frame(kFrame);
        const double t1 = now();
        app::DrivingPlanner planner = pilot->planner;
        app::RoadView view = pilot->look();
        view.time = e.services().time.time();
        if (n % 3 == 0) planner.choose(view);  // it plans every third frame
        benchmark::DoNotOptimize(planner.steerFor(view));
        const double t2 = now();
        frameSeconds += t1 - t0;
        pilotSeconds += t2 - t1;
        ++n;
    }
    const double frameUs = frameSeconds / static_cast<double>(n) * 1e6;
    const double pilotUs = pilotSeconds / static_cast<double>(n) * 1e6;
    state.counters["frame_us"] = frameUs;
    state.counters["autopilot_us"] = pilotUs;
    state.counters["game_us"] = frameUs - pilotUs;
    state.counters["x_realtime"] = kFrame * 1e6 / frameUs;
}
BENCHMARK(BM_FrameAutopilotAndGame)->Unit(benchmark::kMicrosecond)->MinTime(3.0)->MeasureProcessCPUTime();

}  // namespace
