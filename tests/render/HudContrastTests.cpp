#include "support/ScreenshotGame.h"
// The run screen reads on every map: each text and icon of the interface
// stands out from what lies behind it by a contrast ratio of at least 4.5:1,
// measured on the drawn picture, by day, at night and in neon.
#include "app/Game.h"
#include "app/Screenshot.h"
#include "platform/core/Engine.h"
#include "platform/core/UiLayout.h"
#include "platform/ui/UiOverlay.h"
#include "support/StartRun.h"
#include "support/ScreenshotGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kW = 640, kH = 360;

double channel(std::uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(const std::vector<std::uint8_t>& px, std::size_t i) {
    return 0.2126 * channel(px[i]) + 0.7152 * channel(px[i + 1]) + 0.0722 * channel(px[i + 2]);
}
double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The element's pixels: where drawing it changes the picture. Its look is
// the drawn picture there, what lies behind it the picture without it.
double contrastOf(app::FrameCamera& camera, eng::Object& element, int& pixels) {
    const auto with = camera.shoot(true);
    element.hide();
    const auto without = camera.shoot(true);
    element.show();
    std::vector<std::pair<int, std::size_t>> changed;
    for (std::size_t i = 0; i + 3 < with.size(); i += 4) {
        const int d = std::abs(with[i] - without[i]) + std::abs(with[i + 1] - without[i + 1]) + std::abs(with[i + 2] - without[i + 2]);
        if (d > 30) changed.emplace_back(d, i);
    }
    pixels = static_cast<int>(changed.size());
    if (changed.empty()) return 0.0;
    // The glyphs' cores, not their soft edges.
    std::sort(changed.begin(), changed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    changed.resize(std::max<std::size_t>(1, changed.size() / 2));
    std::vector<double> look, behind;
    for (const auto& c : changed) {
        look.push_back(luminance(with, c.second));
        behind.push_back(luminance(without, c.second));
    }
    const double a = median(look), b = median(behind);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TEST(HudContrast, EveryTextAndIconReadsOnEveryMap) {
    const char* elements[] = {"CoinText",           "CoinIcon",          "DistanceText",       "ButtonMenuIcon",
                              "ButtonLeftArrow",    "ButtonRightArrow",  "IndicatorMagnetIcon", "IndicatorGhostIcon",
                              "IndicatorX5Icon"};
    for (int map = 1; map <= 10; ++map) {
        SCOPED_TRACE("map " + std::to_string(map));
        app::Options o = testsupport::screenshotOptions(kW, kH, 2.0);
        o.map = map;
        app::Game game;
        std::string error;
        ASSERT_TRUE(game.setUp(o, error)) << error;
        app::FrameCamera camera;
        if (!camera.open(game, kW, kH, 0, error)) GTEST_SKIP() << "no GL context: " << error;
        eng::Engine& e = game.engine();
        e.frame(1.0 / 60.0);
        ASSERT_TRUE(testsupport::startRun(e.scene()));
        while (e.services().time.time() < *o.at) {
            e.frame(1.0 / 60.0);
            camera.update();
        }
        // The bonus rows, as while each bonus runs.
        e.scene().forEachObject([](eng::Object& ob) {
            if (ob.name().rfind("Indicator", 0) == 0 && ob.name().find("Badge") == std::string::npos) ob.show();
        });
        for (const char* name : elements) {
            eng::Object* found = nullptr;
            e.scene().forEachObject([&](eng::Object& ob) {
                if (!found && ob.name() == name) found = &ob;
            });
            ASSERT_NE(found, nullptr) << name;
            int pixels = 0;
            const double ratio = contrastOf(camera, *found, pixels);
            EXPECT_GT(pixels, 20) << name << " is drawn";
            EXPECT_GE(ratio, 4.5) << name;
        }
    }
}

}  // namespace
