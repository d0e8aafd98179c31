// Cost of sound and interface work per frame, and of making the generated
// clips (which decides how long start-up and the first run wait for music).
#include "platform/core/Engine.h"
#include "platform/audio/OpenAlAudio.h"
#include "platform/ui/TextRaster.h"
#include "platform/core/UiLayout.h"
#include "scene/BuildScene.h"
#include "scene/SoundSynth.h"
#include "scene/Sounds.h"

#include <benchmark/benchmark.h>

namespace {

// The device's per-frame mirror of a road's worth of sources: 300 idle
// pickup sounds and the four playing loops of a car.
void BM_SoundSync300Idle4Playing(benchmark::State& state) {
    eng::Engine engine;
    engine.services().log.setQuiet(true);
    auto dev = eng::OpenAlAudio::openLoopback(engine.scene(), engine.services().log);
    if (!dev) {
        state.SkipWithError("no loopback device");
        return;
    }
    auto* audio = dev.get();
    engine.setAudioBackend(std::move(dev));
    for (int i = 0; i < 300; ++i) engine.scene().create("Pickup").add<eng::AudioSource>().clip = scene::sounds::tone(880, 0.2);
    std::vector<eng::AudioSource*> loops;
    for (int i = 0; i < 4; ++i) {
        auto& s = engine.scene().create("Engine").add<eng::AudioSource>();
        s.clip = scene::sounds::tone(110.0 * (i + 1), 1.0);
        s.loop = true;
        s.spatial = true;
        loops.push_back(&s);
    }
    engine.begin();
    for (auto* s : loops) s->play();
    std::vector<float> buf;
    for (auto _ : state) {
        for (auto* s : loops) s->pitch = 1.0 + 0.001 * (state.iterations() % 100);
        audio->sync(engine.scene(), engine.services().audio, 1.0 / 60.0);
        state.PauseTiming();
        audio->renderSamples(buf, 735);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SoundSync300Idle4Playing)->Unit(benchmark::kMicrosecond);

// Laying out the run screen and one hit test, as every frame and every press do.
void BM_HudLayoutAndHitTest(benchmark::State& state) {
    eng::Engine engine;
    scene::BuiltScene built;
    scene::buildInterface(engine, scene::SceneOptions{}, built);
    engine.begin();
    eng::UiLayout layout(engine.scene());
    layout.setScreen(1920, 1080);
    for (auto _ : state) {
        layout.update();
        benchmark::DoNotOptimize(layout.hitTest({1800.0, 60.0}));
    }
}
BENCHMARK(BM_HudLayoutAndHitTest)->Unit(benchmark::kMicrosecond);

// A new distance value: shaping and rasterising one HUD string.
void BM_TextRenderHudString(benchmark::State& state) {
    eng::TextRaster text;
    int n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(text.renderLine(std::to_string(1000 + (n++ % 5000)) + "M", 64, true));
}
BENCHMARK(BM_TextRenderHudString)->Unit(benchmark::kMicrosecond);

// Making one music tune from its score (done once per launch, when a sound
// device first needs it).
void BM_MakeTune(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(scene::sounds::detail::makeTune("music_run_1"));
}
BENCHMARK(BM_MakeTune)->Unit(benchmark::kMillisecond)->Iterations(2);

// Making every effect and engine loop.
void BM_MakeEffects(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& n : scene::sounds::names())
            if (!scene::sounds::detail::isTune(n)) benchmark::DoNotOptimize(scene::sounds::detail::makeEffect(n));
}
BENCHMARK(BM_MakeEffects)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
