// The crash, reward and video windows as a player meets them: through the
// window's devices and hit test, at phone and desktop screen sizes.
#include "integration/PlayFixture.h"
#include "platform/core/RewardedVideo.h"
#include "run/MeterDisplay.h"

#include <gtest/gtest.h>

namespace {

using it::Play;

constexpr double kLeftX = 0.1, kLowY = 0.85;

eng::Object* inWindow(Play& p, const std::string& window, const std::string& child) {
    eng::Object* w = p.named(window);
    return w ? w->findDescendant(child) : nullptr;
}

void tapOn(Play& p, const eng::UiRect& r, int w, int h) {
    // Finger positions are fractions from the top left; rects are pixels from the bottom left.
    const double x = (r.x + r.w / 2) / w, y = 1.0 - (r.y + r.h / 2) / h;
    p.fingerDown(3, x, y);
    p.frame();
    p.fingerUp(3, x, y);
    p.frame();
}

TEST(CrashWindowPlay, ATapOnOkDrivesAgainAndTapsElsewhereNeitherSteerNorDriveOn) {
    // Nobody steers: the car runs into traffic a few seconds in.
    Play p({3, false, false}, "crash-window");
    ASSERT_TRUE(p.ok) << p.error;
    while (p.car->crashCount == 0 && p.now() < 20.0) p.frame();
    ASSERT_EQ(p.car->crashCount, 1) << "no crash to try it on";
    eng::UiRect r;
    EXPECT_FALSE(p.onScreen("WindowCrash", r)) << "not before the half second";
    p.runFor(0.6);
    ASSERT_TRUE(p.onScreen("WindowCrash", r));

    // A thumb still on a steering zone lands on the window's shade.
    p.fingerDown(7, kLeftX, kLowY);
    p.frame();
    EXPECT_EQ(p.posH(), 0.0f) << "the window lies over the steering zones";
    p.fingerUp(7, kLeftX, kLowY);
    p.runFor(1.0);
    EXPECT_TRUE(p.frozen());
    EXPECT_EQ(p.car->crashCount, 1) << "nothing rolls over the wreck while the window shows";

    eng::Object* ok = inWindow(p, "WindowCrash", "ButtonOk");
    ASSERT_NE(ok, nullptr);
    auto& layout = p.devices->ui().layout();
    layout.update();
    ASSERT_TRUE(layout.rectOf(*ok, r));
    tapOn(p, r, it::kW, it::kH);
    EXPECT_FALSE(p.onScreen("WindowCrash", r));
    EXPECT_FALSE(p.frozen());
    EXPECT_EQ(p.posH(), 0.0f) << "the tap that drives on does not steer";
    p.runFor(1.0);
    EXPECT_GT(p.player->position().z, Car::kStartPosition.z + 2.0) << "drives off at once";
    EXPECT_EQ(p.text("DistanceText"), std::to_string(MeterDisplay::distanceAt(p.player->position().z)) + "M");
}

// Every button of the three windows is on screen, clear of the others and
// big enough for a thumb, on a desktop window and a phone held upright.
TEST(CrashWindowPlay, ButtonsFitAndStayThumbSizedUprightAndSideways) {
    struct Size {
        int w, h;
    } sizes[] = {{1280, 720}, {720, 1600}, {2400, 1080}, {1024, 768}};
    struct Window {
        const char* name;
        std::vector<const char*> buttons;
    } windows[] = {{"WindowCrash", {"ButtonX2", "ButtonOk"}},
                   {"WindowReward", {"ButtonOk"}},
                   {"WindowVideo", {"ButtonCloseVideo", "ButtonLearnMore"}}};
    Play p({3, true, false}, "crash-window-sizes");
    ASSERT_TRUE(p.ok) << p.error;
    for (const Window& w : windows) p.named(w.name)->show();
    auto& layout = p.devices->ui().layout();
    for (const Size& s : sizes) {
        p.devices->setScreen(s.w, s.h);
        layout.update();
        // A thumb needs about 9 mm: 0.06 of the screen's shorter side on a phone.
        const double thumb = 0.06 * std::min(s.w, s.h);
        for (const Window& w : windows) {
            std::vector<eng::UiRect> rects;
            for (const char* b : w.buttons) {
                eng::UiRect r;
                ASSERT_TRUE(layout.rectOf(*inWindow(p, w.name, b), r)) << w.name << "/" << b;
                EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= s.w + 0.5 && r.y + r.h <= s.h + 0.5)
                    << w.name << "/" << b << " at " << s.w << "x" << s.h;
                EXPECT_GE(std::min(r.w, r.h), thumb) << w.name << "/" << b << " at " << s.w << "x" << s.h;
                for (const auto& o : rects) EXPECT_FALSE(r.overlaps(o)) << w.name << "/" << b << " at " << s.w << "x" << s.h;
                rects.push_back(r);
            }
        }
    }
}

}  // namespace
