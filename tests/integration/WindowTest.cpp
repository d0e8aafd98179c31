// The real window's loop with the devices plugged in: SDL events put into
// SDL's own queue reach the game through the loop's handlers, a minimised
// window holds the game still, and Escape still closes the window.
#include "app/Game.h"
#include "app/WindowedLoop.h"
#include "integration/PlayFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Physics.h"
#include "run/Car.h"
#include "run/CarButtonPosition.h"
#include "support/StartRun.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

TEST(Window, TheLoopHandsThumbsAndKeysToTheGame) {
    const it::ScratchDir dir("window");
    app::Options o = it::windowOptions(dir, 2);
    o.emptyRoad = true;
    app::Game game;
    std::string error;
    ASSERT_TRUE(game.setUp(o, error)) << error;
    app::WindowedLoop loop;
    if (!loop.open(game, o, error)) GTEST_SKIP() << "no window here: " << error;
    app::installWindowedDevices(game, loop);
    auto& services = game.engine().services();
    EXPECT_TRUE(services.app.urlOpener);
    EXPECT_TRUE(services.app.clipboard);
    ASSERT_TRUE(loop.frame());
    ASSERT_TRUE(testsupport::startRun(game.engine().scene()));
    // Past the first second, when the windows shown for their set-up cover the screen.
    while (game.engine().services().time.time() < 1.05) ASSERT_TRUE(loop.frame());
    auto* holder = game.engine().scene().find("CarButtonPosition")->get<CarButtonPosition>();

    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 3;
    finger.tfinger.x = 0.9f;
    finger.tfinger.y = 0.8f;
    push(finger);
    ASSERT_TRUE(loop.frame());
    EXPECT_EQ(holder->posH, 1.0f) << "a thumb on the right zone";
    finger.type = SDL_FINGERUP;
    push(finger);
    ASSERT_TRUE(loop.frame());
    EXPECT_EQ(holder->posH, 0.0f);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_LEFT;
    push(key);
    ASSERT_TRUE(loop.frame());
    EXPECT_EQ(holder->posH, -1.0f) << "the left arrow";

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(focus);
    ASSERT_TRUE(loop.frame());
    EXPECT_FALSE(services.app.focused());
    EXPECT_EQ(holder->posH, 0.0f) << "keys held when the window went away are let go";

    // Minimised, the game stands still; back on screen, it goes on.
    SDL_Event shown{};
    shown.type = SDL_WINDOWEVENT;
    shown.window.event = SDL_WINDOWEVENT_MINIMIZED;
    push(shown);
    ASSERT_TRUE(loop.frame());
    const double stood = services.time.time();
    const double z = game.engine().scene().find("Player")->position().z;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(loop.frame());
    EXPECT_EQ(services.time.time(), stood);
    EXPECT_EQ(game.engine().scene().find("Player")->position().z, z);
    shown.window.event = SDL_WINDOWEVENT_RESTORED;
    push(shown);
    ASSERT_TRUE(loop.frame());
    EXPECT_GT(services.time.time(), stood);

    // During a run Escape is the pause, not the way out.
    key.key.keysym.sym = SDLK_ESCAPE;
    push(key);
    EXPECT_TRUE(loop.frame()) << "Escape during a run pauses";
    auto* body = game.engine().scene().find("Player")->get<Car>()->body;
    EXPECT_EQ(body->constraints(), eng::kFreezeAll) << "the car stands while paused";
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(loop.frame()) << "closing the window ends the loop";
}

}  // namespace
