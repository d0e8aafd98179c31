// The garage's previews drawn as the player sees them: the car's model in
// its card, a picture of the map in the other, and nothing drawn for them
// while the garage is hidden.
#include "app/Game.h"
#include "app/Screenshot.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneView.h"
#include "platform/ui/UiOverlay.h"
#include "scene/BuildScene.h"
#include "support/StartRun.h"
#include "support/ScreenshotGame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

constexpr int kW = 640, kH = 360;

class GaragePreview : public ::testing::Test {
protected:
    void SetUp() override {
        app::Options o = testsupport::screenshotOptions(kW, kH, 1.0);
        o.emptyRoad = true;
        std::string error;
        ASSERT_TRUE(game.setUp(o, error)) << error;
        if (!camera.open(game, kW, kH, 0, error)) GTEST_SKIP() << "no GL context: " << error;
        for (int& n : drawnAtLaunch) {
            frame();
            n = drawn();
        }
        // Into a run, past the launch's first second when the windows shown for their set-up hide.
        ASSERT_TRUE(testsupport::startRun(engine().scene()));
        while (engine().services().time.time() < 1.05) engine().frame(1.0 / 60.0);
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
    // The first frames, when every window shows for its set-up under the loading screen.
    int drawnAtLaunch[4] = {-1, -1, -1, -1};
};

TEST_F(GaragePreview, ShowsTheModelAndTheMapAndCostsNothingWhileHidden) {
    frame();
    EXPECT_EQ(drawn(), 0) << "the hidden garage draws no preview";

    // Out of sight under the loading screen: nothing in the launch's first
    // frame, then each preview once, a frame apiece, to have it ready.
    EXPECT_EQ(drawnAtLaunch[0], 0) << "the launch's first frame";
    EXPECT_EQ(drawnAtLaunch[1], 1);
    EXPECT_EQ(drawnAtLaunch[2], 1);
    EXPECT_EQ(drawnAtLaunch[3], 0) << "both ready; the turning car is not drawn out of sight";

    scene::openGarage(engine());
    auto shot = frame();
    EXPECT_EQ(drawn(), 1) << "the car; the map's picture from the launch is kept";
    // A model and a road have many colours; an empty stage a handful.
    EXPECT_GT(colours(shot, "CarPreview_1").size(), 20u);
    EXPECT_GT(colours(shot, "MapPreview_1").size(), 20u);
    const auto car1 = colours(shot, "CarPreview_1");
    shot = frame();
    EXPECT_EQ(drawn(), 1) << "the car turns on";

    eng::Object* next = engine().scene().find("Button_NextCar");
    ASSERT_NE(next, nullptr);
    next->get<eng::Button>()->click();
    shot = frame();
    EXPECT_NE(colours(shot, "CarPreview_2"), car1) << "another car, another picture";

    scene::openGarage(engine());  // the menu button again: the garage stays open
    engine().scene().find("WindowMenu")->hide();
    frame();
    EXPECT_EQ(drawn(), 0);
}

}  // namespace
