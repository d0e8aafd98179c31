// Anchoring and scaling of interface elements, the hit test, and the run's
// screen as the interface builder makes it, at a tablet's, a monitor's and a
// wide phone's shape.
#include "platform/core/Engine.h"
#include "platform/core/UiLayout.h"
#include "scene/BuildScene.h"

#include <gtest/gtest.h>

namespace {

struct Screen {
    const char* name;
    int w, h;
};
const Screen kScreens[] = {{"4:3", 1024, 768}, {"16:9", 1920, 1080}, {"21:9", 2520, 1080}};
// The run screen also on screens held upright, where the top row is short of width.
const Screen kRunScreens[] = {{"4:3", 1024, 768},          {"16:9", 1920, 1080},          {"21:9", 2520, 1080},
                              {"3:4 upright", 768, 1024}, {"9:16 upright", 1080, 1920}, {"9:20 upright", 1080, 2400}};

eng::Object& element(eng::Scene& s, const char* name, eng::Object* parent, eng::Vec2 aMin, eng::Vec2 aMax,
                     eng::Vec2 pivot, eng::Vec2 pos, eng::Vec2 size) {
    eng::Object& o = s.create(name, parent);
    auto& rt = o.add<eng::RectTransform>();
    rt.anchorMin = aMin;
    rt.anchorMax = aMax;
    rt.pivot = pivot;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return o;
}

TEST(Layout, AnchorsHoldTheirEdgesAndSizesScaleWithTheScreen) {
    eng::Engine engine;
    eng::Scene& s = engine.scene();
    eng::Object& canvas = s.create("Canvas");
    canvas.add<eng::RectTransform>();
    canvas.add<eng::Canvas>();  // 1280 x 720, halfway between width and height
    auto& corner = element(s, "Corner", &canvas, {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 60});
    auto& band = element(s, "Band", &canvas, {0, 0}, {1, 0}, {0.5, 0}, {0, 10}, {-40, 50});
    auto& middle = element(s, "Middle", &canvas, {0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}, {0, 0}, {200, 100});
    auto& child = element(s, "Child", &corner, {0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10});
    eng::UiLayout layout(s);
    for (const auto& sc : kScreens) {
        SCOPED_TRACE(sc.name);
        layout.setScreen(sc.w, sc.h);
        layout.update();
        const double k = std::sqrt(sc.w / 1280.0 * sc.h / 720.0);
        eng::UiRect r;
        ASSERT_TRUE(layout.rectOf(corner, r));
        EXPECT_NEAR(r.x + r.w, sc.w - 20 * k, 1e-6);
        EXPECT_NEAR(r.y + r.h, sc.h - 20 * k, 1e-6);
        EXPECT_NEAR(r.w, 100 * k, 1e-6);
        EXPECT_NEAR(r.h, 60 * k, 1e-6);
        ASSERT_TRUE(layout.rectOf(child, r));
        EXPECT_NEAR(r.x, sc.w - 20 * k - 100 * k + 5 * k, 1e-6);
        ASSERT_TRUE(layout.rectOf(band, r));
        EXPECT_NEAR(r.x, 20 * k, 1e-6);
        EXPECT_NEAR(r.w, sc.w - 40 * k, 1e-6);
        EXPECT_NEAR(r.y, 10 * k, 1e-6);
        ASSERT_TRUE(layout.rectOf(middle, r));
        EXPECT_NEAR(r.center().x, sc.w / 2.0, 1e-6);
        EXPECT_NEAR(r.center().y, sc.h / 2.0, 1e-6);
    }
}

class Recorder : public eng::Behaviour<Recorder> {
public:
    int downs = 0, ups = 0;
    void onPointerDown(const eng::PointerEvent&) override { ++downs; }
    void onPointerUp(const eng::PointerEvent&) override { ++ups; }
};

TEST(Layout, HitTestFindsTheTopmostElementThatTakesPointers) {
    eng::Engine engine;
    eng::Scene& s = engine.scene();
    eng::Object& canvas = s.create("Canvas");
    canvas.add<eng::RectTransform>();
    canvas.add<eng::Canvas>();
    // A button with a label on it, a second button half over it, and a
    // panel that swallows presses over the right part of the screen.
    auto& under = element(s, "Under", &canvas, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
    under.add<eng::Button>();
    element(s, "Label", &under, {0, 0}, {1, 1}, {0.5, 0.5}, {0, 0}, {0, 0}).add<eng::Text>().text = std::string("Go");
    auto& over = element(s, "Over", &canvas, {0, 0}, {0, 0}, {0, 0}, {200, 100}, {200, 100});
    auto& overButton = over.add<eng::Button>();
    auto& panel = element(s, "Panel", &canvas, {0.75, 0}, {1, 1}, {0.5, 0.5}, {0, 0}, {0, 0});
    panel.add<eng::PointerTarget>();
    auto& behind = element(s, "Behind", &canvas, {1, 0.5}, {1, 0.5}, {1, 0.5}, {-10, 0}, {50, 50});
    behind.add<eng::Button>();
    eng::UiLayout layout(s);
    layout.setScreen(1280, 720);
    auto at = [&](double x, double y) { return layout.hitTest({x, 720.0 - y}); };  // bottom-left coordinates
    EXPECT_EQ(at(150, 150), &under);   // through the label to its button
    EXPECT_EQ(at(250, 150), &over);    // the later one is on top
    EXPECT_EQ(at(50, 50), nullptr);
    EXPECT_EQ(at(1250, 360), &behind); // drawn last, so it is on top of the panel
    EXPECT_EQ(at(1000, 100), &panel);  // the panel takes presses meant for the game behind it
    over.hide();
    EXPECT_EQ(at(250, 150), &under);   // hidden elements are not hit
    over.show();
    overButton.interactable = false;
    EXPECT_EQ(at(250, 150), &over);    // a disabled button still covers what is under it
}

// The interface builder's run screen, with stand-ins for the car's steering buttons.
struct BuiltHud {
    explicit BuiltHud(bool withSteering) {
        if (withSteering) addSteering();
        scene::SceneOptions o;
        scene::buildInterface(engine, o, built);
        engine.begin();
        engine.frame(1.0 / 60.0);
    }
    void addSteering() {
        eng::Scene& s = engine.scene();
        eng::Object& holder = s.create("CarButtonPosition");
        left = &s.create("ButtonLeft", &holder);
        right = &s.create("ButtonRight", &holder);
        left->add<Recorder>();
        right->add<Recorder>();
    }
    eng::Object& named(const char* n) {
        eng::Object* found = nullptr;
        engine.scene().forEachObject([&](eng::Object& o) {
            if (!found && o.name() == n) found = &o;
        });
        EXPECT_NE(found, nullptr) << n;
        return *found;
    }
    eng::Engine engine;
    scene::BuiltScene built;
    eng::Object* left = nullptr;
    eng::Object* right = nullptr;
};

TEST(RunScreen, HasTheNamedElementsInTheirStartState) {
    BuiltHud hud(false);
    EXPECT_EQ(hud.named("DistanceText").get<eng::Text>()->text, "0M");
    EXPECT_NE(hud.named("CoinText").get<eng::Text>(), nullptr);
    EXPECT_NE(hud.named("ButtonMenu").get<eng::Button>(), nullptr);
    EXPECT_NE(hud.named("ButtonCoin").get<eng::Button>(), nullptr);
    for (const char* kind : {"Magnet", "Ghost", "X5"}) {
        const std::string bar = std::string("Bar") + kind, ind = std::string("Indicator") + kind;
        auto* img = hud.named(bar.c_str()).get<eng::Image>();
        ASSERT_NE(img, nullptr) << bar;
        EXPECT_EQ(img->fillMethod, eng::Image::Fill::Horizontal);
        EXPECT_EQ(img->fillAmount(), 0.0);
        EXPECT_FALSE(hud.named(ind.c_str()).activeSelf()) << ind;
    }
    // No steering buttons in this scene: they are styled the moment they appear.
    hud.addSteering();
    hud.left->hide();
    for (int i = 0; i < 31; ++i) hud.engine.frame(1.0 / 60.0);
    EXPECT_NE(hud.left->get<eng::PointerTarget>(), nullptr);
    EXPECT_NE(hud.right->get<eng::PointerTarget>(), nullptr);
}

TEST(RunScreen, FitsEveryScreenShapeAndRoutesPressesToTheRightPlace) {
    BuiltHud hud(true);
    eng::UiLayout layout(hud.engine.scene());
    const char* buttons[] = {"ButtonCoin", "ButtonMenu", "DistanceText", "BonusBars", "ButtonLeftLook", "ButtonRightLook"};
    for (const auto& sc : kRunScreens) {
        SCOPED_TRACE(sc.name);
        layout.setScreen(sc.w, sc.h);
        layout.update();
        std::vector<eng::UiRect> rects;
        for (const char* n : buttons) {
            eng::UiRect r;
            ASSERT_TRUE(layout.rectOf(hud.named(n), r)) << n;
            EXPECT_GE(r.x, 0.0) << n;
            EXPECT_GE(r.y, 0.0) << n;
            EXPECT_LE(r.x + r.w, sc.w + 1e-6) << n;
            EXPECT_LE(r.y + r.h, sc.h + 1e-6) << n;
            for (std::size_t i = 0; i < rects.size(); ++i) EXPECT_FALSE(r.overlaps(rects[i])) << n << " and " << buttons[i];
            rects.push_back(r);
        }
        // The steering zones never reach the buttons of the top strip.
        eng::UiRect zone, coin, menu;
        layout.rectOf(*hud.left, zone);
        layout.rectOf(hud.named("ButtonCoin"), coin);
        layout.rectOf(hud.named("ButtonMenu"), menu);
        EXPECT_FALSE(zone.overlaps(coin));
        layout.rectOf(*hud.right, zone);
        EXPECT_FALSE(zone.overlaps(menu));

        auto hit = [&](double fx, double fy) { return layout.hitTest({fx * sc.w, fy * sc.h}); };  // from the top left
        EXPECT_EQ(hit(0.05, 0.95), hud.left);
        EXPECT_EQ(hit(0.45, 0.5), hud.left);
        EXPECT_EQ(hit(0.95, 0.95), hud.right);
        EXPECT_EQ(hit(0.55, 0.6), hud.right);
        eng::UiRect text;
        layout.rectOf(hud.named("CoinText"), text);
        EXPECT_EQ(layout.hitTest({text.center().x, sc.h - text.center().y}), &hud.named("ButtonCoin"));
        EXPECT_EQ(layout.hitTest({menu.center().x, sc.h - menu.center().y}), &hud.named("ButtonMenu"));
    }
}

}  // namespace
