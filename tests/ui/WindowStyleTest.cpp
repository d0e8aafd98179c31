// The shared window look on the screens a player holds: the panel and its
// buttons stay on screen whether the phone is sideways or upright, on a
// tablet and in a desktop window, and an upright placement takes over only
// while the screen is taller than wide.
#include "platform/core/Engine.h"
#include "platform/core/UiLayout.h"
#include "scene/WindowStyle.h"

#include <gtest/gtest.h>

namespace {

namespace style = scene::style;

// Builds windows with the shared style helpers in an otherwise empty scene, lays them out at
// several screen sizes and checks the rectangles that come back. Each new shape goes through
// setScreen and update before rectOf reads it, because the rectangles belong to the last shape
// laid out. The last test needs no layout: it checks that objects are found by a path that starts
// at their window.
struct Screen {
    const char* name;
    int w, h;
};
const Screen kScreens[] = {{"phone sideways", 2400, 1080}, {"phone upright", 720, 1600}, {"tablet", 2048, 1536},
                           {"desktop", 1280, 720}, {"upright tablet", 1536, 2048}};

bool inside(const eng::UiRect& in, const eng::UiRect& out) {
    return in.x >= out.x - 1e-6 && in.y >= out.y - 1e-6 && in.x + in.w <= out.x + out.w + 1e-6 &&
           in.y + in.h <= out.y + out.h + 1e-6;
}

TEST(WindowStyle, APanelAndItsButtonsStayOnEveryScreen) {
    eng::Engine engine;
    eng::Scene& s = engine.scene();
    // At 760 the panel is wider than the 720 pixels of the upright phone, so that shape passes
    // only if the panel is fitted to the screen.
    auto w = style::window(s, "WindowTest", "TITLE", {760, 560});
    eng::Button& ok = style::bigButton(s, *w.panel, "ButtonOk", style::bottomRow(1, 2), "check", "OK");
    eng::Button& later = style::bigButton(s, *w.panel, "Later", style::bottomRow(0, 2), "", "LATER", style::colors::kNeutral);
    eng::Button& close = style::closeButton(s, *w.panel);
    eng::UiLayout layout(s);
    for (const auto& sc : kScreens) {
        SCOPED_TRACE(sc.name);
        layout.setScreen(sc.w, sc.h);
        layout.update();
        const eng::UiRect screen{0, 0, double(sc.w), double(sc.h)};
        eng::UiRect panel, r;
        ASSERT_TRUE(layout.rectOf(*w.panel, panel));
        EXPECT_TRUE(inside(panel, screen));
        // The buttons are held against the panel, not the screen; as the panel was just found to
        // be on screen, they are too.
        for (eng::Button* b : {&ok, &later, &close}) {
            ASSERT_TRUE(layout.rectOf(b->object(), r));
            EXPECT_TRUE(inside(r, panel)) << b->object().name();
        }
        // The two bottom buttons sit side by side without touching.
        eng::UiRect a, b;
        layout.rectOf(later.object(), a);
        layout.rectOf(ok.object(), b);
        EXPECT_FALSE(a.overlaps(b));
    }
}

TEST(WindowStyle, TheUprightPlacementHoldsOnlyOnATallScreen) {
    eng::Engine engine;
    eng::Scene& s = engine.scene();
    style::WindowOptions o;
    o.uprightSize = {700, 1100};
    // The normal size is wider than tall and the upright one taller than wide, so comparing width
    // with height tells which placement is in force, whatever the scale.
    auto w = style::window(s, "WindowTall", "", {900, 500}, o);
    eng::UiLayout layout(s);
    eng::UiRect r;
    layout.setScreen(1280, 720);
    layout.update();
    ASSERT_TRUE(layout.rectOf(*w.panel, r));
    EXPECT_GT(r.w, r.h);
    // The same window and layout are used again, so the placement has to be chosen at layout time
    // and not when the window is built.
    layout.setScreen(720, 1600);
    layout.update();
    ASSERT_TRUE(layout.rectOf(*w.panel, r));
    EXPECT_LT(r.w, r.h);
    EXPECT_TRUE(inside(r, eng::UiRect{0, 0, 720, 1600}));
}

TEST(WindowStyle, PathsReachHiddenButtonsByTheirWindow) {
    eng::Engine engine;
    eng::Scene& s = engine.scene();
    auto crash = style::window(s, "WindowCrash", "", {600, 400});
    auto reward = style::window(s, "WindowReward", "", {600, 400});
    eng::Button& crashOk = style::bigButton(s, *crash.body, "ButtonOk", style::bottomRow(0, 1), "", "OK");
    eng::Button& rewardOk = style::bigButton(s, *reward.body, "ButtonOk", style::bottomRow(0, 1), "", "OK");
    // With this window hidden, a search that skipped inactive objects, or went by the button's
    // name alone, would miss its button or return the visible one of the same name.
    crash.root->hide();
    EXPECT_EQ(style::findPath(s, "WindowCrash/ButtonOk"), &crashOk.object());
    EXPECT_EQ(style::findPath(s, "WindowReward/ButtonOk"), &rewardOk.object());
    EXPECT_EQ(style::findPath(s, "WindowCrash/ButtonX2"), nullptr);
    // An empty step in a path matches nothing; it is not skipped over.
    EXPECT_EQ(style::findPath(s, "WindowCrash//ButtonOk"), nullptr);
}

}  // namespace
