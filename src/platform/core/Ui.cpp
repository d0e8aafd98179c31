/*
 * Holds the state changes behind the text, button, slider and dropdown controls. A button turns a
 * press and a release over it into one click, while sliders and dropdowns clamp a new value first
 * and then notify handlers only if the stored value differs. Text is rebuilt by filling numbered
 * places in a pattern.
 */
#include "platform/core/Ui.h"

#include "platform/core/Input.h"

#include <algorithm>

namespace eng {

std::string formatText(const std::string& pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size() + 8);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            const std::size_t close = pattern.find('}', i + 1);
            // At least one and at most two characters may stand between the braces: "{12}" has
            // close - i = 3 and passes, while "{}" and "{123}" are copied as written.
            if (close != std::string::npos && close > i + 1 && close - i <= 3) {
                std::size_t n = 0;
                bool digits = true;
                for (std::size_t j = i + 1; j < close; ++j) {
                    if (pattern[j] < '0' || pattern[j] > '9') digits = false;
                    else n = n * 10 + static_cast<std::size_t>(pattern[j] - '0');
                }
                if (digits && n < args.size()) {
                    out += args[n];
                    // The loop's own increment then steps past the brace. Inserted values are
                    // never scanned again, so an argument containing "{0}" stays literal.
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

void Text::setArgs(std::vector<std::string> values, const char* fallback) {
    args = std::move(values);
    std::string s = formatText(pattern.empty() ? std::string(fallback ? fallback : "") : pattern, args);
    if (s != text) text = std::move(s);
}

void Button::click() {
    if (!interactable || !isActiveAndEnabled()) return;
    onClick.invoke();
}

void Button::onPointerDown(const PointerEvent&) {
    if (interactable) pressed_ = true;
}

void Button::onPointerUp(const PointerEvent& e) {
    // The press ends on any release, but only one over the target clicks.
    const bool wasPressed = pressed_;
    pressed_ = false;
    if (wasPressed && e.overTarget) click();
}

// std::clamp needs its low bound first, so swapped limits are put in order.
double Slider::clampValue(double v) const { return std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue)); }

void Slider::setValue(double v) {
    v = clampValue(v);
    if (v == value_) return;
    value_ = v;
    onValueChanged.invoke(v);
}

void Slider::setValueWithoutNotify(double v) { value_ = clampValue(v); }

int Dropdown::clampIndex(int v) const {
    // Without options the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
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
