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
#include <vector>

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

// Thread CPU time: the build machine is shared, and wall time there counts
// the other jobs too.
double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Runs the autopilot's parts (the driver, its hands on the windows, the
// shop's offers) in the frame's update, one after the other as they ran,
// and adds up the time they take. Created after them, it runs after the few
// objects spawned since the start; the drive is the autopilot's own all the
// same.
class TimedParts : public eng::Behaviour<TimedParts> {
public:
    std::vector<eng::Component*> parts;
    double seconds = 0.0;
    void update() override {
        const double t0 = threadSeconds();
        for (eng::Component* p : parts) p->update();
        seconds += threadSeconds() - t0;
    }
};

// The aims side by side, in one run: the whole frame with the autopilot, the
// autopilot's own share (everything it does in a frame: the windows, the
// offers, what it looks at and plans) and the game without it.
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
    auto& timed = e.scene().create("TimedAutopilot").add<TimedParts>();
    for (eng::Component* c : e.scene().allComponents())
        if (&c->object() == holder && c->enabled() && c->framePhases() & eng::Component::kUpdate) {
            timed.parts.push_back(c);
            c->setEnabled(false);
        }
    double frameSeconds = 0.0;
    std::uint64_t n = 0;
    const int searchesBefore = pilot->planner.searches;
    for (auto _ : state) {
        const double t0 = threadSeconds();
        e.frame(kFrame);
        frameSeconds += threadSeconds() - t0;
        ++n;
    }
    const double frameUs = frameSeconds / static_cast<double>(n) * 1e6;
    const double pilotUs = timed.seconds / static_cast<double>(n) * 1e6;
    state.counters["frame_us"] = frameUs;
    state.counters["autopilot_us"] = pilotUs;
    state.counters["game_us"] = frameUs - pilotUs;
    state.counters["x_realtime"] = kFrame * 1e6 / frameUs;
    // How often the planner weighs all its plans: the bulk of its cost.
    state.counters["searches_per_frame"] =
        static_cast<double>(pilot->planner.searches - searchesBefore) / static_cast<double>(n);
}
BENCHMARK(BM_FrameAutopilotAndGame)->Unit(benchmark::kMicrosecond)->MinTime(3.0)->MeasureProcessCPUTime();

}  // namespace
