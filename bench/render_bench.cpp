// Frames per second of the renderer with a full road, beside the rate of an
// empty frame (clear and swap) in the same window: on a software GL under
// Xvfb the swap alone sets a ceiling, and the road should stay close to it.
// Needs a display: run through bench/render_fps.sh (Xvfb, llvmpipe with two
// threads), or it skips.
#include "platform/core/Engine.h"
#include "platform/render/GlProgram.h"
#include "platform/render/Renderer.h"
#include "platform/device/Window.h"
#include "scene/Look.h"
#include "scene/LookPreview.h"

#include <benchmark/benchmark.h>
#include <glad/gl.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define TR_HAVE_CALLGRIND 1
#endif

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// CPU time of the whole process, the GL driver's own threads included: a
// software rasteriser does most of its work there, and on a busy machine
// this moves far less than the wall time does.
double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void countProcessCpu(benchmark::State& state, double startMs) {
    const double perFrame = (processCpuMs() - startMs) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["all_cpu_ms"] = perFrame;
}

// One window for every benchmark: opening a GL context per run would
// measure the driver's start-up instead.
eng::Window* sharedWindow(std::string& error) {
    static std::unique_ptr<eng::Window> w;
    static std::string failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        eng::WindowOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.vsync = false;
        o.resizable = false;
        w = eng::Window::open(o, failure);
    }
    error = failure;
    return w.get();
}

// Under callgrind (bench/render_instr.sh) TARMAC_COUNT_FRAMES=N counts the
// instructions of N frames after the warm-up, the GL driver's threads
// included, and ends the benchmark: unlike wall time, the count does not
// wander with the machine's load. False when the variable is not set.
template <typename Frame>
bool countedFrames(benchmark::State& state, Frame&& oneFrame) {
    const char* n = std::getenv("TARMAC_COUNT_FRAMES");
    if (!n) return false;
    const int frames = std::max(1, std::atoi(n));
#ifdef TR_HAVE_CALLGRIND
    CALLGRIND_ZERO_STATS;
    for (int i = 0; i < frames; ++i) oneFrame();
    glFinish();
    CALLGRIND_DUMP_STATS_AT("counted frames");
    state.SkipWithError(("counted " + std::to_string(frames) + " frames").c_str());
#else
    (void)frames;
    (void)oneFrame;
    state.SkipWithError("built without valgrind's callgrind.h: nothing counted");
#endif
    return true;
}

// The shared window, or the benchmark skipped with the reason.
eng::Window* windowOrSkip(benchmark::State& state) {
    std::string error;
    eng::Window* w = sharedWindow(error);
    if (!w) state.SkipWithError(("no window: " + error).c_str());
    return w;
}

// The benchmark's frames, or under callgrind the counted ones; false when
// they were counted, so that the caller adds no rates.
template <typename Frame>
bool timedFrames(benchmark::State& state, Frame&& oneFrame) {
    if (countedFrames(state, oneFrame)) return false;
    const double cpu0 = processCpuMs();
    for (auto _ : state) oneFrame();
    glFinish();
    countProcessCpu(state, cpu0);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    return true;
}

void BM_EmptyFrame(benchmark::State& state) {
    eng::Window* w = windowOrSkip(state);
    if (!w) return;
    auto oneFrame = [&] {
        glClearColor(0.5f, 0.6f, 0.7f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        w->swap();
    };
    glFinish();
    if (timedFrames(state, oneFrame)) state.counters["msaa"] = w->samples();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The empty frame plus N full-screen layers drawn as an opaque mesh is
// (depth-tested, a colour interpolated per pixel), the last layer nearest:
// what covering the screen N times costs the GL before any scene. It is the
// floor under the full road's rate, which always covers every pixel once.
// The second argument cuts each layer into that many quads a side: the same
// pixels in smaller triangles, for what their edges cost (software GL shades
// every block of pixels that an edge crosses once for each triangle).
void BM_LayersFrame(benchmark::State& state) {
    eng::Window* w = windowOrSkip(state);
    if (!w) return;
    static const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aColor;
out vec3 vColor;
void main() { vColor = aColor; gl_Position = vec4(aPos, 1.0); })";
    static const char* kFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); })";
    std::string error;
    const unsigned program = eng::linkProgram(eng::glslHeader("highp"), kVertex, kFragment, error);
    if (!program) {
        state.SkipWithError(error.c_str());
        return;
    }
    const int layers = static_cast<int>(state.range(0));
    const int cuts = std::max(1, static_cast<int>(state.range(1)));
    std::vector<float> v;
    std::vector<unsigned> idx;
    for (int l = 0; l < layers; ++l) {
        const float z = 0.9f - 0.1f * static_cast<float>(l);
        for (int row = 0; row < cuts; ++row)
            for (int col = 0; col < cuts; ++col) {
                const auto base = static_cast<unsigned>(v.size() / 6);
                for (int c = 0; c < 4; ++c) {
                    const float x = -1.f + 2.f * static_cast<float>(col + (c & 1)) / static_cast<float>(cuts);
                    const float y = -1.f + 2.f * static_cast<float>(row + (c >> 1)) / static_cast<float>(cuts);
                    v.insert(v.end(), {x, y, z, 0.2f + 0.1f * static_cast<float>(c), 0.5f, 0.3f + 0.05f * static_cast<float>(l)});
                }
                idx.insert(idx.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
            }
    }
    GLuint vao = 0, buf[2] = {};
    glGenVertexArrays(1, &vao);
    glGenBuffers(2, buf);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buf[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buf[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(unsigned)), idx.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
    auto oneFrame = [&] {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.5f, 0.6f, 0.7f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glUseProgram(program);
        glBindVertexArray(vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(idx.size()), GL_UNSIGNED_INT, nullptr);
        w->swap();
    };
    for (int i = 0; i < 10; ++i) oneFrame();  // the driver builds its pixel code on the first draws
    glFinish();
    timedFrames(state, oneFrame);
    glBindVertexArray(0);
    glDeleteBuffers(2, buf);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    glDisable(GL_DEPTH_TEST);
}
BENCHMARK(BM_LayersFrame)->Args({1, 1})->Args({2, 1})->Args({1, 100})->Unit(benchmark::kMillisecond)->UseRealTime();

// The look preview driving at 100 km/h on map N: the engine's frame, the
// particles, the draw and the swap, as the windowed loop does them. With a
// second argument of 50 the scene is drawn at half the resolution and
// scaled up, as --render-scale 0.5 does.
void BM_FullRoadFrame(benchmark::State& state) {
    eng::Window* w = windowOrSkip(state);
    if (!w) return;
    const int map = static_cast<int>(state.range(0));
    eng::Engine engine;
    scene::LookPreviewOptions po;
    po.map = map;
    po.car = map;
    scene::buildLookPreview(engine, po);
    engine.begin();
    std::string error;
    auto renderer = eng::Renderer::create(engine.scene(), error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    renderer->setEnvironment(scene::look::renderEnvironment(map));
    const int scale = state.range(1);
    std::unique_ptr<eng::OffscreenTarget> small;
    if (scale < 100) small = eng::OffscreenTarget::create(kWidth * scale / 100, kHeight * scale / 100, 0, error);
    auto oneFrame = [&] {
        engine.frame(1.0 / 60.0);
        renderer->update();
        if (small) {
            renderer->render(small->width(), small->height(), small->framebuffer());
            glBindFramebuffer(GL_READ_FRAMEBUFFER, small->framebuffer());
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, small->width(), small->height(), 0, 0, kWidth, kHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        } else {
            renderer->render(kWidth, kHeight);
        }
        w->swap();
    };
    for (int i = 0; i < 30; ++i) oneFrame();  // meshes uploaded, particles under way
    glFinish();
    if (!timedFrames(state, oneFrame)) return;
    const eng::RenderStats& st = renderer->stats();
    state.counters["draws"] = st.drawCalls;
    state.counters["tris"] = static_cast<double>(st.triangles);
    state.counters["handovers"] = st.handOvers;
}
BENCHMARK(BM_FullRoadFrame)
    ->ArgsProduct({benchmark::CreateDenseRange(1, 10, 1), {100, 50}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
