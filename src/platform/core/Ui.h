#pragma once
// User-interface controls as plain state. The UI layer draws them and turns
// pointer presses into the calls below; game code only reads and writes state.

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace eng {

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    bool operator==(const Color&) const = default;
};

// Where an element sits on screen: anchors are fractions of the parent's
// rectangle (0,0 bottom left .. 1,1 top right), the pivot a fraction of the
// element's own size; sizes and positions in reference pixels.
class RectTransform : public Behaviour<RectTransform> {
public:
    Vec2 anchorMin{0.5, 0.5};
    Vec2 anchorMax{0.5, 0.5};
    Vec2 pivot{0.5, 0.5};
    Vec2 anchoredPosition{0.0, 0.0};
    Vec2 sizeDelta{100.0, 100.0};  // the element size when both anchors coincide
    void setSize(double w, double h) { sizeDelta = {w, h}; }

    // Where the element sits while the screen is taller than wide (a phone
    // held upright); unset: the placement above holds for every screen.
    struct Placement {
        Vec2 anchorMin{0.5, 0.5}, anchorMax{0.5, 0.5}, pivot{0.5, 0.5}, anchoredPosition{0.0, 0.0}, sizeDelta{100.0, 100.0};
    };
    std::optional<Placement> upright;
};

// The root of a screen-space interface.
class Canvas : public Behaviour<Canvas> {
public:
    Vec2 referenceResolution{1280.0, 720.0};
    double matchWidthOrHeight = 0.5;  // 0: scale by width, 1: by height
    // The fewest reference pixels the screen is wide: on a tall narrow screen
    // the scale shrinks so that a row laid out for this width still fits
    // (0: no such floor).
    double minimumWidth = 0.0;
    int sortOrder = 0;
};

enum class ReadingDirection { Auto, LeftToRight, RightToLeft };

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Behaviour<Text> {
public:
    std::string text;
    double fontSize = 32.0;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    std::string localizationKey;  // set: the localisation service fills `text`
    // Too long for its box: wrap when two lines fit, else smaller letters,
    // rather than spilling over the box or being cut. Off: drawn at its size.
    bool shrinkToFit = true;
    // The direction of the text's paragraph. Auto: its first strong letter
    // decides; the localisation service sets the direction of the language
    // it fills the text in, so a right-to-left line starting with a number
    // still reads from the right.
    ReadingDirection direction = ReadingDirection::Auto;

    // Texts built around numbers: `pattern` holds places "{0}", "{1}", ...
    // (a sheet's text puts them where its language wants the values) and
    // `args` the values; the service refills `text` from both whenever the
    // language changes. The scene writes the English pattern; code that
    // knows the values calls setArgs. `fallback` stands in for a pattern
    // nobody set (a text built by hand).
    std::string pattern;
    std::vector<std::string> args;
    void setArgs(std::vector<std::string> values, const char* fallback = "{0}");
};

// `pattern` with "{n}" replaced by args[n]; places with no value stay as written.
std::string formatText(const std::string& pattern, const std::vector<std::string>& args);

class Image : public Behaviour<Image> {
public:
    enum class Fill { None, Horizontal, Vertical, Radial360 };
    std::string sprite;  // name of a picture or icon; empty: a plain rectangle
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Fill fillMethod = Fill::None;
    double cornerRadius = 0.0;

    double fillAmount() const { return fill_; }
    // Values outside 0..1 store the nearest end.
    void setFillAmount(double f) { fill_ = f < 0.0 ? 0.0 : (f > 1.0 ? 1.0 : f); }

private:
    double fill_ = 1.0;
};

class Button : public Behaviour<Button> {
public:
    bool interactable = true;
    bool hasFocus = false;  // the keyboard or gamepad focus is on it (UiFocus sets it)
    Event<> onClick;
    bool pressed() const { return pressed_; }
    // A press and release on the button; does nothing when not interactable.
    void click();

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

class Slider : public Behaviour<Slider> {
public:
    double minValue = 0.0;
    double maxValue = 1.0;
    bool interactable = true;
    Event<double> onValueChanged;
    double value() const { return value_; }
    void setValue(double v);                 // calls the handlers when it changes
    void setValueWithoutNotify(double v);

private:
    double clampValue(double v) const;
    double value_ = 0.0;
};

class Dropdown : public Behaviour<Dropdown> {
public:
    std::vector<std::string> options;
    bool interactable = true;
    Event<int> onValueChanged;
    int value() const { return value_; }
    void setValue(int v);                 // calls the handlers when it changes
    void setValueWithoutNotify(int v);
    void clearOptions() { options.clear(); }
    void addOptions(const std::vector<std::string>& more) { options.insert(options.end(), more.begin(), more.end()); }
    // The open list and its scroll position (the UI layer keeps them).
    bool expanded = false;
    double scroll = 0.0;

private:
    int clampIndex(int v) const;
    int value_ = 0;
};

}  // namespace eng
