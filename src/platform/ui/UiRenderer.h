#pragma once
// Draws the laid-out interface with OpenGL (only what OpenGL ES 3.0 and
// WebGL2 also have): textured quads in batches, rounded corners and fills
// worked out in the fragment shader, texts as cached textures.
//
// Looks: a Button's pictures darken while pressed and fade while it is not
// interactable, and a ring marks the one the keyboard focus is on
// (UiFocus.h); a PointerTarget's pictures brighten while a pointer holds
// it; a Text floating over the game (no picture behind it) gets a soft
// shadow so it reads on a bright sky; text too wide for its element wraps
// when the element has room for two lines and shrinks to fit otherwise
// (unless the Text asks to be drawn at its size: shrinkToFit off).
//
// The GL context must be current for every call, the destructor included.

#include "platform/ui/TextRaster.h"
#include "platform/core/UiLayout.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace eng {

class Input;
class Log;

// How a text is drawn in its box: the letter size in pixels, the wrap width
// (0: one line) and the size of the result. Too wide: wrap if the box has
// room for two lines, else smaller letters, until it fits (a single line may
// stand a little taller than its box: scripts with tall marks do).
// `measure(px, wrap)` gives the drawn size, or false when nothing draws.
struct TextFit {
    int px = 0, wrap = 0, width = 0, height = 0;
    bool drawn = false;
};
TextFit fitText(const Text& t, const UiRect& box, double scale, int lineHeight(int px, bool bold, void* ctx),
                bool measure(int px, int wrap, int& w, int& h, void* ctx), void* ctx);
// fitText with the letters of `raster`.
TextFit fitText(TextRaster& raster, const Text& t, const UiRect& box, double scale);
// Whether a fitted text stays inside its box.
bool fitsBox(const TextFit& f, const UiRect& box);
// A line whose reading starts on the right: its "left" alignment is the right.
TextAnchor readingAlignment(TextRaster& raster, const Text& t);
// The direction a text's paragraph is laid out in (Auto: its first strong letter's).
TextDirection paragraphDirection(const Text& t);

class UiRenderer {
public:
    UiRenderer(Log& log, TextRaster& text);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool ready() const { return program_ != 0; }

    // Draws `elements` (back to front) over what the frame holds. `input`
    // (may be null) shows which pointer targets are held. Nothing under a
    // cover (below) is drawn.
    void draw(const std::vector<UiElement>& elements, int widthPx, int heightPx, const Input* input);
    // The index of the topmost element that hides the whole screen under it:
    // a plain picture, fully opaque and square-cornered, over all of it (the
    // loading screen). 0 when none does: then everything shows.
    static std::size_t coverIndex(const std::vector<UiElement>& elements, int widthPx, int heightPx, const Input* input);
    // An open drop-down list, drawn over everything else.
    struct OpenList {
        const Dropdown* dropdown = nullptr;
        UiRect box;       // the list's panel
        double itemH = 0.0;
        double scroll = 0.0;  // pixels scrolled from the first item
        double scale = 1.0;
    };
    void drawOpenList(const OpenList& list, int widthPx, int heightPx);

    std::size_t cachedTexts() const { return texts_.size(); }

    // Images whose sprite is `sprite` show this GL texture (its first row at
    // the bottom, as a framebuffer leaves it) in place of an icon.
    void setExternalTexture(const std::string& sprite, unsigned texture) { external_[sprite] = texture; }

private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
        float lx, ly, hw, hh;  // position in the element (from its centre) and its half size, px
        float radius, mode, radial;
    };
    struct Tex {
        unsigned id = 0;
        int w = 0, h = 0;
        std::uint64_t used = 0;
    };
    void quad(const UiRect& r, const UiRect& full, float u0, float v0, float u1, float v1, const Color& c, float radius,
              float mode, float radial, unsigned tex);
    void flush();
    // A texture of `pixels` (bytes), filtered smoothly and clamped at its edges.
    static Tex smoothTexture(int internalFormat, int w, int h, unsigned format, const void* pixels);
    const Tex* textTexture(const std::string& s, int px, bool bold, int wrapWidth, TextDirection direction);
    const Tex* iconTexture(const std::string& name, double sizePx);
    void drawText(const Text& t, const UiRect& r, double scale, float alphaMul, bool shadow);
    void drawImage(const Image& img, const UiRect& r, double scale, float tint, float alphaMul);
    void drawSlider(const Slider& s, const UiRect& r, double scale, float alphaMul);
    void drawDropdown(const Dropdown& d, const UiRect& r, double scale, float alphaMul);
    void begin(int w, int h);
    void end();

    Log& log_;
    TextRaster& text_;
    unsigned program_ = 0, vao_ = 0, vbo_ = 0, white_ = 0;
    int uScreen_ = -1, uTex_ = -1;
    std::vector<Vertex> batch_;
    unsigned batchTex_ = 0;
    std::uint64_t frame_ = 0;
    // Found by a tuple of references (std::less<>): a lookup copies no string.
    std::map<std::tuple<std::string, int, bool, int, int>, Tex, std::less<>> texts_;
    std::map<std::tuple<std::string, int>, Tex, std::less<>> icons_;
    std::map<std::string, unsigned, std::less<>> external_;
    // GL state put back after drawing.
    bool hadDepth_ = false, hadCull_ = false, hadBlend_ = false, hadScissor_ = false;
};

}  // namespace eng
