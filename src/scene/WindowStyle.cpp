/*
 * Builds windows, buttons and small widgets as trees of scene objects. A Place from the helpers at
 * the top goes to element, which creates a child and applies the placement, and then picture or
 * label adds what is drawn. Several builders derive the sizes of their inner parts from the height
 * in the Place they are given. No state is kept here: parts are found again by name, so buttonText
 * and setPrice depend on the "Text" suffix that bigButton and priceTag give their children.
 */
#include "scene/WindowStyle.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/UiLayout.h"

#include <sstream>

namespace scene::style {

// Both anchors are the same point, so the size is the element's real size and does not change with
// the parent.
Place at(Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) { return {anchor, anchor, pivot, position, size}; }

Place centered(Vec2 size, Vec2 offset) { return at({0.5, 0.5}, {0.5, 0.5}, offset, size); }

// The anchors span the whole parent, so size is a difference from the parent's size, hence the
// negative sums. Unequal margins also shift the centre: margins of 28 left, right and bottom and
// 98 on top give position (0, -35) and size (-56, -126), which in a 760 x 540 panel leaves 704 x
// 414.
Place inset(double left, double right, double bottom, double top) {
    return {{0.0, 0.0}, {1.0, 1.0}, {0.5, 0.5}, {(left - right) / 2.0, (bottom - top) / 2.0}, {-(left + right), -(bottom + top)}};
}

// Stretched in x only: the width is the parent's less both sides, while the height is absolute.
// With the pivot on the top edge, a positive top moves the strip down.
Place topStrip(double height, double top, double sides) {
    return {{0.0, 1.0}, {1.0, 1.0}, {0.5, 1.0}, {0.0, -top}, {-2.0 * sides, height}};
}

// The row is centred as a whole, and x is the centre of one button. Two buttons of 300 with a gap
// of 24 total 624, so index 0 sits at -312 + 150 = -162 and index 1 at 162.
Place bottomRow(int index, int count, double width, double height, double bottom, double gap) {
    const double total = width * count + gap * (count - 1);
    const double x = -total / 2.0 + width / 2.0 + (width + gap) * index;
    return at({0.5, 0.0}, {0.5, 0.0}, {x, bottom}, {width, height});
}

// Reuses a transform the object already has, so it can be called again to move an element. It
// leaves an upright placement as it was.
eng::RectTransform& placeOn(eng::Object& o, const Place& p) {
    auto* rt = o.get<eng::RectTransform>();
    if (!rt) rt = &o.add<eng::RectTransform>();
    rt->anchorMin = p.anchorMin;
    rt->anchorMax = p.anchorMax;
    rt->pivot = p.pivot;
    rt->anchoredPosition = p.position;
    rt->sizeDelta = p.size;
    return *rt;
}

// An object without a transform gets this placement for both orientations. To have two different
// ones, call placeOn or element first.
void placeUpright(eng::Object& o, const Place& p) {
    auto* rt = o.get<eng::RectTransform>();
    if (!rt) rt = &placeOn(o, p);
    rt->upright = eng::RectTransform::Placement{p.anchorMin, p.anchorMax, p.pivot, p.position, p.size};
}

eng::Object& element(eng::Scene& s, const std::string& name, eng::Object& parent, const Place& p) {
    eng::Object& o = s.create(name, &parent);
    placeOn(o, p);
    return o;
}

// An Image already on the object is restyled, not doubled. Only the sprite, colour and radius are
// set; fill settings such as those from statBar stay.
eng::Image& picture(eng::Object& o, const std::string& sprite, eng::Color c, double radius) {
    auto* img = o.get<eng::Image>();
    if (!img) img = &o.add<eng::Image>();
    img->sprite = sprite;
    img->color = c;
    img->cornerRadius = radius;
    return *img;
}

eng::Text& label(eng::Object& o, const std::string& text, double fontSize, eng::Color c, eng::TextAnchor align, bool bold) {
    auto* t = o.get<eng::Text>();
    if (!t) t = &o.add<eng::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = c;
    t->alignment = align;
    t->bold = bold;
    return *t;
}

eng::Text& textElement(eng::Scene& s, const std::string& name, eng::Object& parent, const Place& p,
                       const std::string& text, double fontSize, eng::Color c, eng::TextAnchor align, bool bold) {
    return label(element(s, name, parent, p), text, fontSize, c, align, bold);
}

eng::Image& iconElement(eng::Scene& s, const std::string& name, eng::Object& parent, const Place& p,
                        const std::string& icon, eng::Color c) {
    return picture(element(s, name, parent, p), icon, c);
}

namespace {

// The root has no parent and stretches over the full area. Its layer becomes the canvas's sort
// order, which decides what covers what between windows.
eng::Object& canvasRoot(eng::Scene& s, const std::string& name, int layer) {
    eng::Object& root = s.create(name);
    placeOn(root, inset(0, 0, 0, 0));
    auto& canvas = root.add<eng::Canvas>();
    canvas.referenceResolution = {1280.0, 720.0};
    canvas.matchWidthOrHeight = 0.5;
    canvas.minimumWidth = kMinimumWidth;
    canvas.sortOrder = layer;
    return root;
}

}  // namespace

WindowParts window(eng::Scene& s, const std::string& name, const std::string& title, Vec2 size, const WindowOptions& o) {
    WindowParts w;
    w.root = &canvasRoot(s, name, o.layer);
    // Made before the shadow and the panel so that it lies behind them. Its PointerTarget is what
    // catches the presses that miss the panel.
    if (o.backdrop) {
        eng::Object& back = element(s, name + "Backdrop", *w.root, inset(0, 0, 0, 0));
        picture(back, "", colors::kBackdrop);
        back.add<eng::PointerTarget>();
    }
    // A soft shadow under the panel lifts it off the run.
    eng::Object& shadow = element(s, name + "Shadow", *w.root, centered({size.x + 16.0, size.y + 16.0}, {0.0, -8.0}));
    // The shadow is 16 larger than the panel and 8 lower, so it shows 8 at either side and 16
    // below, with the top edges level. The radius grows by the same 8 to follow the panel's
    // corners.
    picture(shadow, "", eng::Color{0.0f, 0.0f, 0.0f, 0.35f}, kRadius + 8.0);
    w.panel = &element(s, name + "Panel", *w.root, centered(size));
    picture(*w.panel, "", colors::kPanel, kRadius);
    w.panel->add<eng::PointerTarget>();  // a press on the panel's face is not a press on the run
    // Both dimensions must be positive, or the upright size is ignored. The shadow and the panel
    // have to change together, otherwise the shadow would keep its landscape shape behind an
    // upright panel.
    if (o.uprightSize.x > 0.0 && o.uprightSize.y > 0.0) {
        placeUpright(shadow, centered({o.uprightSize.x + 16.0, o.uprightSize.y + 16.0}, {0.0, -8.0}));
        placeUpright(*w.panel, centered(o.uprightSize));
    }
    // Top margin of the body: 28 without a title, or 84 + 14 = 98 below a title bar.
    double top = kPad;
    if (!title.empty()) {
        eng::Object& bar = element(s, name + "TitleBar", *w.panel, topStrip(kTitleH));
        picture(bar, "", colors::kTitleBar, kRadius);
        // The bar's lower corners are square: a strip over them hides the rounding.
        eng::Object& foot = element(s, name + "TitleFoot", bar, {{0.0, 0.0}, {1.0, 0.0}, {0.5, 0.0}, {0.0, 0.0}, {0.0, kRadius}});
        picture(foot, "", colors::kTitleBar);
        // The side margins of 88 + 28 = 116 keep the title clear of a closeButton in the corner,
        // and being equal they keep it centred.
        w.title = &textElement(s, name + "Title", bar, inset(kIconButton + kPad, kIconButton + kPad, 0, 0), title, 44.0,
                               colors::kText, eng::TextAnchor::MiddleCenter, true);
        top = kTitleH + kPad * 0.5;
    }
    w.body = &element(s, name + "Body", *w.panel, inset(kPad, kPad, kPad, top));
    return w;
}

// Here the body is the root itself, and panel and title stay null, so callers must not dereference
// them.
WindowParts screen(eng::Scene& s, const std::string& name, int layer, eng::Color background) {
    WindowParts w;
    w.root = &canvasRoot(s, name, layer);
    eng::Object& back = element(s, name + "Background", *w.root, inset(0, 0, 0, 0));
    picture(back, "", background);
    back.add<eng::PointerTarget>();
    w.body = w.root;
    return w;
}

eng::Button& bigButton(eng::Scene& s, eng::Object& parent, const std::string& name, const Place& p,
                       const std::string& icon, const std::string& text, eng::Color fill) {
    eng::Object& b = element(s, name, parent, p);
    picture(b, "", fill, kButtonRadius);
    auto& button = b.add<eng::Button>();
    // A darker lip along the bottom gives the button depth.
    eng::Object& lip = element(s, name + "Lip", b, {{0.0, 0.0}, {1.0, 0.0}, {0.5, 1.0}, {0.0, 6.0}, {0.0, 10.0}});
    // The lip hangs from its top edge, 6 above the button's bottom, and is 10 tall, so 4 of it
    // shows below the button. Its colour is the fill at 60% brightness with the same alpha.
    picture(lip, "", eng::Color{fill.r * 0.6f, fill.g * 0.6f, fill.b * 0.6f, fill.a}, 6.0);
    // A Place that stretches vertically has a zero or negative size.y, which is no height to scale
    // from, so the standard height stands in.
    const double h = p.size.y > 0.0 ? p.size.y : kBigButtonH;
    const double iconSize = h * 0.56;
    const bool hasIcon = !icon.empty(), hasText = !text.empty();
    if (hasIcon) {
        const Place ip = hasText ? at({0.0, 0.5}, {0.0, 0.5}, {h * 0.26, 0.0}, {iconSize, iconSize})
                                 : centered({iconSize, iconSize});
        iconElement(s, name + "Icon", b, ip, icon);
    }
    if (hasText) {
        // On a wide button the label keeps to the middle, clear of the icon
        // on either side; on a narrow one it takes all the room after it.
        const double side = hasIcon ? h * 0.26 + iconSize + 8.0 : 16.0;
        // At the default 300 x 104 the limit is 312, so the button counts as narrow: the label
        // starts at 27.04 + 58.24 + 8 = 93.28 and ends 16 from the right edge.
        const bool wide = p.size.x >= 3.0 * h;
        textElement(s, name + "Text", b, inset(side, wide ? side : 16.0, 0.0, 0.0), text, h * 0.38, colors::kText,
                    eng::TextAnchor::MiddleCenter, true);
    }
    return button;
}

// The margins are 24% of the given size, so the icon fills the middle 52%. This needs a Place of
// fixed size, not a stretched one.
eng::Button& iconButton(eng::Scene& s, eng::Object& parent, const std::string& name, const Place& p,
                        const std::string& icon, eng::Color fill) {
    eng::Object& b = element(s, name, parent, p);
    picture(b, "circle", fill);
    auto& button = b.add<eng::Button>();
    iconElement(s, name + "Icon", b, inset(p.size.x * 0.24, p.size.x * 0.24, p.size.y * 0.24, p.size.y * 0.24), icon);
    return button;
}

// The same margin from the top and the right centres the button in the height of the title bar: 88
// * 0.84 = 73.92, and (84 - 73.92) / 2 = 5.04.
eng::Button& closeButton(eng::Scene& s, eng::Object& panel, const std::string& name) {
    constexpr double kSize = kIconButton * 0.84;
    const double edge = (kTitleH - kSize) / 2.0;
    return iconButton(s, panel, name, at({1.0, 1.0}, {1.0, 1.0}, {-edge, -edge}, {kSize, kSize}), "close", colors::kDanger);
}

// Looks the label up by the button's current name, so renaming the button breaks the link. A
// button built with an empty text has no such child and gives nullptr.
eng::Text* buttonText(eng::Object& button) {
    eng::Object* t = button.findChild(button.name() + "Text");
    return t ? t->get<eng::Text>() : nullptr;
}

// Everything scales with the height h, and a corner radius of h / 2 makes the ends round. At h =
// 50 the coin covers 6 to 44 and the text area starts at 47.5.
eng::Object& priceTag(eng::Scene& s, eng::Object& parent, const std::string& name, const Place& p, int price) {
    eng::Object& tag = element(s, name, parent, p);
    picture(tag, "", colors::kPanelInset, p.size.y / 2.0);
    const double h = p.size.y;
    iconElement(s, name + "Coin", tag, at({0.0, 0.5}, {0.0, 0.5}, {h * 0.12, 0.0}, {h * 0.76, h * 0.76}), "coin",
                eng::Color{});
    textElement(s, name + "Text", tag, inset(h * 0.95, h * 0.35, 0.0, 0.0), std::to_string(price), h * 0.56,
                colors::kGold, eng::TextAnchor::MiddleCenter, true);
    return tag;
}

// Does nothing if the tag has no child with the expected name or that child has no Text.
void setPrice(eng::Object& tag, int price) {
    if (eng::Object* t = tag.findChild(tag.name() + "Text"))
        if (auto* text = t->get<eng::Text>()) text->text = std::to_string(price);
}

// Uses the corner radius of bigButton, so it matches the outline of one it covers. The overlay is
// not hidden here; that is left to the caller.
eng::Object& lockOverlay(eng::Scene& s, eng::Object& parent, const std::string& name) {
    eng::Object& o = element(s, name, parent, inset(0, 0, 0, 0));
    picture(o, "", colors::kLocked, kButtonRadius);
    eng::Object& badge = element(s, name + "Badge", o, centered({80.0, 80.0}));
    picture(badge, "circle", eng::Color{0.0f, 0.0f, 0.0f, 0.55f});
    iconElement(s, name + "Icon", badge, inset(16, 16, 16, 16), "lock");
    return o;
}

// Laid out from the row's height h, which must be a fixed size. At h = 40 the caption covers 48 to
// 176 and the frame starts at 184, or at 56 without a caption. The frame is 20 tall and the fill
// inside it 12. The bar starts empty until the caller sets an amount.
eng::Image& statBar(eng::Scene& s, eng::Object& parent, const std::string& name, const Place& p,
                    const std::string& icon, const std::string& caption, eng::Color fill) {
    eng::Object& row = element(s, name, parent, p);
    const double h = p.size.y;
    iconElement(s, name + "Icon", row, at({0.0, 0.5}, {0.0, 0.5}, {0.0, 0.0}, {h, h}), icon, fill);
    const double textW = caption.empty() ? 0.0 : h * 3.2;
    if (!caption.empty())
        textElement(s, name + "Caption", row, {{0.0, 0.0}, {0.0, 1.0}, {0.0, 0.5}, {h * 1.2, 0.0}, {textW, 0.0}}, caption,
                    h * 0.5, colors::kTextDim, eng::TextAnchor::MiddleLeft, true);
    eng::Object& frame = element(s, name + "Frame", row, inset(h * 1.2 + textW + 8.0, 0.0, h * 0.25, h * 0.25));
    picture(frame, "", colors::kBarBack, h * 0.25);
    eng::Object& bar = element(s, name + "Fill", frame, inset(4, 4, 4, 4));
    auto& img = picture(bar, "", fill, h * 0.2);
    img.fillMethod = eng::Image::Fill::Horizontal;
    img.setFillAmount(0.0);
    return img;
}

eng::Text& coinAmount(eng::Scene& s, eng::Object& parent, const std::string& name, const Place& p,
                      const std::string& text, double fontSize) {
    eng::Object& row = element(s, name, parent, p);
    const double h = p.size.y;
    iconElement(s, name + "Coin", row, at({0.0, 0.5}, {0.0, 0.5}, {0.0, 0.0}, {h * 0.9, h * 0.9}), "coin", eng::Color{});
    return textElement(s, name + "Text", row, inset(h, 0.0, 0.0, 0.0), text, fontSize, colors::kGold,
                       eng::TextAnchor::MiddleLeft, true);
}

eng::Object* findAny(eng::Scene& s, const std::string& name) {
    eng::Object* found = nullptr;
    s.forEachObject([&](eng::Object& o) {
        // The walk goes on after a match, so the test on found keeps the first one. Destroyed
        // objects and templates are passed over, even when their name fits.
        if (!found && !o.isDestroyed() && !o.isTemplate() && o.name() == name) found = &o;
    });
    return found;
}

// The 10 x 10 size has no visible effect, as the object is hidden; only its text is meant to be
// read.
eng::Text& hiddenWord(eng::Scene& s, eng::Object& parent, const std::string& name, const std::string& words,
                      const std::string& key) {
    eng::Object& o = element(s, name, parent, centered({10.0, 10.0}));
    auto& t = o.add<eng::Text>();
    t.text = words;
    t.localizationKey = key;
    o.hide();
    return t;
}

eng::Object* findPath(eng::Scene& s, const std::string& path) {
    std::istringstream in(path);
    std::string part;
    eng::Object* at = nullptr;
    while (std::getline(in, part, '/')) {
        // An empty part, from a leading or doubled slash, fails the whole path. A single trailing
        // slash is accepted because getline yields no part after it, and an empty path skips the
        // loop and returns nullptr.
        if (part.empty()) return nullptr;
        if (at) at = at->findDescendant(part);
        else if (!(at = s.find(part))) at = findAny(s, part);
        if (!at) return nullptr;
    }
    return at;
}

}  // namespace scene::style
