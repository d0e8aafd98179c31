// The browser draws on OpenGL ES 3.0 (WebGL2). Drawn here on an ES context,
// the start screen, the run (the ghost car and the night's lamps among it)
// and the garage must come out as they do on the desktop's GL: a shader that
// does not build under ES, a call or a format ES lacks, or a precision too
// low for what it works out all show as a different picture or a GL error.
#include "app/Game.h"
#include "app/Screenshot.h"
#include "platform/core/Engine.h"
#include "platform/device/Window.h"
#include "scene/BuildScene.h"
#include "scene/Look.h"
#include "support/ScreenshotGame.h"
#include "support/StartRun.h"

#include <glad/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kW = 480, kH = 270;

// Mesa hands out ES 3.2 when 3.0 is asked for, which would let through what
// ES 3.1 and 3.2 added and WebGL2 lacks (a texture's size read back,
// whole-texture framebuffer attachments, texture buffers, sample masks):
// held to 3.0, those are errors here as they are in the browser. What Mesa
// also offers ES 3.0 as an extension (base-vertex draws, border colours)
// still gets through. Mesa reads it once, when the process's first GL of any
// kind starts, so it is set before main and before any other test's window.
const bool kHeldToEs30 = setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0) == 0;

struct Shots {
    std::vector<std::uint8_t> lobby, run, garage;
    unsigned glError = 0;
};

// The start screen at half a second, the run two seconds in (the player's
// car in the ghost look when `ghost`), then the garage opened over it.
bool shoot(int map, bool ghost, bool openGlEs, Shots& out, std::string& error) {
    app::Options o = testsupport::screenshotOptions(kW, kH, 2.0);
    o.map = map;
    app::Game game;
    if (!game.setUp(o, error)) {
        ADD_FAILURE() << error;
        return false;
    }
    app::FrameCamera camera;
    if (!camera.open(game, kW, kH, 0, error, openGlEs)) return false;
    eng::Engine& e = game.engine();
    auto run = [&](double until) {
        while (e.services().time.time() < until) {
            e.frame(1.0 / 60.0);
            camera.update();
        }
    };
    run(0.5);
    out.lobby = camera.shoot();
    if (!testsupport::startRun(e.scene())) {
        ADD_FAILURE() << "the run did not start";
        return false;
    }
    run(2.5);
    const eng::MaterialPtr car = scene::look::material("PlayerCar");
    const std::string shading = car->shading;
    if (ghost) car->shading = eng::shading::kTransparent;
    out.run = camera.shoot();
    car->shading = shading;
    // The garage over the run: its car and map are drawn into pictures of
    // their own, a path of the GL the road does not take.
    scene::openGarage(e);
    run(2.6);
    out.garage = camera.shoot();
    out.glError = glGetError();
    return true;
}

// Pixels whose colour differs at all, and by more than two levels.
std::pair<int, int> differences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int any = 0, more = 0;
    for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        int d = 0;
        for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(a[i + k] - b[i + k]));
        any += d > 0;
        more += d > 2;
    }
    return {any, more};
}

// Whether this GL gives an ES context at all: past that, a frame that cannot
// be drawn on one is a failure.
bool esContextHere(std::string& why, std::string& version) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    eng::WindowOptions o;
    o.hidden = true;
    o.width = 16;
    o.height = 16;
    o.vsync = false;
    o.samples = 0;
    o.openGlEs = true;
    auto w = eng::Window::open(o, why);
    if (!w) return false;
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    version = v ? v : "";
    return true;
}

TEST(GlEs, TheStartScreenTheRunAndTheGarageLookAsOnTheDesktop) {
    std::string why, version;
    if (!esContextHere(why, version)) GTEST_SKIP() << "no OpenGL ES 3.0 context: " << why;
    if (version.find("Mesa") != std::string::npos) {
        EXPECT_EQ(version.rfind("OpenGL ES 3.0", 0), 0u) << "held to ES 3.0, got " << version;
    }
    struct Case {
        int map;
        bool ghost;
        const char* what;
    };
    const Case cases[] = {
        {1, true, "the city by day, the ghost car"},
        {5, false, "the night's lamps"},
        {10, false, "the neon grid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shots desktop, es;
        std::string error;
        if (!shoot(c.map, c.ghost, false, desktop, error)) GTEST_SKIP() << "no GL context: " << error;
        ASSERT_TRUE(shoot(c.map, c.ghost, true, es, error)) << error;
        EXPECT_EQ(es.glError, 0u) << "a GL call or format the browser does not have";
        ASSERT_EQ(es.lobby.size(), desktop.lobby.size());
        ASSERT_EQ(es.run.size(), desktop.run.size());
        ASSERT_EQ(es.garage.size(), desktop.garage.size());
        const int pixels = kW * kH;
        ASSERT_GT(differences(desktop.run, desktop.garage).first, pixels / 4) << "the garage is open";
        for (const auto& [name, a, b] : {std::tuple{"start screen", &desktop.lobby, &es.lobby},
                                         std::tuple{"run", &desktop.run, &es.run},
                                         std::tuple{"garage", &desktop.garage, &es.garage}}) {
            const auto [any, more] = differences(*a, *b);
            EXPECT_EQ(more, 0) << name << ": pixels more than two levels off the desktop's (of " << any << " that differ)";
            EXPECT_LE(any, pixels / 1000) << name << ": pixels that differ at all";
        }
    }
}

}  // namespace
