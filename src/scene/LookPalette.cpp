#include "scene/LookPalette.h"

#include <algorithm>
#include <cmath>

namespace scene::look {

namespace {

float luma(const eng::Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Hue in degrees, 0..360, of a colour with some chroma.
float hue(const eng::Color& c, float hi, float chroma) {
    float h = 0.0f;
    if (hi == c.r) h = std::fmod((c.g - c.b) / chroma, 6.0f);
    else if (hi == c.g) h = (c.b - c.r) / chroma + 2.0f;
    else h = (c.r - c.g) / chroma + 4.0f;
    h *= 60.0f;
    return h < 0.0f ? h + 360.0f : h;
}

bool picked(const eng::Color& c, Recolour which) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    // Glowing colours run above 1: their chroma is judged on the base colour.
    const float scale = hi > 1.0f ? hi : 1.0f;
    const float chroma = (hi - lo) / scale;
    if (hi < 0.3f || chroma < 0.08f) return false;  // dark details, steel, white
    if (which == Recolour::Coloured) return true;
    const float h = hue(c, hi, hi - lo);
    return chroma > 0.3f && (h < 20.0f || h > 320.0f);
}

}  // namespace

eng::MeshPtr recoloured(const eng::MeshPtr& m, const eng::Color& to, Recolour which) {
    if (!m) return m;
    auto copy = std::make_shared<eng::Mesh>(*m);
    copy->name += "_safe";
    const float target = std::max(luma(to), 0.05f);
    for (eng::Color& c : copy->colors) {
        if (!picked(c, which)) continue;
        // Lighter parts stay lighter (a glyph on its shield) and glowing ones
        // glow, but no part gets brighter than it was: a pale body lifted
        // past the palette's colour would wash out to white.
        const float hi = std::max({c.r, c.g, c.b});
        const float k = std::clamp(luma(c) / target, 0.35f, std::max(1.0f, hi));
        c = {to.r * k, to.g * k, to.b * k, c.a};
    }
    return copy;
}

}  // namespace scene::look
