/*
 * Moves a button focus around the top window in answer to key presses. A key makes update() look
 * up the top scope, which first gives a scope to each canvas window that has usable buttons and
 * lacks one; a change of scope drops the old focus. Escape is handled before anything else, then a
 * missing focus is filled in, then an arrow shows or moves it, and Enter clicks last. Directions
 * are measured on the layout's rectangles, so awake() must have created the layout before a move.
 */
#include "platform/core/UiFocus.h"

#include "platform/core/Input.h"
#include "platform/core/Scene.h"

#include <cmath>
#include <limits>

namespace eng {

namespace {

// Where a scope sits in the drawing order: its canvas's sort order, then
// the scene order of its root.
struct Rank {
    int order;
    std::uint64_t id;
    // Equal sort orders fall back to the object id, where the higher one counts as drawn later.
    bool operator>(const Rank& o) const { return order != o.order ? order > o.order : id > o.id; }
};

Rank rankOf(const FocusScope& s) {
    // Climbs while the parent is itself an interface element, so a scope nested inside a window
    // ranks by that window's outermost element. A root without a canvas counts as order 0.
    const Object* root = &s.object();
    while (root->parent() && root->parent()->get<RectTransform>()) root = root->parent();
    const Canvas* c = root->get<Canvas>();
    return {c ? c->sortOrder : 0, root->id()};
}

bool usable(const Button* b) { return b && b->interactable && b->isActiveAndEnabled(); }

}  // namespace

void UiFocusControl::awake() {
    layout_ = std::make_unique<UiLayout>(scene());
    layout_->setScreen(width_, height_);
}

void UiFocusControl::onDestroy() { layout_.reset(); }

void UiFocusControl::setScreen(int w, int h) {
    width_ = w;
    height_ = h;
    if (layout_) layout_->setScreen(w, h);
}

// Const for its callers, yet it adds components to the scene. A window whose buttons are all
// hidden or not interactable is passed over and looked at again on the next call, so it gets its
// scope once one becomes usable.
void UiFocusControl::adoptWindows() const {
    for (Canvas* c : scene().findComponents<Canvas>()) {
        Object& root = c->object();
        if (root.get<FocusScope>()) continue;
        std::vector<Button*> buttons;
        collect(root, buttons);
        if (buttons.empty()) continue;
        auto& scope = root.add<FocusScope>();
        // The order of backNames is a priority: the first name that leads to a button wins, and
        // later names are not tried.
        for (const std::string& name : backNames) {
            Object* b = root.findDescendant(name);
            if (b && b->get<Button>()) {
                scope.back = b->get<Button>();
                break;
            }
        }
    }
}

FocusScope* UiFocusControl::top() const {
    adoptWindows();
    FocusScope* best = nullptr;
    Rank bestRank{std::numeric_limits<int>::min(), 0};
    for (FocusScope* s : scene().findComponents<FocusScope>()) {
        if (!s->isActiveAndEnabled()) continue;
        const Rank r = rankOf(*s);
        // The null test lets the first enabled scope in whatever its rank, even one that equals
        // the starting value.
        if (!best || r > bestRank) {
            best = s;
            bestRank = r;
        }
    }
    return best;
}

Button* UiFocusControl::focused() const {
    Object* o = focused_.get();
    return o ? o->get<Button>() : nullptr;
}

bool UiFocusControl::takesEscape() const {
    const FocusScope* s = top();
    return s && usable(s->back);
}

void UiFocusControl::collect(Object& o, std::vector<Button*>& out) {
    // An inactive object ends the descent, so its whole subtree is left out. Parents are added
    // before their children, which gives scene order.
    if (!o.activeSelf()) return;
    if (auto* b = o.get<Button>(); usable(b)) out.push_back(b);
    for (Object* c : o.children()) collect(*c, out);
}

std::vector<Button*> UiFocusControl::reachable() const {
    std::vector<Button*> out;
    if (FocusScope* s = top(); s && s->navigate) collect(s->object(), out);
    return out;
}

void UiFocusControl::setFocus(Button* b) {
    if (Button* old = focused()) old->hasFocus = false;
    focused_ = b ? &b->object() : nullptr;
    // The flag follows shown_, so a focus can be set while its ring stays hidden until an arrow is
    // pressed.
    if (b) b->hasFocus = shown_;
}

void UiFocusControl::move(Vec2 dir) {
    const std::vector<Button*> buttons = reachable();
    Button* from = focused();
    if (!usable(from)) return;
    // Rectangles are refreshed first, since windows may have changed since the last key; rectOf()
    // reads what this call laid out.
    layout_->update();
    UiRect fr;
    if (!layout_->rectOf(from->object(), fr)) return;
    const Vec2 c = fr.center();
    Button* best = nullptr;
    double bestCost = std::numeric_limits<double>::max();
    for (Button* b : buttons) {
        if (b == from) continue;
        UiRect r;
        if (!layout_->rectOf(b->object(), r)) continue;
        const Vec2 d = r.center() - c;
        const double along = d.x * dir.x + d.y * dir.y;
        // Buttons level with the focus or behind it are no candidates; a centre must lie more than
        // one pixel ahead.
        if (along <= 1.0) continue;
        // With dir of length 1 this is the sideways distance. A button 100 ahead and 0 aside costs
        // 100, while one 60 ahead and 30 aside costs 60 + 2 * 30 = 120 and loses.
        const double across = std::abs(d.x * dir.y - d.y * dir.x);
        // Straight ahead beats a nearer button off to the side.
        const double cost = along + 2.0 * across;
        if (cost < bestCost) {
            bestCost = cost;
            best = b;
        }
    }
    if (best) setFocus(best);
}

void UiFocusControl::update() {
    const Input& in = input();
    // Nothing to do in a frame without a key of its own: looking for the
    // top window waits for a key, so no frame pays for the windows.
    bool any = false;
    for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down, Key::Enter, Key::Escape}) any = any || in.directionDown(k);
    if (!any) return;
    FocusScope* scope = top();
    if (scope_.get() != (scope ? &scope->object() : nullptr)) {
        // Another window came to the top: the focus starts over on it.
        scope_ = scope ? &scope->object() : nullptr;
        setFocus(nullptr);
        arrived_ = true;
    }
    if (!scope) return;

    if (in.keyDown(Key::Escape) && usable(scope->back)) {
        scope->back->click();
        return;
    }
    if (!scope->navigate) return;

    // Also catches a focused button that has since been hidden, disabled or destroyed.
    if (!usable(focused())) {
        Button* start = usable(scope->first) ? scope->first : nullptr;
        if (!start) {
            const auto buttons = reachable();
            if (!buttons.empty()) start = buttons.front();
        }
        setFocus(start);
    }
    const struct {
        Key key;
        Vec2 dir;
    } moves[] = {{Key::Left, {-1, 0}}, {Key::Right, {1, 0}}, {Key::Up, {0, 1}}, {Key::Down, {0, -1}}};
    for (const auto& m : moves) {
        if (!in.directionDown(m.key)) continue;
        if (!shown_ || arrived_) {
            shown_ = true;  // the first press on a window shows where the focus is
            setFocus(focused());
        } else {
            move(m.dir);
        }
        // One arrow per frame: with several down, the first in the table's order is taken.
        break;
    }
    arrived_ = false;
    // Runs after the focus was filled in, so Enter on a fresh window clicks its starting button at
    // once, without an arrow first.
    if (in.keyDown(Key::Enter))
        if (Button* b = focused()) b->click();
}

}  // namespace eng
