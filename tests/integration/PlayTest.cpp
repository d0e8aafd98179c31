// The game as a player plays it in the window: thumbs on the steering zones,
// the arrow keys, the camera keys, the run screen during a run, and the way
// on after a crash. Every press goes in as an SDL event at a screen position
// and through the interface's hit test, as the window hands it over.
#include "PlayFixture.h"

#include "pickups/DisplayBonusControl.h"
#include "platform/core/KeyValueStore.h"
#include "run/MeterDisplay.h"
#include "scene/FlowState.h"
#include "vehicle/CarControl.h"  // before the wave, which refers to it
#include "road/WaveControl.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace {

using it::Play;

// Thumb positions, as fractions of the screen from the top left: the lower
// corners, where thumbs rest on a phone held sideways.
constexpr double kLeftX = 0.15, kRightX = 0.85, kLowY = 0.8;

// ctest -j runs test processes side by side: each game keeps its progress
// in a directory of its own and takes it away at the end.
TEST(Fixture, GamesOfTheSameNameAtOnceKeepTheirProgressApart) {
    std::filesystem::path dirs[2];
    {
        Play a, b;
        ASSERT_TRUE(a.ok && b.ok);
        EXPECT_NE(a.dir.path, b.dir.path);
        a.engine().services().store().setInt("FixtureTest", 123);
        EXPECT_FALSE(b.engine().services().store().exists("FixtureTest"));
        dirs[0] = a.dir.path;
        dirs[1] = b.dir.path;
        EXPECT_TRUE(std::filesystem::exists(dirs[0] / "progress.db"));
    }
    EXPECT_FALSE(std::filesystem::exists(dirs[0]));
    EXPECT_FALSE(std::filesystem::exists(dirs[1]));
}

TEST(Steering, TwoThumbsOnTheZonesAndOneLifted) {
    Play p;
    ASSERT_TRUE(p.ok) << p.error;
    p.runFor(3.0);  // up to speed, straight
    ASSERT_EQ(p.posH(), 0.0f);
    const double x0 = p.player->position().x;

    p.fingerDown(1, kLeftX, kLowY);
    p.frame();
    EXPECT_EQ(p.posH(), -1.0f);
    EXPECT_TRUE(p.car->fixedFrameL);
    EXPECT_FALSE(p.car->fixedFrameR);

    p.fingerDown(2, kRightX, kLowY);
    p.frame();
    EXPECT_EQ(p.posH(), 1.0f) << "the later press steers";
    EXPECT_FALSE(p.car->fixedFrameL);
    EXPECT_TRUE(p.car->fixedFrameR);

    // Lifting the right thumb straightens, though the left one stays down,
    // and the held thumb does not steer again by itself.
    p.fingerUp(2, kRightX, kLowY);
    p.frame();
    EXPECT_EQ(p.posH(), 0.0f);
    EXPECT_EQ(p.engine().services().input.pointersDown(), 1);
    p.runFor(0.5);
    EXPECT_EQ(p.posH(), 0.0f);

    // A fresh press steers again, and the car really turns.
    p.fingerDown(3, 0.9, 0.5);
    p.frame();
    EXPECT_EQ(p.posH(), 1.0f);
    p.runFor(1.0);
    EXPECT_GT(p.player->position().x, x0 + 1.0) << "steered to the right";

    p.fingerUp(1, kLeftX, kLowY);
    p.frame();
    EXPECT_EQ(p.posH(), 0.0f) << "lifting the other thumb straightens too";
    p.fingerUp(3, 0.9, 0.5);
    p.frame();
    EXPECT_EQ(p.posH(), 0.0f);
    EXPECT_EQ(p.engine().services().input.pointersDown(), 0);
}

TEST(Steering, EdgeCases) {
    using Act = std::function<void(Play&)>;
    struct Step {
        const char* what;
        Act act;
        float posH;
    };
    struct Case {
        const char* name;
        Act before;  // after the first frames, before the steps
        std::vector<Step> steps;
        bool focusedAfter = true;
        bool paused = false;  // the press opened the garage over the run
    };
    auto down = [](SDL_FingerID id, double x) { return [id, x](Play& p) { p.fingerDown(id, x, kLowY); }; };
    auto up = [](SDL_FingerID id, double x) { return [id, x](Play& p) { p.fingerUp(id, x, kLowY); }; };
    auto key = [](SDL_Keycode k, bool d) { return [k, d](Play& p) { p.key(k, d); }; };
    const std::vector<Case> cases = {
        {"left pressed, then the right released",
         nullptr,
         {{"right thumb", down(1, kRightX), 1.0f}, {"left thumb", down(2, kLeftX), -1.0f}, {"right lifted", up(1, kRightX), 0.0f}}},
        {"right arrow pressed and released",
         nullptr,
         {{"right down", key(SDLK_RIGHT, true), 1.0f}, {"right up", key(SDLK_RIGHT, false), 0.0f}}},
        {"left arrow held, right arrow tapped",
         nullptr,
         {{"left down", key(SDLK_LEFT, true), -1.0f},
          {"right down", key(SDLK_RIGHT, true), 1.0f},
          {"right up", key(SDLK_RIGHT, false), 0.0f},
          {"left up", key(SDLK_LEFT, false), 0.0f}}},
        {"the mouse on the right zone",
         nullptr,
         {{"pressed", [](Play& p) { p.mouse(SDL_MOUSEBUTTONDOWN, 1100, 600); }, 1.0f},
          {"released", [](Play& p) { p.mouse(SDL_MOUSEBUTTONUP, 1100, 600); }, 0.0f}}},
        {"a thumb held as the window loses focus",
         nullptr,
         {{"left thumb", down(1, kLeftX), -1.0f},
          {"focus lost", [](Play& p) { p.windowEvent(SDL_WINDOWEVENT_FOCUS_LOST); }, 0.0f},
          {"thumb lifted later", up(1, kLeftX), 0.0f}},
         false},
        {"the menu button at the top right, over the right zone's side",
         nullptr,
         {{"pressed", [](Play& p) { p.mouse(SDL_MOUSEBUTTONDOWN, 1214, 60); }, 0.0f},
          {"released", [](Play& p) { p.mouse(SDL_MOUSEBUTTONUP, 1214, 60); }, 0.0f}},
         true,
         true},
        {"the coin button at the top left, over the left zone's side",
         nullptr,
         {{"pressed", [](Play& p) { p.mouse(SDL_MOUSEBUTTONDOWN, 150, 56); }, 0.0f},
          {"released", [](Play& p) { p.mouse(SDL_MOUSEBUTTONUP, 150, 56); }, 0.0f}},
         true,
         true},
        {"no object named \"Player\"",
         [](Play& p) { p.player->setName("Wreck"); },
         {{"left thumb", down(1, kLeftX), 0.0f},
          {"lifted", up(1, kLeftX), 0.0f},
          {"right thumb", down(2, kRightX), 0.0f}}},
    };
    for (const Case& c : cases) {
        Play p;
        ASSERT_TRUE(p.ok) << p.error;
        p.runFor(1.1);  // past the first second, when the windows shown for their set-up cover the screen
        if (c.before) c.before(p);
        const bool leftFlag = p.car->fixedFrameL, rightFlag = p.car->fixedFrameR;
        for (const Step& s : c.steps) {
            s.act(p);
            p.frame();
            EXPECT_EQ(p.posH(), s.posH) << c.name << ": " << s.what;
        }
        EXPECT_EQ(p.engine().services().app.focused(), c.focusedAfter) << c.name;
        EXPECT_EQ(p.frozen(), c.paused) << c.name << (c.paused ? ": the garage pauses the run" : ": the run goes on");
        if (c.before) {
            EXPECT_EQ(p.car->fixedFrameL, leftFlag) << c.name;
            EXPECT_EQ(p.car->fixedFrameR, rightFlag) << c.name;
        }
    }
}

TEST(Cameras, KeysOneTwoThreeSwitchTheActiveCamera) {
    Play p;
    ASSERT_TRUE(p.ok) << p.error;
    p.frame();
    const char* cams[] = {"Camera_1_Main", "Camera_2", "Camera_3"};
    auto active = [&] {
        std::string on;
        for (const char* c : cams)
            if (p.named(c)->activeInHierarchy()) on += on.empty() ? c : std::string("+") + c;
        return on;
    };
    EXPECT_EQ(active(), "Camera_1_Main");
    struct Step {
        std::vector<SDL_Keycode> keys;  // tapped in the same frame, in this order
        const char* active;
    };
    const Step steps[] = {
        {{SDLK_2}, "Camera_2"},
        {{SDLK_3}, "Camera_3"},
        {{SDLK_1}, "Camera_1_Main"},
        {{SDLK_KP_2}, "Camera_2"},
        {{SDLK_3, SDLK_1}, "Camera_3"},  // several in one frame: "3" is looked at last
    };
    for (const Step& s : steps) {
        for (SDL_Keycode k : s.keys) p.tapKey(k);
        p.frame();
        EXPECT_EQ(active(), s.active) << "after key " << SDL_GetKeyName(s.keys.front());
    }
}

// An autopilot run seen through the run screen: the distance, the coin
// balance and a bonus bar as the player sees them.
TEST(RunScreen, DistanceCoinsAndBonusBarsShowAndChange) {
    Play p({7, false, true}, "hud");
    ASSERT_TRUE(p.ok) << p.error;
    p.frame();
    auto& store = p.engine().services().store();
    auto* meter = p.named("EventControl")->get<MeterDisplay>();
    auto* bars = p.named("Display_Bonus")->get<DisplayBonusControl>();
    const struct {
        const char* kind;
        eng::Image* bar;
        eng::Object* indicator;
        bool& running;
    } kinds[] = {{"Magnet", bars->Magnet, bars->gMagnet, bars->magnetOn},
                 {"Ghost", bars->Ghost, bars->gGhost, bars->ghostOn},
                 {"X5", bars->X5Coins, bars->gX5Coins, bars->x5CoinOn}};

    std::string lastDistance, lastCoins;
    int distanceChanges = 0, coinChanges = 0;
    std::map<std::string, double> fillSeen;  // a running bar's last fill as shown
    std::map<std::string, int> barsEmptied;
    eng::UiRect r;
    ASSERT_TRUE(p.onScreen("ButtonMenu", r));
    while (p.now() < 60.0 && (distanceChanges < 20 || coinChanges < 3 || barsEmptied.empty())) {
        for (int i = 0; i < 6; ++i) p.frame();
        ASSERT_TRUE(p.onScreen("DistanceText", r));
        ASSERT_TRUE(p.onScreen("CoinText", r));
        const std::string distance = p.text("DistanceText"), coins = p.text("CoinText");
        EXPECT_EQ(distance, std::to_string(meter->meterCount) + "M");
        // The crash window pays its bonus into the balance; the run screen
        // behind it keeps the run's count until the next run.
        if (scene::runState(p.engine().scene()) != std::string("Crash window")) {
            EXPECT_EQ(coins, std::to_string(store.getInt("Player Score"))) << "at " << p.now();
        }
        distanceChanges += distance != lastDistance;
        coinChanges += coins != lastCoins;
        lastDistance = distance;
        lastCoins = coins;
        for (const auto& k : kinds) {
            const std::string indicator = std::string("Indicator") + k.kind;
            const bool shown = p.onScreen(indicator, r) && p.onScreen(std::string("Bar") + k.kind, r);
            EXPECT_EQ(shown, k.bar->fillAmount() > 0.0) << indicator << " at " << p.now();
            if (shown) {
                auto it = fillSeen.find(k.kind);
                if (it != fillSeen.end() && k.bar->fillAmount() > it->second) {
                    EXPECT_GT(k.bar->fillAmount(), 0.99) << "only a pick-up fills a bar up again";
                }
                fillSeen[k.kind] = k.bar->fillAmount();
            } else if (fillSeen.erase(k.kind)) {
                ++barsEmptied[k.kind];
            }
        }
    }
    EXPECT_GE(distanceChanges, 20);
    EXPECT_GE(coinChanges, 3);
    EXPECT_FALSE(barsEmptied.empty()) << "a bonus bar showed, emptied and went away";

    // Each bar in its own row, as its pick-up starts it: its indicator and
    // the bar inside it come on screen, side by side with the others.
    for (const auto& k : kinds) {
        DisplayBonusControl::StartBar(k.bar, k.indicator, k.running);
        p.frame();
        eng::UiRect row, bar;
        ASSERT_TRUE(p.onScreen(std::string("Indicator") + k.kind, row)) << k.kind;
        ASSERT_TRUE(p.onScreen(std::string("Bar") + k.kind, bar)) << k.kind;
        EXPECT_TRUE(row.contains(bar.center())) << k.kind;
    }
    eng::UiRect magnet, ghost, x5;
    ASSERT_TRUE(p.onScreen("IndicatorMagnet", magnet) && p.onScreen("IndicatorGhost", ghost) && p.onScreen("IndicatorX5", x5));
    EXPECT_FALSE(magnet.overlaps(ghost) || ghost.overlaps(x5) || magnet.overlaps(x5));
}

}  // namespace
