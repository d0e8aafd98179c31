#pragma once
// Keyboard and gamepad focus between the buttons of the top-most window.
//
// A window marks its root with a FocusScope. Each frame the UiFocusControl
// finds the shown scope drawn last (by its canvas's sort order, then scene
// order) and, when that scope navigates:
//   arrows / d-pad   move the focus to the nearest interactable button in
//                    that direction (the first press on a window only
//                    shows where the focus is)
//   Enter / A        presses the focused button (the scope's first button
//                    when nothing is focused yet)
// Escape / B presses the top scope's back button, navigating or not: a
// window's close button, or on the run's screen the menu button. A scope
// that does not navigate (the run's screen) leaves the arrows alone, so
// they keep steering.
//
// The focused button carries Button::hasFocus, which the renderer draws as
// a ring. Frames without one of these keys cost nothing; on a key only the
// top scope's shown subtree is looked at.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ui.h"
#include "platform/core/UiLayout.h"

#include <memory>
#include <vector>

namespace eng {

class FocusScope : public Behaviour<FocusScope> {
public:
    bool navigate = true;     // arrows move a focus between its buttons
    Button* back = nullptr;   // what Escape / B presses; none: Escape is not taken
    Button* first = nullptr;  // focused first; none: the first button in scene order

    void remapRefs(const RefRemap& r) override {
        r(back);
        r(first);
    }
};

class UiFocusControl : public Component {
public:
    UiFocusControl() = default;
    UiFocusControl(const UiFocusControl&) : Component() {}
    std::unique_ptr<Component> clone() const override { return std::make_unique<UiFocusControl>(*this); }

    // The screen the focus measures directions on (the window's drawable size).
    void setScreen(int widthPx, int heightPx);

    // The shown scope drawn last, or nullptr.
    FocusScope* top() const;
    Button* focused() const;
    bool focusShown() const { return shown_; }
    // Whether an Escape now would be taken (the top scope has a back button).
    bool takesEscape() const;
    // The buttons the focus can reach in the top scope, in scene order.
    std::vector<Button*> reachable() const;

    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    void setFocus(Button* b);
    void move(Vec2 dir);
    static void collect(Object& o, std::vector<Button*>& out);

    std::unique_ptr<UiLayout> layout_;
    int width_ = 1280, height_ = 720;
    ObjectRef focused_;
    ObjectRef scope_;
    bool shown_ = false;
    bool arrived_ = false;  // the top window changed since the last key
};

}  // namespace eng
