// What a launch shows first: the window opens once and on screen, and its
// first frame draws the loading screen alone. The road and the garage's
// previews under it are drawn once in the frames after, to be ready when the
// loading screen goes, and then not again until they are seen.
#include "app/Game.h"
#include "app/WindowedDevices.h"
#include "app/WindowedLoop.h"
#include "integration/PlayFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/Render.h"
#include "platform/device/Window.h"
#include "platform/ui/SceneViews.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

TEST(Launch, TheWindowOpensOnScreenAndWithoutSamplesInSoftwareGl) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);  // CI has no display
    eng::WindowOptions wo;
    wo.width = 320;
    wo.height = 180;
    std::string error;
    auto w = eng::Window::open(wo, error);
    if (!w) GTEST_SKIP() << "no window here: " << error;
    EXPECT_NE(SDL_GetWindowFlags(w->sdl()) & SDL_WINDOW_SHOWN, 0u);
    const std::string gl = w->glRenderer();
    if (eng::softwareGl(gl)) {
        EXPECT_EQ(w->samples(), 0) << gl;
    }
    w.reset();

    wo.hidden = true;  // screenshots and tests
    w = eng::Window::open(wo, error);
    ASSERT_TRUE(w) << error;
    EXPECT_EQ(SDL_GetWindowFlags(w->sdl()) & SDL_WINDOW_SHOWN, 0u);
}

TEST(Launch, TheFirstFrameDrawsTheLoadingScreenAlone) {
    const it::ScratchDir dir("launch");
    const app::Options o = it::windowOptions(dir, 3);
    app::Game game;
    std::string error;
    ASSERT_TRUE(game.setUp(o, error)) << error;
    app::WindowedLoop loop;
    if (!loop.open(game, o, error)) GTEST_SKIP() << "no window here: " << error;
    const auto devices = app::installWindowedDevices(game, loop);
    auto previews = [&devices] { return devices->ui().sceneViews()->drawnLastFrame(); };

    ASSERT_TRUE(loop.frame());
    EXPECT_EQ(loop.scenesDrawn(), 0u) << "the road under the loading screen";
    EXPECT_EQ(previews(), 0) << "the garage's previews under it";
    ASSERT_TRUE(loop.frame());
    EXPECT_EQ(loop.scenesDrawn(), 1u) << "drawn once out of sight, to be ready";
    int made = previews();
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(loop.frame());
        made += previews();
    }
    EXPECT_EQ(loop.scenesDrawn(), 1u) << "and not again while out of sight";
    EXPECT_EQ(made, 2) << "the car's and the map's previews, each once";

    while (game.engine().services().time.time() < 1.6) ASSERT_TRUE(loop.frame());
    const auto drawn = loop.scenesDrawn();
    ASSERT_TRUE(loop.frame());
    EXPECT_EQ(loop.scenesDrawn(), drawn + 1) << "the loading screen gone, the road shows every frame";
}

}  // namespace
