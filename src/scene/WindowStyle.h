#pragma once
// The one look every window of the game shares: a dimmed backdrop that keeps
// presses off the run behind it, a rounded panel with a title, big
// thumb-sized buttons with an icon and a label, small round icon buttons,
// price tags, lock overlays and stat bars.
//
// Every window is a root object with its own canvas, so it is shown and
// hidden as one object, drawn over the run's HUD by its layer, and laid out
// for 1280 x 720 reference pixels that scale with the screen. A window that
// needs another arrangement on a phone held upright gives its parts a second
// placement (placeUpright); the interface switches to it while the screen is
// taller than wide.
//
//   auto w = style::window(s, "WindowCrash", "CRASHED", {760, 540});
//   style::bigButton(s, *w.panel, "ButtonOk", style::bottomRow(0, 2), "check", "OK");
//
// Button objects are named after the operation they call (scripts and the
// autopilot reach them by that name); the builders here never wire onClick.

#include "platform/core/Math.h"
#include "platform/core/Ui.h"

#include <string>

namespace eng {
class Button;
class Object;
class Scene;
}  // namespace eng

namespace scene::style {

using eng::Vec2;

// ---- Layers: canvases' sort orders, back to front. ----
constexpr int kLayerHud = 0;       // the run's own screen
constexpr int kLayerScreen = 10;   // full-screen windows: lobby, start screen
constexpr int kLayerWindow = 20;   // panels over the run: garage, crash window
constexpr int kLayerPopup = 30;    // over a window: reward, no money, rating, share
constexpr int kLayerOverlay = 40;  // covers everything: the video overlay
constexpr int kLayerLoading = 50;  // the start-up loading screen

// ---- Sizes in reference pixels (1280 x 720). ----
constexpr double kBigButtonH = 104.0;    // a thumb and some: never smaller on a phone
constexpr double kBigButtonW = 300.0;
constexpr double kIconButton = 88.0;
constexpr double kTitleH = 84.0;
constexpr double kPad = 28.0;            // inside a panel
constexpr double kRadius = 28.0;         // panel corners
constexpr double kButtonRadius = 26.0;
// The fewest reference pixels a window's canvas is wide: a 720-wide upright
// phone shrinks a landscape panel (up to 800 wide) until it fits rather than
// cutting it.
constexpr double kMinimumWidth = 860.0;

// ---- Palette. ----
namespace colors {
inline const eng::Color kBackdrop{0.02f, 0.03f, 0.06f, 0.62f};
inline const eng::Color kScreen{0.07f, 0.10f, 0.17f, 1.0f};      // opaque full-screen background
inline const eng::Color kPanel{0.10f, 0.13f, 0.21f, 0.97f};
inline const eng::Color kPanelInset{0.05f, 0.07f, 0.12f, 0.85f}; // wells inside a panel
inline const eng::Color kTitleBar{0.16f, 0.21f, 0.33f, 1.0f};
inline const eng::Color kText{1.0f, 1.0f, 1.0f, 1.0f};
inline const eng::Color kTextDim{0.70f, 0.76f, 0.86f, 1.0f};
inline const eng::Color kGold{1.0f, 0.80f, 0.22f, 1.0f};
inline const eng::Color kPrimary{0.22f, 0.74f, 0.36f, 1.0f};     // the action a player came for
inline const eng::Color kSecondary{0.20f, 0.50f, 0.92f, 1.0f};
inline const eng::Color kWarning{0.96f, 0.60f, 0.14f, 1.0f};     // watch a video, spend coins
inline const eng::Color kDanger{0.86f, 0.25f, 0.24f, 1.0f};
inline const eng::Color kNeutral{0.26f, 0.30f, 0.40f, 1.0f};     // later, close, back
inline const eng::Color kLocked{0.0f, 0.0f, 0.0f, 0.55f};
inline const eng::Color kBarBack{0.0f, 0.0f, 0.0f, 0.45f};
}  // namespace colors

// ---- Placement. ----
struct Place {
    Vec2 anchorMin{0.5, 0.5}, anchorMax{0.5, 0.5}, pivot{0.5, 0.5}, position{0.0, 0.0}, size{100.0, 100.0};
};
// A fixed-size element anchored at one point of its parent.
Place at(Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size);
// A fixed-size element at the centre of its parent, moved by `offset`.
Place centered(Vec2 size, Vec2 offset = {0.0, 0.0});
// An element that stretches with its parent, inset by margins.
Place inset(double left, double right, double bottom, double top);
// A strip across the top of the parent, `height` tall, `top` below its edge.
Place topStrip(double height, double top = 0.0, double sides = 0.0);
// Button `index` of `count` side by side along the bottom of a panel.
Place bottomRow(int index, int count, double width = kBigButtonW, double height = kBigButtonH,
                double bottom = kPad, double gap = 24.0);

eng::RectTransform& placeOn(eng::Object& o, const Place& p);
// The placement used while the screen is taller than wide.
void placeUpright(eng::Object& o, const Place& p);
eng::Object& element(eng::Scene& s, const std::string& name, eng::Object& parent, const Place& p);

// ---- Pieces. ----
eng::Image& picture(eng::Object& o, const std::string& sprite, eng::Color c, double radius = 0.0);
eng::Text& label(eng::Object& o, const std::string& text, double fontSize, eng::Color c = colors::kText,
                 eng::TextAnchor align = eng::TextAnchor::MiddleCenter, bool bold = false);
// A child element holding only a text.
eng::Text& textElement(eng::Scene& s, const std::string& name, eng::Object& parent, const Place& p,
                       const std::string& text, double fontSize, eng::Color c = colors::kText,
                       eng::TextAnchor align = eng::TextAnchor::MiddleCenter, bool bold = false);
// A child element holding only an icon (see UiIcons.h for the names).
eng::Image& iconElement(eng::Scene& s, const std::string& name, eng::Object& parent, const Place& p,
                        const std::string& icon, eng::Color c = colors::kText);

// ---- Windows. ----
struct WindowParts {
    eng::Object* root = nullptr;   // named after the window; show/hide this
    eng::Object* panel = nullptr;  // the rounded panel (nullptr for a full screen)
    eng::Text* title = nullptr;    // nullptr without a title
    eng::Object* body = nullptr;   // the panel's area under the title, inset by kPad
};
struct WindowOptions {
    int layer = kLayerWindow;
    bool backdrop = true;          // dim the run behind and swallow presses that miss the panel
    Vec2 uprightSize{0.0, 0.0};    // the panel on an upright phone; zero: the same size
};
// A root object `name` with its own canvas, a backdrop and a centred panel
// of `size` with `title` on a bar across its top (no bar for an empty title).
WindowParts window(eng::Scene& s, const std::string& name, const std::string& title, Vec2 size,
                   const WindowOptions& options = {});
// A root object `name` with its own canvas, filling the screen with `background`.
WindowParts screen(eng::Scene& s, const std::string& name, int layer, eng::Color background = colors::kScreen);

// ---- Buttons: the object carries the Button, named after its operation. ----
// A big rounded button with an icon on the left and a label (either may be empty).
eng::Button& bigButton(eng::Scene& s, eng::Object& parent, const std::string& name, const Place& p,
                       const std::string& icon, const std::string& text, eng::Color fill = colors::kPrimary);
// A round button holding one icon.
eng::Button& iconButton(eng::Scene& s, eng::Object& parent, const std::string& name, const Place& p,
                        const std::string& icon, eng::Color fill = colors::kNeutral);
// The round close button in a panel's top right corner.
eng::Button& closeButton(eng::Scene& s, eng::Object& panel, const std::string& name = "ButtonClose");
// The label text of a big button (to change it later), or nullptr.
eng::Text* buttonText(eng::Object& button);

// ---- Offers and progress. ----
// A coin icon and an amount on a dark pill; the amount's Text is a child
// named `name` + "Text".
eng::Object& priceTag(eng::Scene& s, eng::Object& parent, const std::string& name, const Place& p, int price);
void setPrice(eng::Object& tag, int price);
// Darkens its parent and shows a lock in the middle; hidden while unlocked.
eng::Object& lockOverlay(eng::Scene& s, eng::Object& parent, const std::string& name);
// An icon, a caption and a bar; returns the bar's fill (setFillAmount 0..1).
eng::Image& statBar(eng::Scene& s, eng::Object& parent, const std::string& name, const Place& p,
                    const std::string& icon, const std::string& caption, eng::Color fill);
// A coin and an amount ("+7"): the amount's Text is a child named `name` + "Text".
eng::Text& coinAmount(eng::Scene& s, eng::Object& parent, const std::string& name, const Place& p,
                      const std::string& text, double fontSize = 48.0);

// A hidden text that the localisation service keeps in the current language,
// for words code puts into other texts ("On", "OPEN", ...).
eng::Text& hiddenWord(eng::Scene& s, eng::Object& parent, const std::string& name, const std::string& words,
                      const std::string& key);

// Any object by name, shown or hidden (the scene's find sees only shown ones).
eng::Object* findAny(eng::Scene& s, const std::string& name);
// A descendant by a path of names, "WindowCrash/ButtonOk": the first part
// names an object (a shown one first, else a hidden one), each further part
// a descendant of the one before. Nullptr when a part is missing.
eng::Object* findPath(eng::Scene& s, const std::string& path);

}  // namespace scene::style
