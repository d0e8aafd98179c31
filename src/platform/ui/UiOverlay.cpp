/*
 * Ties layout, drawing and pointer gestures together for one window. A frame lays out, draws the
 * 3D views, then the elements, then the open list on top, so the list covers its neighbours.
 * Gestures share open_, scroll_ and drag_: a press fills them, moves change them, a release clears
 * drag_ and may pick an entry. Pointer positions arrive with y down, while rectangles have y up,
 * so they pass through bottomLeft() before being compared.
 */
#include "platform/ui/UiOverlay.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr int kVisibleItems = 7;
constexpr double kTapSlop = 10.0;  // px a finger may wander and still tap
}  // namespace

UiOverlay::UiOverlay(Scene& scene, Input& input, Log& log)
    : scene_(scene), input_(input), log_(log), text_(&log), layout_(scene), devices_(input, this) {}

UiOverlay::~UiOverlay() = default;

void UiOverlay::setScreen(int w, int h) {
    layout_.setScreen(w, h);
    devices_.setPixelSize(w, h);
}

// The renderer and views are created here, not in the constructor, because they need a current GL
// context.
void UiOverlay::draw(int w, int h) {
    setScreen(w, h);
    const auto& els = layout_.update();
    if (!renderer_) renderer_ = std::make_unique<UiRenderer>(log_, text_);
    if (!views_) views_ = std::make_unique<SceneViews>(scene_);
    // Views out of sight are made ready a frame at a time, never in the
    // launch's first frame.
    views_->draw(layout_, *renderer_, UiRenderer::coverIndex(els, w, h, &input_), draws_++ > 0);
    renderer_->draw(els, w, h, &input_);
    UiRenderer::OpenList l;
    if (listGeometry(l)) renderer_->drawOpenList(l, w, h);
}

bool UiOverlay::coversScreen(int w, int h) {
    setScreen(w, h);
    return UiRenderer::coverIndex(layout_.update(), w, h, &input_) > 0;
}

// open_ alone does not prove a list is open: its object may be gone, inactive, collapsed or no
// longer interactable.
Dropdown* UiOverlay::openDropdown() const {
    Object* o = open_.get();
    if (!o || !o->activeInHierarchy()) return nullptr;
    Dropdown* d = o->get<Dropdown>();
    return d && d->expanded && d->interactable ? d : nullptr;
}

// Drawing and gestures both take the list's box from here, so what is seen and what is hit agree.
// With 12 options and 60 px rows, 7 show, the box is 420 px high and scroll stays within 0 to 300.
bool UiOverlay::listGeometry(UiRenderer::OpenList& out) const {
    Dropdown* d = openDropdown();
    UiRect r;
    if (!d || !layout_.rectOf(d->object(), r)) return false;
    double scale = 1.0;
    for (const auto& e : layout_.elements())
        if (e.object == &d->object()) scale = e.scale;
    const double itemH = r.h;
    const int visible = std::min(kVisibleItems, static_cast<int>(d->options.size()));
    const double h = itemH * visible;
    UiRect box{r.x, r.y - h, r.w, h};
    if (box.y < 0.0) {
        // No room below: open upwards, or as far as the screen allows.
        if (r.y + r.h + h <= layout_.screenHeight()) box.y = r.y + r.h;
        else box.y = 0.0;
    }
    out.dropdown = d;
    out.box = box;
    out.itemH = itemH;
    out.scale = scale;
    const double maxScroll = std::max(0.0, itemH * static_cast<double>(d->options.size()) - h);
    out.scroll = std::clamp(scroll_, 0.0, maxScroll);
    return true;
}

void UiOverlay::close() {
    if (Object* o = open_.get())
        if (Dropdown* d = o->get<Dropdown>()) d->expanded = false;
    open_ = ObjectRef();
}

// A slider at x 100, 400 px wide, ranging 0 to 10, gets 5 for a pointer at x 300; beyond either
// end the value stays at that end.
void UiOverlay::slideTo(Slider& s, Vec2 px) {
    UiRect r;
    if (!layout_.rectOf(s.object(), r) || r.w <= 0.0) return;
    const double f = clamp01((px.x - r.x) / r.w);
    s.setValue(s.minValue + (s.maxValue - s.minValue) * f);
}

bool UiOverlay::widgetDown(int pointerId, Vec2 px) {
    layout_.update();
    const Vec2 p = bottomLeft(px);
    UiRenderer::OpenList l;
    if (listGeometry(l)) {
        // An open list takes every press: inside it scrolls or picks, outside it closes.
        if (l.box.contains(p)) {
            drag_ = Drag{pointerId, ObjectRef(&l.dropdown->object()), true, px, l.scroll, false};
            scroll_ = l.scroll;
        } else {
            close();
        }
        return true;
    }
    // Forgets a list that was collapsed or disabled elsewhere.
    if (Dropdown* d = openDropdown(); !d && open_.get()) open_ = ObjectRef();

    Object* hit = layout_.hitTest(px);
    if (!hit) return false;
    if (Slider* s = hit->get<Slider>(); s && s->enabled() && s->interactable) {
        drag_ = Drag{pointerId, ObjectRef(hit), false, px, 0.0, false};
        slideTo(*s, p);
        return true;
    }
    if (Dropdown* d = hit->get<Dropdown>(); d && d->enabled() && d->interactable && !d->options.empty()) {
        d->expanded = true;
        open_ = ObjectRef(hit);
        // Open on the chosen entry, a little way down the list.
        UiRect r;
        const double itemH = layout_.rectOf(*hit, r) ? r.h : 1.0;
        // Entry 5 with 60 px rows gives 180, making it the third row shown; listGeometry() later
        // limits the far end.
        scroll_ = std::max(0.0, (d->value() - 2) * itemH);
        return true;
    }
    return false;
}

void UiOverlay::widgetMove(int pointerId, Vec2 px) {
    if (drag_.pointer != pointerId) return;
    Object* o = drag_.target.get();
    if (!o) return;
    if (drag_.list) {
        const double dy = drag_.start.y - px.y;  // finger up: the list follows it up
        if (std::fabs(dy) > kTapSlop) drag_.moved = true;
        if (drag_.moved) scroll_ = drag_.startScroll + dy;
        UiRenderer::OpenList l;
        // Storing the limited value keeps scroll_ from running past either end.
        if (listGeometry(l)) scroll_ = l.scroll;
    } else if (Slider* s = o->get<Slider>()) {
        slideTo(*s, bottomLeft(px));
    }
}

void UiOverlay::widgetUp(int pointerId, Vec2 px) {
    if (drag_.pointer != pointerId) return;
    Drag d = drag_;
    drag_ = Drag{};
    Object* o = d.target.get();
    if (!o || !d.list || d.moved || px.x < 0.0) return;
    UiRenderer::OpenList l;
    if (!listGeometry(l)) return;
    const Vec2 p = bottomLeft(px);
    if (!l.box.contains(p)) return;
    // Rows count down from the box's top: top 500, pointer at 350, scroll 180 and 60 px rows give
    // 330 / 60, so entry 5.
    const int index = static_cast<int>(std::floor((l.box.y + l.box.h - p.y + l.scroll) / l.itemH));
    if (index >= 0 && index < static_cast<int>(l.dropdown->options.size()) && openDropdown()) {
        // Fetched before close(), which clears open_; the list is already collapsed when
        // setValue() runs.
        Dropdown* dd = openDropdown();
        close();
        dd->setValue(index);
    }
}

bool UiOverlay::widgetWheel(Vec2 px, double notches) {
    UiRenderer::OpenList l;
    if (!listGeometry(l) || !l.box.contains(bottomLeft(px))) return false;
    // Positive notches move towards the first entry, one row each.
    scroll_ = l.scroll - notches * l.itemH;
    if (listGeometry(l)) scroll_ = l.scroll;
    return true;
}

}  // namespace eng
