// A screenshot shows what the player sees: the run screen over the road.
#include "app/Game.h"
#include "app/Screenshot.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiOverlay.h"
#include "support/ScreenshotGame.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr int kW = 640, kH = 360;

// Pixels of an area (bottom-left origin, as the layout gives it) of a
// top-row-first picture that pass a test of their index.
template <class F>
int count(const eng::UiRect& r, F&& pass) {
    int n = 0;
    for (int y = std::max(0, int(r.y)); y < std::min(kH, int(r.y + r.h)); ++y)
        for (int x = std::max(0, int(r.x)); x < std::min(kW, int(r.x + r.w)); ++x)
            n += pass((static_cast<std::size_t>(kH - 1 - y) * kW + x) * 4) ? 1 : 0;
    return n;
}

TEST(Screenshot, ShowsTheRunScreenOverTheRoad) {
    app::Options o = testsupport::screenshotOptions(kW, kH, 3.0);
    o.autopilot = true;
    app::Game game;
    std::string error;
    ASSERT_TRUE(game.setUp(o, error)) << error;
    app::FrameCamera camera;
    if (!camera.open(game, kW, kH, 0, error)) GTEST_SKIP() << "no GL context: " << error;
    eng::Engine& e = game.engine();
    while (e.services().time.time() < *o.at) {
        e.frame(1.0 / 60.0);
        camera.update();
    }
    const auto bare = camera.shoot(false);
    const auto shown = camera.shoot(true);
    ASSERT_EQ(bare.size(), shown.size());

    eng::UiRect text;
    eng::Object* distance = e.scene().find("DistanceText");
    ASSERT_NE(distance, nullptr);
    ASSERT_TRUE(camera.ui().layout().rectOf(*distance, text));
    auto differs = [&](std::size_t i) {
        return std::abs(bare[i] - shown[i]) + std::abs(bare[i + 1] - shown[i + 1]) + std::abs(bare[i + 2] - shown[i + 2]) > 60;
    };
    auto white = [&](std::size_t i) { return shown[i] > 225 && shown[i + 1] > 225 && shown[i + 2] > 225; };
    const int area = int(text.w * text.h);
    EXPECT_GT(count(text, differs), area / 50) << "the distance is drawn where it sits";
    EXPECT_GT(count(text, white), area / 50) << "in white";

    // The middle of the road, clear of every element, is the bare picture.
    const eng::UiRect middle{kW * 0.3, kH * 0.4, kW * 0.4, kH * 0.25};
    EXPECT_EQ(count(middle, differs), 0);
}

}  // namespace
