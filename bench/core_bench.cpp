// Cost of the engine's own machinery: the frame loop and the saved-progress store.
#include "platform/core/Engine.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

class Spinner : public eng::Behaviour<Spinner> {
public:
    void update() override {
        auto p = object().position();
        p.z += time().deltaTime();
        object().setPosition(p);
    }
};

// One frame over 1,000 objects, each with one per-frame component.
void BM_FrameLoop1000Objects(benchmark::State& state) {
    eng::Engine engine;
    for (int i = 0; i < 1000; ++i) engine.scene().create(std::to_string(i)).add<Spinner>();
    engine.begin();
    for (auto _ : state) engine.frame(1.0 / 60.0);
}
BENCHMARK(BM_FrameLoop1000Objects)->Unit(benchmark::kMicrosecond);

std::string tempStore(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("tr-bench-" + std::string(name));
    std::filesystem::remove_all(dir);
    return (dir / "progress.db").string();
}

// One committed write, as the game does on every coin.
void BM_StoreWrite(benchmark::State& state) {
    eng::Log log;
    auto store = eng::KeyValueStore::open(tempStore("write"), log);
    int i = 0;
    for (auto _ : state) store->setInt("Player Score", ++i);
}
BENCHMARK(BM_StoreWrite)->Unit(benchmark::kMicrosecond);

// A read, as the traffic spawner does every frame.
void BM_StoreRead(benchmark::State& state) {
    eng::Log log;
    auto store = eng::KeyValueStore::open(tempStore("read"), log);
    store->setInt("SaveMap", 3);
    for (auto _ : state) benchmark::DoNotOptimize(store->getInt("SaveMap"));
}
BENCHMARK(BM_StoreRead);

}  // namespace
