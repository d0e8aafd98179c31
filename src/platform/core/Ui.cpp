/*
 * Turns pointer presses into button clicks and keeps slider and dropdown values in range. The
 * notifying setters clamp and store before they call the handlers, which therefore read the new
 * value.
 */
#include "platform/core/Ui.h"

#include "platform/core/Input.h"

#include <algorithm>

namespace eng {

void Button::click() {
    if (!interactable || !isActiveAndEnabled()) return;
    onClick.invoke();
}

void Button::onPointerDown(const PointerEvent&) {
    if (interactable) pressed_ = true;
}

void Button::onPointerUp(const PointerEvent& e) {
    const bool wasPressed = pressed_;
    // Cleared before click(), so the handlers no longer see the button as pressed.
    pressed_ = false;
    if (wasPressed && e.overTarget) click();
}

// std::clamp needs its low bound first; with minValue 10 and maxValue 0, 12 still becomes 10.
double Slider::clampValue(double v) const { return std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue)); }

void Slider::setValue(double v) {
    v = clampValue(v);
    if (v == value_) return;
    value_ = v;
    onValueChanged.invoke(v);
}

void Slider::setValueWithoutNotify(double v) { value_ = clampValue(v); }

int Dropdown::clampIndex(int v) const {
    if (options.empty()) return 0;
    return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::setValue(int v) {
    v = clampIndex(v);
    if (v == value_) return;
    value_ = v;
    onValueChanged.invoke(v);
}

void Dropdown::setValueWithoutNotify(int v) { value_ = clampIndex(v); }

}  // namespace eng
