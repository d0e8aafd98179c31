/*
 * Draws the laid-out interface as textured quads through one shader, which also does rounded
 * corners, radial fills and tinted glyphs. Draw calls run between begin() and end(): quad()
 * gathers vertices in batch_, and flush() sends them whenever the texture or scissor state is
 * about to change. Texts and icons become textures on first use and are cached by content and
 * size; end() drops texts that have gone unused. Coordinates are screen pixels with y up, and
 * later elements cover earlier ones. The text fitting functions need no GL and can be used on
 * their own.
 */
#include "platform/ui/UiRenderer.h"

#include "platform/render/GlProgram.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/ui/UiIcons.h"

#include <SDL.h>
#include <glad/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace eng {

namespace {

// Positions are pixels from the bottom left: x 960 on a 1920 px wide screen becomes 0 in clip
// space.
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aLocal;
layout(location = 4) in vec3 aParams;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vLocal;
out vec3 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vParams = aParams;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// vParams holds corner radius, texture mode and radial fill; vLocal holds the pixel's offset from
// the shape's centre and the shape's half size. Mode 1 reads the red channel as glyph coverage,
// mode 0 multiplies texture and colour. The corner edge fades over one pixel: alpha is half on the
// outline and zero half a pixel outside. atan takes x before y, so the angle starts at the top and
// grows clockwise; three o'clock is 0.25 of the turn.
const char* kFragment = R"(
uniform sampler2D uTex;
in vec2 vUv;
in vec4 vColor;
in vec4 vLocal;
in vec3 vParams;
out vec4 fragColor;
float roundBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    vec4 t = texture(uTex, vUv);
    vec4 c = vParams.y > 0.5 ? vec4(vColor.rgb, vColor.a * t.r) : t * vColor;
    if (vParams.x > 0.0) {
        float r = min(vParams.x, min(vLocal.z, vLocal.w));
        c.a *= clamp(0.5 - roundBox(vLocal.xy, vLocal.zw, r), 0.0, 1.0);
    }
    if (vParams.z < 1.0) {
        // Radial fill: clockwise from twelve o'clock.
        float a = atan(vLocal.x, vLocal.y);
        if (a < 0.0) a += 6.2831853;
        if (a / 6.2831853 > vParams.z) discard;
    }
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

// k scales the colour channels and leaves alpha to alphaMul, so darkening does not make a thing
// see-through.
Color mul(Color c, float k, float alphaMul) { return {c.r * k, c.g * k, c.b * k, c.a * alphaMul}; }

// The state of the pointer target an element belongs to.
struct Look {
    float tint = 1.0f;
    float alpha = 1.0f;
    bool held = false;
};

// Walks up from the element, at most six objects counting itself, to the nearest Button or
// PointerTarget, so a label or icon inside a button changes along with it. A Button wins over a
// PointerTarget on the same object and never reports held. The walk ends at an object without a
// RectTransform; with no Input nothing is held.
Look lookOf(const Object& o, const Input* input) {
    Look l;
    int depth = 0;
    for (const Object* p = &o; p && depth < 6; p = p->parent(), ++depth) {
        if (const auto* b = p->get<Button>()) {
            if (!b->interactable) l.alpha = 0.45f;
            else if (b->pressed()) l.tint = 0.8f;
            return l;
        }
        if (p->get<PointerTarget>()) {
            l.held = input && input->pointerOn(p) >= 0;
            return l;
        }
        if (!p->get<RectTransform>()) break;
    }
    return l;
}

// Looks at the object itself and its ancestors, not at whatever happens to overlap it on screen.
// draw() gives a shadow to text for which this is false.
bool hasPictureBehind(const Object& o) {
    for (const Object* p = &o; p; p = p->parent()) {
        if (p->get<Image>() && p->get<Image>()->color.a > 0.05f) return true;
        if (!p->get<RectTransform>()) break;
    }
    return false;
}

}  // namespace

// On either failure program_ stays zero, which draw(), drawOpenList() and the destructor test
// before touching GL.
UiRenderer::UiRenderer(Log& log, TextRaster& text) : log_(log), text_(text) {
    if (!glad_glCreateShader && !gladLoadGL(reinterpret_cast<GLADloadfunc>(SDL_GL_GetProcAddress))) {
        log_.line("UI: OpenGL functions could not be loaded; the interface is not drawn");
        return;
    }
    std::string error;
    // highp: the rounded corners are worked out in pixels of the screen and
    // the glyphs' texture coordinates in a big atlas, and mediump (16-bit on
    // a phone's GPU) would step both by a quarter pixel and more.
    program_ = linkProgram(glslHeader("highp"), kVertex, kFragment, error);
    if (!program_) {
        log_.line("UI: the interface's shaders did not build; the interface is not drawn (" + error + ")");
        return;
    }
    uScreen_ = glGetUniformLocation(program_, "uScreen");
    uTex_ = glGetUniformLocation(program_, "uTex");

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    // The vertex array remembers the attribute layout and the buffer each attribute reads, so
    // begin() need not set them again. The offsets must follow the Vertex fields and the locations
    // in kVertex.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, lx)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, radius)));
    glBindVertexArray(0);

    // One white pixel stands in for "no texture": multiplied by the vertex colour it leaves that
    // colour unchanged, so plain shapes use the same shader.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; without this setting the texture would be
    // incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Needs the GL context current. Entries cached without a texture have id 0, which glDeleteTextures
// ignores.
UiRenderer::~UiRenderer() {
    if (!program_) return;
    for (auto& [k, t] : texts_) glDeleteTextures(1, &t.id);
    for (auto& [k, t] : icons_) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

// Uses the program, vertex array and buffer bound by begin(). The texture is bound anew each time,
// so creating textures while a batch is being gathered does no harm.
void UiRenderer::flush() {
    if (batch_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, batchTex_ ? batchTex_ : white_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(Vertex)), batch_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
    batch_.clear();
}

// r is the part to draw and full the whole shape that corners and radial fill are measured
// against. A 60 px fill of a 200 px track spans local x from -100 to -40, so its left end is
// rounded and its right end cut straight. v0 belongs to the top edge, because image rows run from
// top to bottom. Empty or fully transparent quads are dropped.
void UiRenderer::quad(const UiRect& r, const UiRect& full, float u0, float v0, float u1, float v1, const Color& c,
                      float radius, float mode, float radial, unsigned tex) {
    if (r.w <= 0.0 || r.h <= 0.0 || c.a <= 0.0f) return;
    // The waiting vertices belong to the old texture, so they must be drawn before batchTex_
    // changes.
    if (tex != batchTex_) {
        flush();
        batchTex_ = tex;
    }
    const Vec2 fc = full.center();
    const auto hw = static_cast<float>(full.w * 0.5), hh = static_cast<float>(full.h * 0.5);
    auto vtx = [&](double x, double y, float u, float v) {
        batch_.push_back({static_cast<float>(x), static_cast<float>(y), u, v, c.r, c.g, c.b, c.a,
                          static_cast<float>(x - fc.x), static_cast<float>(y - fc.y), hw, hh, radius, mode, radial});
    };
    const double x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
    vtx(x0, y0, u0, v1);
    vtx(x1, y0, u1, v1);
    vtx(x1, y1, u1, v0);
    vtx(x0, y0, u0, v1);
    vtx(x1, y1, u1, v0);
    vtx(x0, y1, u0, v0);
}

UiRenderer::Tex UiRenderer::smoothTexture(int internalFormat, int w, int h, unsigned format, const void* pixels) {
    Tex t;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.w = w;
    t.h = h;
    return t;
}

// Results without pixels are cached too, with id 0, so text that renders to nothing is not
// rendered again each frame; the caller gets null. Setting used on each request keeps the entry
// alive in end().
const UiRenderer::Tex* UiRenderer::textTexture(const std::string& s, int px, bool bold, int wrapWidth,
                                               TextDirection direction) {
    const int dir = static_cast<int>(direction);
    auto it = texts_.find(std::forward_as_tuple(s, px, bold, wrapWidth, dir));
    if (it != texts_.end()) {
        it->second.used = frame_;
        return it->second.id ? &it->second : nullptr;
    }
    const TextImage img = text_.render(s, px, bold, wrapWidth, direction);
    Tex t;
    if (img.width > 0 && img.height > 0) {
        // Rows of one byte a pixel need not start on four-byte boundaries.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        t = smoothTexture(GL_R8, img.width, img.height, GL_RED, img.alpha.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }
    t.used = frame_;
    const Tex& slot = texts_.emplace(std::make_tuple(s, px, bold, wrapWidth, dir), t).first->second;
    return slot.id ? &slot : nullptr;
}

// A 100 px element gets a 128 px icon; above 512 the 512 px one is stretched. An unknown name is
// remembered with id 0 and gives null, which drawImage() turns into a plain rectangle. Unlike
// texts, icons stay until the renderer is destroyed.
const UiRenderer::Tex* UiRenderer::iconTexture(const std::string& name, double sizePx) {
    // Power-of-two sizes: a few textures serve every element size crisply.
    int size = 32;
    while (size < sizePx && size < 512) size *= 2;
    auto it = icons_.find(std::forward_as_tuple(name, size));
    if (it != icons_.end()) return it->second.id ? &it->second : nullptr;
    IconImage img;
    Tex t;
    if (drawIcon(name, size, img)) t = smoothTexture(GL_RGBA8, size, size, GL_RGBA, img.rgba.data());
    const Tex& slot = icons_.emplace(std::make_tuple(name, size), t).first->second;
    return slot.id ? &slot : nullptr;
}

// Horizontal and vertical fills cut the quad and its texture range alike, so the picture is
// uncovered, not squeezed: at 0.25 a 200 px wide image draws its left 50 px. A radial fill keeps
// the whole quad and lets the shader discard the rest.
void UiRenderer::drawImage(const Image& img, const UiRect& r, double scale, float tint, float alphaMul) {
    const Color c = mul(img.color, tint, alphaMul);
    if (c.a <= 0.0f) return;
    UiRect part = r;
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f, radial = 1.0f;
    const auto f = static_cast<float>(img.fillAmount());
    switch (img.fillMethod) {
        case Image::Fill::Horizontal:
            part.w = r.w * f;
            u1 = f;
            break;
        case Image::Fill::Vertical:
            part.h = r.h * f;
            v0 = 1.0f - f;  // fills from the bottom
            break;
        case Image::Fill::Radial360:
            radial = f;
            break;
        case Image::Fill::None:
            break;
    }
    // A radial quad keeps its full size at zero fill, so quad() would not drop it by itself.
    if (img.fillMethod != Image::Fill::None && f <= 0.0f) return;
    const auto radius = static_cast<float>(img.cornerRadius * scale);
    if (auto it = img.sprite.empty() ? external_.end() : external_.find(img.sprite); it != external_.end()) {
        // External textures have their first row at the bottom, so v is turned over compared with
        // icons.
        quad(part, r, u0, 1.0f - v0, u1, 1.0f - v1, c, radius, 0.0f, radial, it->second);
        return;
    }
    const Tex* tex = img.sprite.empty() ? nullptr : iconTexture(img.sprite, std::max(r.w, r.h));
    quad(part, r, u0, v0, u1, v1, c, radius, 0.0f, radial, tex ? tex->id : 0);
}

// Measures the text on one line, then makes up to four corrections while it is too big and
// shrinkToFit is set. Wrapping is tried first if the box holds two lines; after that the size
// shrinks, never below 6 px. The last successful measure() always matches the returned px and
// wrap, and drawText() relies on this to keep the right texture. drawn is false when the text
// cannot be measured.
TextFit fitText(const Text& t, const UiRect& r, double scale, int lineHeight(int, bool, void*),
                bool measure(int, int, int&, int&, void*), void* ctx) {
    TextFit f;
    f.px = std::max(6, static_cast<int>(std::lround(t.fontSize * scale)));
    if (!measure(f.px, 0, f.width, f.height, ctx)) return f;
    f.drawn = true;
    // One pixel of excess is allowed. Height counts only once the text is wrapped.
    auto tooBig = [&] { return f.width > r.w + 1.0 || (f.wrap > 0 && f.height > r.h + 1.0); };
    for (int guard = 0; guard < 4 && t.shrinkToFit && tooBig(); ++guard) {
        const int line = lineHeight(f.px, t.bold, ctx);
        if (f.wrap == 0 && f.width > r.w && r.h >= 2.0 * line) {
            f.wrap = static_cast<int>(r.w);
        } else {
            // Text 320 px wide at size 30 in a 200 px box gives k 0.625, so the next size is 18.
            // The 0.95 limit makes each step shrink noticeably even when k is near or above 1.
            const double k = std::min(r.w / std::max(1, f.width), f.wrap > 0 ? r.h / std::max(1, f.height) : 1.0);
            const int smaller = std::max(6, static_cast<int>(std::floor(f.px * std::min(k, 0.95))));
            // Already at the 6 px floor: further passes would change nothing.
            if (smaller >= f.px) break;
            f.px = smaller;
        }
        if (!measure(f.px, f.wrap, f.width, f.height, ctx)) {
            f.drawn = false;
            break;
        }
    }
    return f;
}

// Runs the same steps as drawText() but measures rendered images instead of textures, so it works
// without a GL context.
TextFit fitText(TextRaster& raster, const Text& t, const UiRect& box, double scale) {
    struct Ctx {
        TextRaster* raster;
        const Text* text;
    } ctx{&raster, &t};
    return fitText(
        t, box, scale, [](int px, bool bold, void* c) { return static_cast<Ctx*>(c)->raster->lineHeight(px, bold); },
        [](int px, int wrap, int& w, int& h, void* c) {
            auto* x = static_cast<Ctx*>(c);
            const TextImage img = x->raster->render(x->text->text, px, x->text->bold, wrap, paragraphDirection(*x->text));
            w = img.width;
            h = img.height;
            return img.width > 0;
        },
        &ctx);
}

// Shares the one-pixel allowance of fitText(), so text it accepted passes here. Text can still
// fail when shrinkToFit is off or the smallest size is too big.
bool fitsBox(const TextFit& f, const UiRect& box) {
    // One line may stand taller than its box (tall marks); wrapped lines may not.
    return f.width <= box.w + 1.0 && (f.wrap == 0 || f.height <= box.h + 1.0);
}

TextDirection paragraphDirection(const Text& t) {
    switch (t.direction) {
        case ReadingDirection::LeftToRight: return TextDirection::LeftToRight;
        case ReadingDirection::RightToLeft: return TextDirection::RightToLeft;
        default: return TextDirection::Auto;
    }
}

// For automatic direction the first line alone decides, for the whole text. Left and right are
// swapped for right-to-left text; centred alignments stay as they are.
TextAnchor readingAlignment(TextRaster& raster, const Text& t) {
    bool rtl = t.direction == ReadingDirection::RightToLeft;
    if (t.direction == ReadingDirection::Auto) raster.runs(t.text.substr(0, t.text.find('\n')), &rtl);
    if (!rtl) return t.alignment;
    switch (t.alignment) {
        case TextAnchor::UpperLeft: return TextAnchor::UpperRight;
        case TextAnchor::MiddleLeft: return TextAnchor::MiddleRight;
        case TextAnchor::LowerLeft: return TextAnchor::LowerRight;
        case TextAnchor::UpperRight: return TextAnchor::UpperLeft;
        case TextAnchor::MiddleRight: return TextAnchor::MiddleLeft;
        case TextAnchor::LowerRight: return TextAnchor::LowerLeft;
        default: return t.alignment;
    }
}

// The measuring callback stores the texture it measured in ctx, so the one left after fitting is
// the one to draw. Shadow and text share that texture and normally go out in one batch, shadow
// first.
void UiRenderer::drawText(const Text& t, const UiRect& r, double scale, float alphaMul, bool shadow) {
    if (t.text.empty() || t.color.a * alphaMul <= 0.0f) return;
    struct Ctx {
        UiRenderer* self;
        const Text* text;
        const Tex* tex = nullptr;
    } ctx{this, &t};
    const TextFit fit = fitText(
        t, r, scale, [](int px, bool bold, void* c) { return static_cast<Ctx*>(c)->self->text_.lineHeight(px, bold); },
        [](int px, int wrap, int& w, int& h, void* c) {
            auto* x = static_cast<Ctx*>(c);
            x->tex = x->self->textTexture(x->text->text, px, x->text->bold, wrap, paragraphDirection(*x->text));
            if (!x->tex) return false;
            w = x->tex->w;
            h = x->tex->h;
            return true;
        },
        &ctx);
    const Tex* tex = ctx.tex;
    if (!fit.drawn || !tex) return;
    const int px = fit.px;
    // Right-to-left lines start at the right: their "left" is the right.
    const TextAnchor align = readingAlignment(text_, t);
    double x = r.x, y = r.y;
    switch (align) {
        case TextAnchor::UpperLeft: case TextAnchor::MiddleLeft: case TextAnchor::LowerLeft: x = r.x; break;
        case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter: x = r.x + (r.w - tex->w) * 0.5; break;
        default: x = r.x + r.w - tex->w; break;
    }
    // y is the texture's bottom edge: in a box at y 100, 60 px high, a 40 px texture starts at 120
    // for upper, 110 for middle and 100 for lower alignment.
    switch (align) {
        case TextAnchor::UpperLeft: case TextAnchor::UpperCenter: case TextAnchor::UpperRight: y = r.y + r.h - tex->h; break;
        case TextAnchor::MiddleLeft: case TextAnchor::MiddleCenter: case TextAnchor::MiddleRight: y = r.y + (r.h - tex->h) * 0.5; break;
        default: y = r.y; break;
    }
    // Whole pixels keep glyph edges sharp.
    const UiRect box{std::round(x), std::round(y), double(tex->w), double(tex->h)};
    if (shadow) {
        // At size 40 the shadow falls 2.4 px down and 1.2 px to the right; small text still gets a
        // full pixel down.
        const double off = std::max(1.0, px * 0.06);
        const UiRect sbox{box.x + off * 0.5, box.y - off, box.w, box.h};
        quad(sbox, sbox, 0, 0, 1, 1, Color{0.0f, 0.0f, 0.0f, 0.45f * t.color.a * alphaMul}, 0.0f, 1.0f, 1.0f, tex->id);
    }
    quad(box, box, 0, 0, 1, 1, mul(t.color, 1.0f, alphaMul), 0.0f, 1.0f, 1.0f, tex->id);
}

// A range of zero width shows as empty instead of dividing by zero. The knob's centre travels the
// full width, matching UiOverlay::slideTo(), so at either end half the knob reaches outside the
// rectangle.
void UiRenderer::drawSlider(const Slider& s, const UiRect& r, double, float alphaMul) {
    const double span = s.maxValue - s.minValue;
    const auto f = static_cast<float>(span != 0.0 ? clamp01((s.value() - s.minValue) / span) : 0.0);
    const double th = std::max(4.0, r.h * 0.28);
    const UiRect track{r.x, r.y + (r.h - th) * 0.5, r.w, th};
    quad(track, track, 0, 0, 1, 1, Color{0.0f, 0.0f, 0.0f, 0.4f * alphaMul}, float(th * 0.5), 0, 1, 0);
    UiRect fill = track;
    fill.w = track.w * f;
    // The track is passed as the full shape, so the fill keeps the track's rounded left end at any
    // value.
    quad(fill, track, 0, 0, 1, 1, Color{0.25f, 0.78f, 1.0f, alphaMul}, float(th * 0.5), 0, 1, 0);
    const double kr = r.h * 0.45;
    const UiRect knob{r.x + r.w * f - kr, r.y + r.h * 0.5 - kr, kr * 2.0, kr * 2.0};
    quad(knob, knob, 0, 0, 1, 1, Color{1.0f, 1.0f, 1.0f, alphaMul}, float(kr), 0, 1, 0);
}

void UiRenderer::drawDropdown(const Dropdown& d, const UiRect& r, double scale, float alphaMul) {
    quad(r, r, 0, 0, 1, 1, Color{0.10f, 0.12f, 0.18f, 0.88f * alphaMul}, float(12.0 * scale), 0, 1, 0);
    Text caption;
    // With options present, value() must be a valid index into them.
    caption.text = d.options.empty() ? std::string() : d.options[static_cast<std::size_t>(d.value())];
    // fitText() multiplies by scale again, so it is divided out here: a 60 px high control at
    // scale 2 gets font size 13.8 and is drawn at 28 px.
    caption.fontSize = r.h * 0.46 / scale;
    caption.alignment = TextAnchor::MiddleLeft;
    const double pad = r.h * 0.35;
    drawText(caption, UiRect{r.x + pad, r.y, r.w - pad * 2.0 - r.h * 0.6, r.h}, scale, alphaMul, false);
    const double cs = r.h * 0.6;
    const UiRect chev{r.x + r.w - pad * 0.6 - cs, r.y + (r.h - cs) * 0.5, cs, cs};
    if (const Tex* t = iconTexture("chevron_down", cs)) quad(chev, chev, 0, 0, 1, 1, Color{1, 1, 1, alphaMul}, 0, 0, 1, t->id);
}

// Saves the four switches it changes so that end() can put them back. The viewport and blend
// function are changed and not restored, so later drawing has to set its own. frame_ counts calls
// of this method, so a frame with an open list advances it twice.
void UiRenderer::begin(int w, int h) {
    ++frame_;
    hadDepth_ = glIsEnabled(GL_DEPTH_TEST);
    hadCull_ = glIsEnabled(GL_CULL_FACE);
    hadBlend_ = glIsEnabled(GL_BLEND);
    hadScissor_ = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so that an opaque target stays opaque: half-transparent over 1
    // gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, w, h);
    glUseProgram(program_);
    glUniform2f(uScreen_, float(w), float(h));
    glUniform1i(uTex_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    batchTex_ = 0;
}

// The flush comes first, while the program and vertex array are still bound and before any texture
// the batch uses can be deleted. The scissor switch is set either way because drawOpenList()
// toggles it in between.
void UiRenderer::end() {
    flush();
    glBindVertexArray(0);
    glUseProgram(0);
    if (hadDepth_) glEnable(GL_DEPTH_TEST);
    if (hadCull_) glEnable(GL_CULL_FACE);
    if (!hadBlend_) glDisable(GL_BLEND);
    if (hadScissor_) glEnable(GL_SCISSOR_TEST);
    else glDisable(GL_SCISSOR_TEST);
    // Texts not drawn for a few seconds (an old distance value) are dropped.
    for (auto it = texts_.begin(); it != texts_.end();) {
        // A text last used at count 100 survives through 280 and is deleted at 281.
        if (frame_ - it->second.used > 180) {
            if (it->second.id) glDeleteTextures(1, &it->second.id);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

// Searches from the topmost element down for a plain, opaque, square-cornered, fully filled image
// over the whole screen; whatever lies before it is invisible. Named sprites are passed over
// because they may have transparent parts. A pressed button's darker tint does not matter, since
// it stays opaque. When nothing covers, 0 means drawing starts at the first element.
std::size_t UiRenderer::coverIndex(const std::vector<UiElement>& elements, int w, int h, const Input* input) {
    for (std::size_t i = elements.size(); i-- > 0;) {
        const UiElement& e = elements[i];
        const auto* img = e.object->get<Image>();
        if (!img || !img->enabled() || !img->sprite.empty() || img->color.a < 1.0f || img->cornerRadius > 0.0 ||
            (img->fillMethod != Image::Fill::None && img->fillAmount() < 1.0))
            continue;
        // A held or greyed picture is drawn smaller or see-through (draw()).
        const Look look = lookOf(*e.object, input);
        if (look.held || look.alpha < 1.0f) continue;
        const UiRect& r = e.screen;
        if (r.x <= 0.0 && r.y <= 0.0 && r.x + r.w >= w && r.y + r.h >= h) return i;
    }
    return 0;
}

// Within one element the order is focus ring, image, slider, drop-down, text, so a caption lies on
// its own picture and the ring shows only around it. The bolder held alpha applies to the image;
// the other parts use look.alpha.
void UiRenderer::draw(const std::vector<UiElement>& elements, int w, int h, const Input* input) {
    if (!program_) return;
    begin(w, h);
    for (std::size_t i = coverIndex(elements, w, h, input); i < elements.size(); ++i) {
        const UiElement& e = elements[i];
        const Object& o = *e.object;
        const Look look = lookOf(o, input);
        UiRect r = e.screen;
        const float tint = look.tint;
        float alpha = look.alpha;
        if (look.held) {
            // A held zone: its pictures grow bolder and sink a little.
            alpha = 1.8f;
            const double k = 0.94;
            r = UiRect{r.x + r.w * (1 - k) * 0.5, r.y + r.h * (1 - k) * 0.5, r.w * k, r.h * k};
        }
        if (const auto* b = o.get<Button>(); b && b->hasFocus && b->interactable) {
            // The keyboard's focus: a bright ring just outside the button's shape.
            const double pad = 6.0 * e.scale;
            const auto* img = o.get<Image>();
            // Adding pad to the button's own radius below keeps the ring an even distance from its
            // corners; a "circle" sprite counts as rounded by half its shorter side.
            const double round = img && img->sprite == "circle" ? std::min(r.w, r.h) * 0.5
                                                                : (img ? img->cornerRadius * e.scale : 0.0);
            const UiRect ring{r.x - pad, r.y - pad, r.w + 2 * pad, r.h + 2 * pad};
            quad(ring, ring, 0, 0, 1, 1, Color{1.0f, 0.93f, 0.45f, 1.0f}, float(round + pad), 0, 1, 0);
        }
        // The cap keeps the final alpha at 1 or less: a held image of alpha 0.4 rises to 0.72, one
        // of 0.8 stops at 1. The 0.01 avoids dividing by zero.
        if (const auto* img = o.get<Image>(); img && img->enabled())
            drawImage(*img, r, e.scale, tint, std::min(alpha, 1.0f / std::max(0.01f, img->color.a)));
        if (const auto* s = o.get<Slider>(); s && s->enabled()) drawSlider(*s, r, e.scale, s->interactable ? look.alpha : 0.45f);
        if (const auto* d = o.get<Dropdown>(); d && d->enabled()) drawDropdown(*d, r, e.scale, d->interactable ? look.alpha : 0.45f);
        if (const auto* t = o.get<Text>(); t && t->enabled()) drawText(*t, r, e.scale, look.alpha, !hasPictureBehind(o));
    }
    end();
}

// Has its own begin() and end(), so it must be called after draw(), not inside it, to lie on top.
void UiRenderer::drawOpenList(const OpenList& l, int w, int h) {
    if (!program_ || !l.dropdown) return;
    begin(w, h);
    const UiRect& b = l.box;
    quad(UiRect{b.x - 2, b.y - 2, b.w + 4, b.h + 4}, UiRect{b.x - 2, b.y - 2, b.w + 4, b.h + 4}, 0, 0, 1, 1,
         Color{0, 0, 0, 0.35f}, float(14.0 * l.scale), 0, 1, 0);
    quad(b, b, 0, 0, 1, 1, Color{0.08f, 0.10f, 0.15f, 0.97f}, float(12.0 * l.scale), 0, 1, 0);
    // Batched quads are drawn under the state in force at the flush. Without this one the dark
    // border, 2 px outside the box, would be clipped away.
    flush();
    glEnable(GL_SCISSOR_TEST);
    glScissor(int(b.x), int(b.y), int(b.w), int(b.h));
    const auto& opts = l.dropdown->options;
    // Skips rows scrolled out above: scroll 150 with 60 px rows starts at row 2, whose top lies 30
    // px above the box and is cut off by the scissor.
    const int first = std::max(0, static_cast<int>(l.scroll / l.itemH));
    for (int i = first; i < static_cast<int>(opts.size()); ++i) {
        const double top = b.y + b.h - (i * l.itemH - l.scroll);
        if (top < b.y) break;
        const UiRect item{b.x, top - l.itemH, b.w, l.itemH};
        if (i == l.dropdown->value())
            quad(item, item, 0, 0, 1, 1, Color{0.25f, 0.78f, 1.0f, 0.35f}, 0, 0, 1, 0);
        Text t;
        t.text = opts[static_cast<std::size_t>(i)];
        t.fontSize = l.itemH * 0.46 / l.scale;
        t.alignment = TextAnchor::MiddleLeft;
        const double pad = l.itemH * 0.35;
        drawText(t, UiRect{item.x + pad, item.y, item.w - pad * 2.0, item.h}, l.scale, 1.0f, false);
    }
    // Where the view is in the whole list.
    const double total = l.itemH * static_cast<double>(opts.size());
    if (total > b.h) {
        // With 720 px of rows in a 420 px box the bar is 245 px high; at the largest scroll, 300,
        // its bottom meets the box's bottom. The test above keeps total - b.h from being zero.
        const double barH = std::max(20.0, b.h * b.h / total);
        const double barY = b.y + b.h - barH - (b.h - barH) * (l.scroll / (total - b.h));
        const UiRect bar{b.x + b.w - 8.0 * l.scale, barY, 5.0 * l.scale, barH};
        quad(bar, bar, 0, 0, 1, 1, Color{1, 1, 1, 0.5f}, float(3.0 * l.scale), 0, 1, 0);
    }
    // Draws the remaining rows while the scissor still applies; left to end(), they would spill
    // out of the box.
    flush();
    glDisable(GL_SCISSOR_TEST);
    end();
}

}  // namespace eng
