#pragma once
// Where every interface element sits on screen, and what a pointer hits.
//
// An element is an object with a RectTransform. One whose parent has no
// RectTransform (or that has no parent) is anchored to the screen; a Canvas
// on it sets the reference resolution that all sizes scale by, the way a
// game engine's "scale with screen size" canvas does:
//   scale = 2 ^ lerp(log2(width / refWidth), log2(height / refHeight), match)
// so one layout fits 4:3 tablets, wide phones and desktop windows alike.
// Screen-anchored elements without a Canvas use the scale of the first
// canvas (the HUD's), so scene objects elsewhere in the hierarchy, like the
// steering buttons, scale with the rest.
//
// Draw order: screen-anchored elements by their canvas's sortOrder, then in
// scene order; each element before its children. The hit test walks that
// order backwards: the topmost element that takes pointers wins (a Button,
// Slider, Dropdown, or any element marked with PointerTarget).

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/Ui.h"

#include <vector>

namespace eng {

// Marks an element that takes pointer presses and hides what lies under it:
// a press-and-hold zone, or a window's backdrop that keeps presses from
// reaching the run behind it.
class PointerTarget : public Behaviour<PointerTarget> {};

// Pixels, origin at the bottom left of the screen.
struct UiRect {
    double x = 0.0, y = 0.0, w = 0.0, h = 0.0;
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    Vec2 center() const { return {x + w * 0.5, y + h * 0.5}; }
    bool overlaps(const UiRect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

struct UiElement {
    Object* object = nullptr;
    RectTransform* rect = nullptr;
    UiRect screen;       // where it is drawn
    double scale = 1.0;  // pixels per reference pixel
    int depth = 0;       // 0 for screen-anchored elements
};

class UiLayout : public SceneObserver {
public:
    explicit UiLayout(Scene& scene);
    ~UiLayout() override;
    UiLayout(const UiLayout&) = delete;
    UiLayout& operator=(const UiLayout&) = delete;

    void setScreen(int widthPx, int heightPx);
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }

    // Every shown element, back to front, laid out for the current screen.
    const std::vector<UiElement>& update();
    const std::vector<UiElement>& elements() const { return elements_; }

    // The topmost element that takes pointers at `topLeftPx` (pixels from the
    // top left, as windows report them), or nullptr. Lays out first.
    Object* hitTest(Vec2 topLeftPx);
    // The laid-out rectangle of an element (after update()); false if not shown.
    bool rectOf(const Object& o, UiRect& out) const;

    static double canvasScale(const Canvas& c, double widthPx, double heightPx);
    static bool takesPointer(const Object& o);

    void componentAdded(Component& c) override;
    void componentRemoved(Component& c) override;

private:
    void place(Object& o, RectTransform& rt, const UiRect& parent, double scale, int depth);

    Scene& scene_;
    int width_ = 1280, height_ = 720;
    std::vector<RectTransform*> rects_;
    std::vector<Canvas*> canvases_;
    std::vector<UiElement> elements_;
    // The elements without a laid-out parent, in drawing order; kept to reuse
    // its memory each frame.
    struct Root {
        RectTransform* rt;
        int order;
        std::uint64_t id;
        double scale;
        bool canvas;
    };
    std::vector<Root> roots_;
};

}  // namespace eng
