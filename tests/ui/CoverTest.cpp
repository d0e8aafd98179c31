// A picture hides what is under it only when nothing of that can show: a
// plain, fully opaque, square-cornered picture over the whole screen, drawn
// at full size. Anything less and the screen under it is drawn as before.
#include "platform/core/Engine.h"
#include "platform/core/UiLayout.h"
#include "platform/ui/UiRenderer.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Both tests lay out a small canvas at this screen size and check the index coverIndex returns for
// the element list. The canvas is element 0 and its children follow in creation order, so the
// cover's own index means everything before it is hidden, and 0 means nothing is. The first test
// changes one property of a covering picture per case; the second changes only the pointer state
// between two calls.
constexpr int kW = 1280, kH = 720;

// `change` runs on a cover that would otherwise hide everything, after it is built and before
// layout, so a false `hides` is down to that one change.
struct Case {
    const char* what;
    std::function<void(eng::Object& cover, eng::Image& picture)> change;
    bool hides;
};

TEST(Cover, OnlyAnOpaquePlainPictureOverTheWholeScreenHidesWhatIsUnder) {
    const Case cases[] = {
        {"opaque, plain, over everything", [](eng::Object&, eng::Image&) {}, true},
        {"see-through", [](eng::Object&, eng::Image& p) { p.color.a = 0.9f; }, false},
        {"rounded corners", [](eng::Object&, eng::Image& p) { p.cornerRadius = 4.0; }, false},
        {"an icon, which may have holes", [](eng::Object&, eng::Image& p) { p.sprite = "circle"; }, false},
        {"part filled", [](eng::Object&, eng::Image& p) {
             p.fillMethod = eng::Image::Fill::Horizontal;
             p.setFillAmount(0.5);
         }, false},
        {"fully filled", [](eng::Object&, eng::Image& p) { p.fillMethod = eng::Image::Fill::Horizontal; }, true},
        {"switched off", [](eng::Object&, eng::Image& p) { p.setEnabled(false); }, false},
        {"a pixel short of the top", [](eng::Object& c, eng::Image&) {
             // With stretched anchors, a sizeDelta of -1 gives a height of 720 - 1 = 719. The
             // pivot at the bottom edge keeps that edge in place, so the whole gap opens at the
             // top instead of being split between both edges.
             auto* rt = c.get<eng::RectTransform>();
             rt->pivot = {0.5, 0.0};
             rt->sizeDelta = {0.0, -1.0};
         }, false},
        {"greyed, as a button that cannot be pressed",
         [](eng::Object& c, eng::Image&) { c.add<eng::Button>().interactable = false; }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        eng::Engine engine;
        eng::Scene& s = engine.scene();
        eng::Object& canvas = s.create("Canvas");
        canvas.add<eng::RectTransform>();
        canvas.add<eng::Canvas>();
        auto stretched = [&s, &canvas](const char* name) -> eng::Object& {
            eng::Object& o = s.create(name, &canvas);
            auto& rt = o.add<eng::RectTransform>();
            rt.anchorMin = {0.0, 0.0};
            rt.anchorMax = {1.0, 1.0};
            rt.sizeDelta = {0.0, 0.0};
            return o;
        };
        // It also fills the screen, so an opaque one could be reported as a cover at index 1 and
        // spoil the cases that expect 0.
        stretched("Under").add<eng::Image>().color.a = 0.5f;  // hides nothing itself
        eng::Object& cover = stretched("Cover");
        auto& picture = cover.add<eng::Image>();
        k.change(cover, picture);
        eng::UiLayout layout(s);
        layout.setScreen(kW, kH);
        const auto& els = layout.update();
        ASSERT_EQ(els.size(), 3u);
        EXPECT_EQ(eng::UiRenderer::coverIndex(els, kW, kH, &engine.services().input), k.hides ? 2u : 0u);
    }
}

TEST(Cover, APictureHeldUnderAFingerShrinksAndHidesNothing) {
    eng::Engine engine;
    eng::Scene& s = engine.scene();
    eng::Object& canvas = s.create("Canvas");
    canvas.add<eng::RectTransform>();
    canvas.add<eng::Canvas>();
    eng::Object& cover = s.create("Cover", &canvas);
    auto& rt = cover.add<eng::RectTransform>();
    rt.anchorMin = {0.0, 0.0};
    rt.anchorMax = {1.0, 1.0};
    rt.sizeDelta = {0.0, 0.0};
    cover.add<eng::Image>();
    cover.add<eng::PointerTarget>();
    engine.begin();
    eng::UiLayout layout(s);
    layout.setScreen(kW, kH);
    eng::Input& input = engine.services().input;
    // This baseline shows that the 0 expected below comes from the press, not from the setup.
    ASSERT_EQ(eng::UiRenderer::coverIndex(layout.update(), kW, kH, &input), 1u);
    // The press is only queued here; the frame that follows has to process it before coverIndex
    // can see the picture as held.
    input.queuePointerDown(0, &cover);
    engine.frame(1.0 / 60.0);
    EXPECT_EQ(eng::UiRenderer::coverIndex(layout.update(), kW, kH, &input), 0u);
}

}  // namespace
