#include "app/WindowedLoop.h"

#include "app/Game.h"
#include "platform/core/KeyValueStore.h"
#include "scene/Look.h"

#include <SDL.h>
#include <glad/gl.h>

#include <cmath>
#include <ctime>

#include <cstdio>
#include <thread>

namespace app {

namespace {
// Taken while the program starts, before main: "launch" for the first frame's time.
const std::chrono::steady_clock::time_point kLaunch = std::chrono::steady_clock::now();
// A page cannot close its tab (and Escape leaves the browser's fullscreen
// there): a closed window would only stop the game.
#ifdef __EMSCRIPTEN__
constexpr bool kEscapeCloses = false;
#else
constexpr bool kEscapeCloses = true;
#endif
}  // namespace

int shownMap(const eng::KeyValueStore& store) {
    if (!store.exists("SaveMap")) return 1;
    const int m = store.getInt("SaveMap");
    return (m >= 1 && m <= scene::look::kMaps) ? m : 1;
}

bool WindowedLoop::open(Game& game, const Options& o, std::string& error) {
    game_ = &game;
    eng::WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    wo.fullscreen = o.fullscreen;
    wo.vsync = o.vsync;
    wo.samples = o.msaaGiven ? o.msaa : eng::WindowOptions::kAffordable;
    wo.openGlEs = o.openGlEs;
#ifdef __EMSCRIPTEN__
    // The canvas follows the page's size (the page's CSS sets it), turned
    // upright or sideways.
    wo.resizable = true;
#endif
    window_ = eng::Window::open(wo, error);
    if (!window_) return false;
    // Xvfb and some drivers take the swap interval and still do not wait, so
    // the loop always keeps its own cap; with a working vsync the swap is the
    // slower of the two and the cap never bites.
    const int cap = o.maxFps ? *o.maxFps : (window_->refreshRate() > 0 ? window_->refreshRate() : 60);
    framePeriod_ = cap > 0 ? 1.0 / cap : 0.0;
#ifdef __EMSCRIPTEN__
    // The browser's frame callback keeps the beat; a wait here would only
    // spin the page's one thread.
    framePeriod_ = 0.0;
#endif
    quitAfter_ = o.seconds ? *o.seconds : -1.0;
    renderScale_ = o.renderScale;
    start_ = last_ = nextFrame_ = std::chrono::steady_clock::now();
    return true;
}

bool WindowedLoop::frame() {
    if (!rendererError_.empty()) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        noteBackground(e);
        if (window_->handleEvent(e)) continue;
        bool taken = false;
        for (auto& h : handlers_)
            if (h(e)) {
                taken = true;
                break;
            }
        if (kEscapeCloses && !taken && e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) window_->requestClose();
    }
    if (window_->closeRequested()) return false;

    eng::Engine& engine = game_->engine();
    const auto now = std::chrono::steady_clock::now();
    if (background_) {
        // Away like a phone app in the background: game time stands still
        // (so nothing happens to the run meanwhile) and nothing is heard,
        // without touching the player's own sound setting.
        if (!silenced_) {
            eng::AudioMixer quiet = engine.services().audio;
            quiet.setPaused(true);
            engine.audioBackend().sync(engine.scene(), quiet, 0.0);
            silenced_ = true;
        }
#ifndef __EMSCRIPTEN__
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
#endif
        last_ = nextFrame_ = std::chrono::steady_clock::now();
        return true;
    }
    silenced_ = false;
    const double dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    game_->script().apply(engine, engine.services().time.time() + dt);
    engine.frame(dt);
    const glm::ivec2 d = window_->drawableSize();
    // Under the loading screen the scene is out of sight: it is drawn there
    // once, after the first frame, so that its meshes and shaders are ready
    // when the screen goes, and not again until it shows. So the launch's
    // first frame shows the loading screen alone, and the scene's renderer
    // (its shaders) is made with the scene's first drawing.
    const bool covered = covers_ && covers_(d.x, d.y);
    const bool drawScene = !covered || (frames_ > 0 && scenesDrawn_ == 0);
    if (drawScene && !renderer_) {
        renderer_ = eng::Renderer::create(engine.scene(), rendererError_);
        if (!renderer_) {
            std::fprintf(stderr, "tarmac-run: %s\n", rendererError_.c_str());
            return false;
        }
    }
    if (renderer_) {
        renderer_->update();
        // Only when the map changes: the environment is copied in, vectors and all.
        if (const int map = shownMap(engine.services().store()); map != environmentMap_) {
            renderer_->setEnvironment(scene::look::renderEnvironment(map));
            environmentMap_ = map;
        }
    }
    if (renderScale_ < 1.0 && d.x > 0 && d.y > 0) {
        // The scene at a fraction of the window's pixels, stretched to fill
        // it: on a software rasteriser the pixels are what a frame costs.
        const int w = std::max(1, static_cast<int>(std::lround(d.x * renderScale_)));
        const int h = std::max(1, static_cast<int>(std::lround(d.y * renderScale_)));
        if (!scaled_ || scaled_->width() != w || scaled_->height() != h) {
            std::string error;
            scaled_ = eng::OffscreenTarget::create(w, h, 0, error);
        }
    }
    if (drawScene) {
        if (scaled_ && renderScale_ < 1.0) {
            renderer_->render(scaled_->width(), scaled_->height(), scaled_->framebuffer());
            glBindFramebuffer(GL_READ_FRAMEBUFFER, scaled_->framebuffer());
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, scaled_->width(), scaled_->height(), 0, 0, d.x, d.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, d.x, d.y);
        } else {
            renderer_->render(d.x, d.y, 0);
        }
        ++scenesDrawn_;
    }
    OverlayFrame of;
    of.drawableWidth = d.x;
    of.drawableHeight = d.y;
    const glm::ivec2 w = window_->size();
    of.windowWidth = w.x;
    of.windowHeight = w.y;
    of.pixelRatio = window_->pixelRatio();
    of.deltaTime = dt;
    for (auto& ov : overlays_) ov(of);
    window_->swap();
    if (++frames_ == 1) {
        firstFrameSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - kLaunch).count();
        // All of the process's threads (the GL driver's too) since it started:
        // steadier than the wall time on a busy machine.
        firstFrameCpuSeconds_ = static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
    }

    if (framePeriod_ > 0.0) {
        // Aim at a steady beat; after a long frame start a new beat rather
        // than rushing to catch up.
        nextFrame_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(framePeriod_));
        const auto after = std::chrono::steady_clock::now();
        if (nextFrame_ < after)
            nextFrame_ = after;
        else
            std::this_thread::sleep_until(nextFrame_);
    }
    return quitAfter_ < 0.0 || engine.services().time.time() < quitAfter_;
}

void WindowedLoop::noteBackground(const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT) {
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) background_ = true;
        else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                 e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
            background_ = false;
    } else if (e.type == SDL_APP_WILLENTERBACKGROUND) {
        background_ = true;
    } else if (e.type == SDL_APP_DIDENTERFOREGROUND) {
        background_ = false;
    }
}

int WindowedLoop::run() {
    while (frame()) {
    }
    if (!rendererError_.empty()) return 1;
    if (quitAfter_ >= 0.0) {
        // A timed window run reports its frame rate, for benchmarks.
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        std::printf("{\"frames\":%llu,\"wall_seconds\":%.3f,\"fps\":%.1f,\"first_frame_seconds\":%.3f,"
                    "\"first_frame_cpu_seconds\":%.3f,\"renderer\":\"%s\",\"video\":\"%s\"}\n",
                    static_cast<unsigned long long>(frames_), wall, wall > 0 ? static_cast<double>(frames_) / wall : 0.0,
                    firstFrameSeconds_, firstFrameCpuSeconds_, window_->glRenderer().c_str(),
                    window_->driverName().c_str());
    }
    return 0;
}

}  // namespace app
