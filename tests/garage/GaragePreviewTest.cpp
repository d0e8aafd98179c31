// The garage's previews drawn as the player sees them: the car's model in
// its card, a picture of the map in the other, and nothing drawn for them
// while the garage is hidden.
#include "app/Game.h"
#include "app/Screenshot.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneView.h"
#include "platform/ui/UiOverlay.h"
#include "scene/BuildScene.h"

#include "run/MenuButtonControl.h"
#include "shell/InterfaceManager_v2.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

constexpr int kW = 640, kH = 360;

class GaragePreview : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);  // CI has no display
        app::Options o;
        o.screenshot = "unused.png";  // a fresh store in memory, no sound
        o.at = 1.0;
        o.seed = 4;
        o.quiet = true;
        o.emptyRoad = true;
        o.width = kW;
        o.height = kH;
        std::string error;
        ASSERT_TRUE(game.setUp(o, error)) << error;
        if (!camera.open(game, kW, kH, 0, error)) GTEST_SKIP() << "no GL context: " << error;
        frame();
        // Past the loading screen, and the windows that start shown hidden
        // at once as the menu button hides them a second after launch.
        if (auto* shell = engine().scene().findComponent<InterfaceManager_v2>()) shell->FinishLoading();
        if (auto* menu = engine().scene().findComponent<MenuButtonControl>())
            for (eng::Object* w : {menu->windowMenu, menu->windowShop, menu->windowNoMoney})
                if (w) w->hide();
    }
    eng::Engine& engine() { return game.engine(); }
    std::vector<std::uint8_t> frame() {
        engine().frame(1.0 / 60.0);
        camera.update();
        return camera.shoot(true);
    }
    int drawn() {
        const eng::SceneViews* v = camera.ui().sceneViews();
        return v ? v->drawnLastFrame() : -1;
    }
    // The colours (rounded to 16 levels) in the middle of an element.
    std::set<int> colours(const std::vector<std::uint8_t>& px, const std::string& name) {
        std::set<int> out;
        eng::UiRect r;
        eng::Object* o = engine().scene().find(name);
        if (!o || !camera.ui().layout().rectOf(*o, r)) return out;
        for (int y = int(r.y + r.h * 0.3); y < int(r.y + r.h * 0.7); ++y)
            for (int x = int(r.x + r.w * 0.25); x < int(r.x + r.w * 0.75); ++x) {
                const std::size_t i = (static_cast<std::size_t>(kH - 1 - y) * kW + x) * 4;
                out.insert((px[i] >> 4) << 8 | (px[i + 1] >> 4) << 4 | (px[i + 2] >> 4));
            }
        return out;
    }

    app::Game game;
    app::FrameCamera camera;
};

TEST_F(GaragePreview, ShowsTheModelAndTheMapAndCostsNothingWhileHidden) {
    frame();
    EXPECT_EQ(drawn(), 0) << "the hidden garage draws no preview";

    scene::openGarage(engine());
    auto shot = frame();
    // The map's still picture was drawn in the launch's first frame, while
    // the garage stood shown under the loading screen; it is kept.
    EXPECT_EQ(drawn(), 1) << "the car; the map's picture is kept";
    // A model and a road have many colours; an empty stage a handful.
    EXPECT_GT(colours(shot, "CarPreview_1").size(), 20u);
    EXPECT_GT(colours(shot, "MapPreview_1").size(), 20u);
    const auto car1 = colours(shot, "CarPreview_1");
    shot = frame();
    EXPECT_EQ(drawn(), 1) << "the map picture is kept; the car turns on";

    eng::Object* next = engine().scene().find("Button_NextCar");
    ASSERT_NE(next, nullptr);
    next->get<eng::Button>()->click();
    shot = frame();
    EXPECT_NE(colours(shot, "CarPreview_2"), car1) << "another car, another picture";

    scene::openGarage(engine());  // the stand-in pause keeps the window open
    engine().scene().find("WindowMenu")->hide();
    frame();
    EXPECT_EQ(drawn(), 0);
}

}  // namespace
