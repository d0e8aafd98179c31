/*
 * Steps a game in fixed frames and draws its scene and interface into an offscreen target, whose
 * pixels are read back. open() creates the window, renderer, target and interface that update()
 * and shoot() use unchecked, so it has to succeed first. runScreenshot() updates the camera after
 * each game frame, shoots once at the end, and prints one JSON line once the PNG is written.
 */
#include "app/Screenshot.h"

#include "app/Game.h"
#include "app/WindowedLoop.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiOverlay.h"
#include "platform/device/Window.h"
#include "scene/Look.h"

#include <glad/gl.h>

#include <cmath>
#include <cstdio>

namespace app {

FrameCamera::FrameCamera() = default;

FrameCamera::~FrameCamera() {
    // window_ is not reset here: members are destroyed after this body, so the GL context outlasts
    // these three.
    ui_.reset();
    target_.reset();
    renderer_.reset();
}

bool FrameCamera::open(Game& game, int width, int height, int msaa, std::string& error, bool openGlEs) {
    game_ = &game;
    width_ = width;
    height_ = height;
    eng::WindowOptions wo;
    wo.hidden = true;  // the picture is drawn offscreen at the asked size, whatever the window
    wo.width = width;
    wo.height = height;
    wo.vsync = false;
    wo.samples = 0;  // the offscreen picture has its own
    wo.openGlEs = openGlEs;
    window_ = eng::Window::open(wo, error);
    // Each step runs only if the one before it succeeded, so a null target_ below covers a failure
    // of any of them.
    if (window_) renderer_ = eng::Renderer::create(game.engine().scene(), error);
    if (renderer_) target_ = eng::OffscreenTarget::create(width, height, msaa, error);
    if (!target_) return false;
    eng::Services& s = game.engine().services();
    ui_ = std::make_unique<eng::UiOverlay>(game.engine().scene(), s.input, s.log);
    ui_->setScreen(width, height);
    return true;
}

void FrameCamera::update() { renderer_->update(); }

std::vector<std::uint8_t> FrameCamera::shoot(bool withInterface) {
    eng::Engine& e = game_->engine();
    renderer_->setEnvironment(scene::look::renderEnvironment(shownMap(e.services().store())));
    renderer_->render(width_, height_, target_->framebuffer());
    if (withInterface) {
        // draw() is given no framebuffer, so the target is bound for it here.
        glBindFramebuffer(GL_FRAMEBUFFER, target_->framebuffer());
        ui_->draw(width_, height_);
    }
    return target_->readPixels();
}

const eng::RenderStats& FrameCamera::stats() const { return renderer_->stats(); }

int runScreenshot(Game& game, const Options& o) {
    std::string error;
    FrameCamera camera;
    if (!camera.open(game, o.width, o.height, o.msaa, error, o.openGlEs)) {
        std::fprintf(stderr, "tarmac-run: no screenshot: %s\n", error.c_str());
        return 1;
    }

    constexpr double kFrame = 1.0 / 60.0;
    eng::Engine& e = game.engine();
    // Rounds up to whole frames; the 1e-9 keeps rounding noise from adding one. 0.5 s gives 30
    // frames, 0.51 s (30.6) gives 31.
    const auto frames = static_cast<std::uint64_t>(std::ceil(*o.at / kFrame - 1e-9));
    for (std::uint64_t i = 0; i < frames; ++i) {
        // Events due by the end of the coming frame are applied before it runs.
        game.script().apply(e, e.services().time.time() + kFrame);
        e.frame(kFrame);
        camera.update();
    }
    if (!eng::writePng(o.screenshot, o.width, o.height, camera.shoot(), error)) {
        std::fprintf(stderr, "tarmac-run: %s\n", error.c_str());
        return 1;
    }
    const eng::RenderStats& st = camera.stats();
    std::printf("{\"screenshot\":\"%s\",\"game_seconds\":%.3f,\"map\":%d,\"draw_calls\":%d,\"instances\":%d,\"triangles\":%zu}\n",
                o.screenshot.c_str(), e.services().time.time(), shownMap(e.services().store()), st.drawCalls, st.instances,
                st.triangles);
    return 0;
}

}  // namespace app
