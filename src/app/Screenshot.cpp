#include "app/Screenshot.h"

#include "app/Game.h"
#include "app/WindowedLoop.h"
#include "platform/Renderer.h"
#include "platform/Window.h"
#include "scene/Look.h"

#include <cmath>
#include <cstdio>

namespace app {

int runScreenshot(Game& game, const Options& o) {
    std::string error;
    eng::WindowOptions wo;
    wo.hidden = true;  // the picture is drawn offscreen at the asked size, whatever the window
    wo.width = o.width;
    wo.height = o.height;
    wo.vsync = false;
    auto window = eng::Window::open(wo, error);
    std::unique_ptr<eng::Renderer> renderer;
    std::unique_ptr<eng::OffscreenTarget> target;
    if (window) renderer = eng::Renderer::create(game.engine().scene(), error);
    if (renderer) target = eng::OffscreenTarget::create(o.width, o.height, o.msaa, error);
    if (!target) {
        std::fprintf(stderr, "tarmac-run: no screenshot: %s\n", error.c_str());
        return 1;
    }

    constexpr double kFrame = 1.0 / 60.0;
    eng::Engine& e = game.engine();
    const auto frames = static_cast<std::uint64_t>(std::ceil(*o.at / kFrame - 1e-9));
    for (std::uint64_t i = 0; i < frames; ++i) {
        game.script().apply(e, e.services().time.time() + kFrame);
        e.frame(kFrame);
        renderer->update();
    }
    renderer->setEnvironment(scene::look::renderEnvironment(shownMap(e.services().store())));
    renderer->render(o.width, o.height, target->framebuffer());
    if (!eng::writePng(o.screenshot, o.width, o.height, target->readPixels(), error)) {
        std::fprintf(stderr, "tarmac-run: %s\n", error.c_str());
        return 1;
    }
    const eng::RenderStats& st = renderer->stats();
    std::printf("{\"screenshot\":\"%s\",\"game_seconds\":%.3f,\"map\":%d,\"draw_calls\":%d,\"instances\":%d,\"triangles\":%zu}\n",
                o.screenshot.c_str(), e.services().time.time(), shownMap(e.services().store()), st.drawCalls, st.instances,
                st.triangles);
    return 0;
}

}  // namespace app
