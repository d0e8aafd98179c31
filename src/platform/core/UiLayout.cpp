/*
 * Computes pixel rectangles for the interface elements and finds the one under a pointer. As a
 * scene observer it keeps lists of the RectTransform and Canvas components; update() picks the
 * roots from them, sorts them and lets place() descend through the children. The result,
 * elements_, runs back to front, so hitTest() searches it from the end. rectOf() reads the last
 * result without a new layout.
 */
#include "platform/core/UiLayout.h"

#include "platform/core/Object.h"

#include <algorithm>
#include <cmath>

namespace eng {

// The scene must outlive this object, since the destructor calls back into it. The scan picks up
// components that existed before the observer was added.
UiLayout::UiLayout(Scene& scene) : scene_(scene) {
    scene_.addObserver(this);
    for (Component* c : scene_.allComponents())
        if (c) componentAdded(*c);
}

UiLayout::~UiLayout() { scene_.removeObserver(this); }

void UiLayout::componentAdded(Component& c) {
    if (auto* r = dynamic_cast<RectTransform*>(&c)) rects_.push_back(r);
    else if (auto* cv = dynamic_cast<Canvas*>(&c)) canvases_.push_back(cv);
}

void UiLayout::componentRemoved(Component& c) {
    if (auto* r = dynamic_cast<RectTransform*>(&c)) {
        rects_.erase(std::remove(rects_.begin(), rects_.end(), r), rects_.end());
        // The laid-out list may point to the removed component; until the next update() rectOf()
        // finds nothing.
        elements_.clear();
    } else if (auto* cv = dynamic_cast<Canvas*>(&c)) {
        canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), cv), canvases_.end());
    }
}

void UiLayout::setScreen(int widthPx, int heightPx) {
    // At least one pixel, as canvasScale() takes logarithms of these sizes.
    width_ = std::max(1, widthPx);
    height_ = std::max(1, heightPx);
}

double UiLayout::canvasScale(const Canvas& c, double w, double h) {
    const double rw = c.referenceResolution.x > 0.0 ? c.referenceResolution.x : 1280.0;
    const double rh = c.referenceResolution.y > 0.0 ? c.referenceResolution.y : 720.0;
    const double m = clamp01(c.matchWidthOrHeight);
    // Example: 720 x 1280 pixels on a 1280 x 720 reference with match 0.5 give exponents of about
    // -0.83 and 0.83 before weighting, which cancel to scale 1. A minimumWidth of 900 then lowers
    // it to 720 / 900 = 0.8.
    const double scale = std::exp2(std::log2(w / rw) * (1.0 - m) + std::log2(h / rh) * m);
    return c.minimumWidth > 0.0 ? std::min(scale, w / c.minimumWidth) : scale;
}

bool UiLayout::takesPointer(const Object& o) {
    for (auto& c : o.components()) {
        Component* p = c.get();
        // Only enabled() counts, not interactable: a button that cannot be clicked still takes the
        // press and shields what lies under it.
        if (!p->enabled()) continue;
        if (dynamic_cast<Button*>(p) || dynamic_cast<Slider*>(p) || dynamic_cast<Dropdown*>(p) ||
            dynamic_cast<PointerTarget*>(p))
            return true;
    }
    return false;
}

void UiLayout::place(Object& o, RectTransform& rt, const UiRect& parent, double scale, int depth) {
    // Anchors pick a part of the parent; the size and offset are in
    // reference pixels, so they grow with the screen.
    const bool upright = rt.upright && height_ > width_;
    const Vec2 aMin = upright ? rt.upright->anchorMin : rt.anchorMin, aMax = upright ? rt.upright->anchorMax : rt.anchorMax;
    const Vec2 pivot = upright ? rt.upright->pivot : rt.pivot;
    const Vec2 pos = upright ? rt.upright->anchoredPosition : rt.anchoredPosition;
    const Vec2 size = upright ? rt.upright->sizeDelta : rt.sizeDelta;
    const double ax0 = parent.x + parent.w * aMin.x, ax1 = parent.x + parent.w * aMax.x;
    const double ay0 = parent.y + parent.h * aMin.y, ay1 = parent.y + parent.h * aMax.y;
    UiRect r;
    // Example: in a parent 1280 wide at x 0, anchors 0 and 1, size -40 and scale 2 give 1280 - 80
    // = 1200; with pivot 0.5 and no offset px is 640 and r.x is 640 - 600 = 40.
    r.w = std::max(0.0, (ax1 - ax0) + size.x * scale);
    r.h = std::max(0.0, (ay1 - ay0) + size.y * scale);
    const double px = ax0 + (ax1 - ax0) * pivot.x + pos.x * scale;
    const double py = ay0 + (ay1 - ay0) * pivot.y + pos.y * scale;
    r.x = px - r.w * pivot.x;
    r.y = py - r.h * pivot.y;
    elements_.push_back({&o, &rt, r, scale, depth});
    for (Object* ch : o.children()) {
        if (!ch->activeSelf()) continue;
        // A child without a RectTransform ends the descent; active elements directly below it are
        // roots in update().
        if (auto* crt = ch->get<RectTransform>()) place(*ch, *crt, r, scale, depth + 1);
    }
}

const std::vector<UiElement>& UiLayout::update() {
    elements_.clear();
    const double W = width_, H = height_;

    // The first canvas (lowest sort order, then scene order) scales the
    // screen-anchored elements that have none of their own.
    const Canvas* main = nullptr;
    for (auto* c : canvases_)
        if (c->object().activeInHierarchy() &&
            (!main || c->sortOrder < main->sortOrder ||
             (c->sortOrder == main->sortOrder && c->object().id() < main->object().id())))
            main = c;
    const double mainScale = main ? canvasScale(*main, W, H) : std::exp2(0.5 * std::log2(W / 1280.0) + 0.5 * std::log2(H / 720.0));

    std::vector<Root>& roots = roots_;
    roots.clear();
    for (auto* rt : rects_) {
        Object& o = rt->object();
        if (!o.activeInHierarchy()) continue;
        Object* p = o.parent();
        if (p && p->get<RectTransform>()) continue;
        const Canvas* cv = o.get<Canvas>();
        // A root without a Canvas takes the main canvas's order, so those two are sorted by id.
        roots.push_back({rt, cv ? cv->sortOrder : (main ? main->sortOrder : 0), o.id(),
                         cv ? canvasScale(*cv, W, H) : mainScale, cv != nullptr});
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
        return a.order != b.order ? a.order < b.order : a.id < b.id;
    });
    const UiRect screen{0.0, 0.0, W, H};
    for (const auto& r : roots) {
        Object& o = r.rt->object();
        if (r.canvas) {
            // A canvas is the whole screen, whatever its own rectangle says.
            elements_.push_back({&o, r.rt, screen, r.scale, 0});
            for (Object* ch : o.children()) {
                if (!ch->activeSelf()) continue;
                if (auto* crt = ch->get<RectTransform>()) place(*ch, *crt, screen, r.scale, 1);
            }
        } else {
            place(o, *r.rt, screen, r.scale, 0);
        }
    }
    return elements_;
}

Object* UiLayout::hitTest(Vec2 topLeftPx) {
    update();
    // Pointers count y from the top, the layout from the bottom: at height 720, y 20 becomes 700.
    const Vec2 p{topLeftPx.x, static_cast<double>(height_) - topLeftPx.y};
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it)
        if (it->screen.contains(p) && takesPointer(*it->object)) return it->object;
    return nullptr;
}

bool UiLayout::rectOf(const Object& o, UiRect& out) const {
    for (const auto& e : elements_)
        if (e.object == &o) {
            out = e.screen;
            return true;
        }
    return false;
}

}  // namespace eng
