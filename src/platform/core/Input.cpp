/*
 * Turns queued key and pointer events into per-frame key state and handler calls. beginFrame folds
 * the key queue into held, down and up flags, which the key, direction and axis queries read until
 * the next call. dispatchPointers drains the pointer queue on its own and notes in pressed_ which
 * object each pointer went down on, so that the matching release finds it.
 */
#include "platform/core/Input.h"

#include <algorithm>

namespace eng {

namespace {
// Indexed by the value of Key, so the order must follow the enum: Key::Num1 is 5 and reads "1".
// The assertion below catches a wrong count, not two swapped names.
constexpr const char* kNames[] = {"Left", "Right", "Up", "Down", "A", "1", "2", "3", "Escape", "Ctrl", "Enter",
                                   "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N",
                                   "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
                                   "PadLeft", "PadRight", "PadUp", "PadDown"};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<std::size_t>(Key::Count));

void deliverDown(Object& target, const PointerEvent& e) {
    // Copy the list: a handler may add components.
    std::vector<Component*> comps;
    for (auto& c : target.components()) comps.push_back(c.get());
    // Activity is tested just before each call, so a component switched off by an earlier handler
    // is skipped.
    for (auto* c : comps)
        if (c->isActiveAndEnabled()) c->onPointerDown(e);
}
void deliverUp(Object& target, const PointerEvent& e) {
    std::vector<Component*> comps;
    for (auto& c : target.components()) comps.push_back(c.get());
    for (auto* c : comps)
        if (c->isActiveAndEnabled()) c->onPointerUp(e);
}
}  // namespace

const char* Input::keyName(Key k) { return kNames[idx(k)]; }

// The match is exact, case included; for an unknown name `out` keeps its old value.
bool Input::keyFromName(std::string_view name, Key& out) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(Key::Count); ++i) {
        if (name == kNames[i]) {
            out = static_cast<Key>(i);
            return true;
        }
    }
    return false;
}

bool Input::directionDown(Key arrow) const {
    switch (arrow) {
        case Key::Left: return keyDown(Key::Left) || keyDown(Key::PadLeft);
        case Key::Right: return keyDown(Key::Right) || keyDown(Key::PadRight);
        case Key::Up: return keyDown(Key::Up) || keyDown(Key::PadUp);
        case Key::Down: return keyDown(Key::Down) || keyDown(Key::PadDown);
        default: return keyDown(arrow);
    }
}

double Input::axis(std::string_view name) const {
    double v = 0.0;
    if (name == "Horizontal") {
        v = (key(Key::Right) || key(Key::PadRight) ? 1.0 : 0.0) - (key(Key::Left) || key(Key::PadLeft) ? 1.0 : 0.0);
    } else if (name == "Vertical") {
        v = (key(Key::Up) || key(Key::PadUp) ? 1.0 : 0.0) - (key(Key::Down) || key(Key::PadDown) ? 1.0 : 0.0);
    } else if (name == "Fire1") {
        v = key(Key::Ctrl) ? 1.0 : 0.0;
    }
    // A name with no keys above still reads its device value. Right held plus a device value of
    // 0.5 gives 1.5, clamped to 1.
    auto it = deviceAxes_.find(std::string(name));
    if (it != deviceAxes_.end()) v += it->second;
    return std::clamp(v, -1.0, 1.0);
}

void Input::queuePointerDown(int pointerId, Object* target, Vec2 pos) {
    pointerQueue_.push_back({pointerId, ObjectRef(target), pos, true});
}

void Input::queuePointerUp(int pointerId, Object* over, Vec2 pos) {
    pointerQueue_.push_back({pointerId, ObjectRef(over), pos, false});
}

int Input::pointerOn(const Object* target) const {
    int best = -1;
    for (auto& [id, ref] : pressed_)
        if (ref.get() == target && (best < 0 || id < best)) best = id;
    return best;
}

void Input::beginFrame() {
    for (auto& s : state_) s.down = s.up = false;
    for (const auto& e : queued_) {
        auto& s = state_[idx(e.key)];
        if (e.down) {
            // A press and release queued for one frame leave down and up both true and held false,
            // so a quick tap still shows. Pressing a held key again raises nothing.
            if (!s.held) s.down = true;
            s.held = true;
        } else {
            if (s.held) s.up = true;
            s.held = false;
        }
    }
    queued_.clear();
}

void Input::dispatchPointers() {
    // Events queued by a handler land in the emptied member and wait for the next call.
    auto queue = std::move(pointerQueue_);
    pointerQueue_.clear();
    for (auto& q : queue) {
        if (q.down) {
            Object* t = q.target.get();
            pressed_[q.id] = ObjectRef(t);
            if (t && t->activeInHierarchy()) {
                PointerEvent e{q.id, q.pos, true};
                deliverDown(*t, e);
            }
        } else {
            auto it = pressed_.find(q.id);
            if (it == pressed_.end()) continue;  // a release with no press
            Object* pressedOn = it->second.get();
            // Erased before the handlers run, so inside onPointerUp pointerOn no longer counts
            // this pointer.
            pressed_.erase(it);
            if (pressedOn && pressedOn->activeInHierarchy()) {
                PointerEvent e{q.id, q.pos, q.target.get() == pressedOn};
                deliverUp(*pressedOn, e);
            }
        }
    }
}

}  // namespace eng
