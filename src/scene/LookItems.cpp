// Coins, the bonus pickups, the chasing wave and the decor pieces. Pickups
// must read at 100 km/h from 150 m: each has its own silhouette and colour,
// and their faces look towards -z, at the car coming up behind them.
#include "scene/Look.h"
#include "scene/LookMeshBuilder.h"

#include <cmath>
#include <map>

namespace scene::look {

namespace {

constexpr float kCoinHeight = 1.05f;  // centre above the road: the car's door height

// Seven-segment glyphs in a cell 1 wide and 2 high, centred on the origin,
// drawn as slabs in the z = 0 plane. Segments: a top, b top right, c bottom
// right, d bottom, e bottom left, f top left, g middle (seen from -z: +x is
// on the right).
void segments(MeshBuilder& mb, const char* on, float depth, const Color& col) {
    const float t = 0.26f;
    for (const char* s = on; *s; ++s) {
        switch (*s) {
        case 'a': mb.box({0.0f, 1.0f - t * 0.5f, 0.0f}, {1.0f, t, depth}, col); break;
        case 'b': mb.box({0.5f - t * 0.5f, 0.5f, 0.0f}, {t, 1.0f, depth}, col); break;
        case 'c': mb.box({0.5f - t * 0.5f, -0.5f, 0.0f}, {t, 1.0f, depth}, col); break;
        case 'd': mb.box({0.0f, -1.0f + t * 0.5f, 0.0f}, {1.0f, t, depth}, col); break;
        case 'e': mb.box({-0.5f + t * 0.5f, -0.5f, 0.0f}, {t, 1.0f, depth}, col); break;
        case 'f': mb.box({-0.5f + t * 0.5f, 0.5f, 0.0f}, {t, 1.0f, depth}, col); break;
        case 'g': mb.box({0.0f, 0.0f, 0.0f}, {1.0f, t, depth}, col); break;
        default: break;
        }
    }
}

// "x5" centred on the origin, `height` tall.
void x5Glyphs(MeshBuilder& mb, float height, float depth, const Color& col) {
    const float k = height / 2.0f;
    mb.push();
    mb.scale({k, k, 1.0f});
    mb.push();
    mb.translate({-0.62f, -0.35f, 0.0f});
    for (float a : {45.0f, -45.0f}) {
        mb.push();
        mb.rotateZ(a);
        mb.box({0.0f, 0.0f, 0.0f}, {0.24f, 1.15f, depth}, col);
        mb.pop();
    }
    mb.pop();
    mb.push();
    mb.translate({0.55f, 0.0f, 0.0f});
    segments(mb, "afgcd", depth, col);
    mb.pop();
    mb.pop();
}

// A coin standing up, face towards z, with a raised rim.
void coinShape(MeshBuilder& mb, float r, float t, int sides, const Color& face, const Color& rim, const Color& edge) {
    const float h = t * 0.5f;
    mb.revolve({{-h * 0.6f, 0.0f}, {-h * 0.6f, r * 0.74f}, {-h, r * 0.8f}, {-h, r}, {h, r}, {h, r * 0.8f}, {h * 0.6f, r * 0.74f},
                {h * 0.6f, 0.0f}},
               2, sides, {face, shade(rim, 0.85f), rim, edge, rim, shade(rim, 0.85f), face}, 90.0f);
}

eng::MeshPtr buildCoin(int kind, bool x5) {
    MeshBuilder mb;
    mb.translate({0.0f, kCoinHeight, 0.0f});
    if (kind == 2) {
        // Worth three: bigger, eight-sided, a ruby set in the middle.
        const Color gold = x5 ? glow(rgb(0xffb020), 1.5f) : rgb(0xf2b705);
        const Color ruby = x5 ? glow(rgb(0xff2a6d), 1.8f) : glow(rgb(0xe0113d), 1.15f);
        coinShape(mb, 0.72f, 0.18f, 8, shade(gold, 0.9f), gold, shade(gold, 0.7f));
        // The gem stands out of both faces; each profile runs from the
        // coin's middle outwards along the axis. In the x5 look the
        // multiplier takes its place.
        if (!x5) {
            mb.revolve({{0.0f, 0.0f}, {0.0f, 0.34f}, {0.1f, 0.2f}, {0.14f, 0.0f}}, 2, 6, {ruby, shade(ruby, 0.8f), ruby}, 30.0f);
            mb.revolve({{-0.14f, 0.0f}, {-0.1f, 0.2f}, {0.0f, 0.34f}, {0.0f, 0.0f}}, 2, 6, {ruby, shade(ruby, 0.8f), ruby}, 30.0f);
        }
    } else {
        const Color gold = x5 ? glow(rgb(0xffc53d), 1.45f) : rgb(0xffcc1a);
        coinShape(mb, 0.55f, 0.14f, 10, shade(gold, 0.88f), gold, shade(gold, 0.7f));
        // A raised diamond on each face.
        for (float s : {-1.0f, 1.0f}) {
            mb.push();
            mb.rotateZ(45.0f);
            mb.box({0.0f, 0.0f, s * 0.05f}, {0.26f, 0.26f, 0.04f}, shade(gold, 1.15f));
            mb.pop();
        }
    }
    if (x5) {
        // A hot ring around the coin and the multiplier on it: a coin that
        // pays five times shows it.
        const float r = kind == 2 ? 0.92f : 0.75f;
        mb.torus({0.0f, 0.0f, 0.0f}, 2, r, 0.06f, 12, 3, glow(rgb(0xff3d7f), 1.9f));
        for (float s : {-1.0f, 1.0f}) {
            mb.push();
            mb.translate({0.0f, 0.0f, s * (kind == 2 ? 0.12f : 0.1f)});
            // The face towards +z is read from behind: mirrored, it reads right.
            if (s > 0) mb.scale({-1.0f, 1.0f, 1.0f});
            x5Glyphs(mb, kind == 2 ? 0.55f : 0.42f, 0.03f, glow(rgb(0xff2d6f), 1.6f));
            mb.pop();
        }
    }
    return mb.build(std::string(x5 ? "coinX5_" : "coin") + std::to_string(kind));
}

// Part of a ring in the x-y plane, from angle a0 to a1 (degrees, 0 = +x).
void arc(MeshBuilder& mb, vec3 c, float major, float minor, float a0, float a1, int segments, int sides, const Color& col) {
    for (int i = 0; i < segments; ++i) {
        const float t0 = glm::radians(a0 + (a1 - a0) * static_cast<float>(i) / segments);
        const float t1 = glm::radians(a0 + (a1 - a0) * static_cast<float>(i + 1) / segments);
        for (int j = 0; j < sides; ++j) {
            const float b0 = 6.2831853f * static_cast<float>(j) / sides, b1 = 6.2831853f * static_cast<float>(j + 1) / sides;
            auto pt = [&](float t, float b) {
                const vec3 r(std::cos(t), std::sin(t), 0.0f);
                return c + r * (major + minor * std::cos(b)) + vec3(0, 0, 1) * (minor * std::sin(b));
            };
            const float tm = (t0 + t1) * 0.5f, bm = (b0 + b1) * 0.5f;
            const vec3 out = vec3(std::cos(tm), std::sin(tm), 0.0f) * std::cos(bm) + vec3(0, 0, std::sin(bm));
            mb.quadToward(pt(t0, b0), pt(t1, b0), pt(t1, b1), pt(t0, b1), out, col);
        }
    }
}

}  // namespace

eng::MeshPtr coin(int kind) {
    static std::map<int, eng::MeshPtr> cache;
    const int k = kind == 2 ? 2 : 1;
    auto& m = cache[k];
    if (!m) m = buildCoin(k, false);
    return m;
}

eng::MeshPtr coinX5Look(int kind) {
    static std::map<int, eng::MeshPtr> cache;
    const int k = kind == 2 ? 2 : 1;
    auto& m = cache[k];
    if (!m) m = buildCoin(k, true);
    return m;
}

namespace {

// Pickups far ahead (under this many pixels of radius on screen, a portal
// ~100 m ahead at 1280x720) are drawn with fewer sides to their round parts.
constexpr float kDistantPixels = 16.0f;

// A pickup and its simpler look from the same recipe.
template <class Make>
eng::MeshPtr pickup(const std::string& name, Make make) {
    MeshBuilder near, far;
    make(near, false);
    make(far, true);
    return buildWithDistant(near, far, name, kDistantPixels);
}

}  // namespace

eng::MeshPtr x5Pickup() {
    static eng::MeshPtr m;
    if (m) return m;
    // A round orange shield with a glowing "x5" on both faces, on a short post.
    return m = pickup("x5Pickup", [](MeshBuilder& mb, bool distant) {
        mb.translate({0.0f, 1.55f, 0.0f});
        mb.cylinder({0.0f, 0.0f, 0.0f}, 2, 1.05f, 0.22f, distant ? 12 : 16, rgb(0xb83208), rgb(0xff7a00));
        mb.torus({0.0f, 0.0f, 0.0f}, 2, 1.05f, 0.1f, distant ? 12 : 20, 4, glow(rgb(0xffd23f), 1.5f));
        for (float s : {-1.0f, 1.0f}) {
            mb.push();
            mb.translate({0.0f, 0.0f, s * 0.14f});
            if (s > 0) mb.scale({-1.0f, 1.0f, 1.0f});  // the back face reads right way round from behind too
            x5Glyphs(mb, 1.0f, 0.08f, glow(rgb(0xfff1a8), 1.7f));
            mb.pop();
        }
        // The glyphs' backs are set into the shield (whose middle is 1.55 up).
        mb.dropInside({-0.7f, 0.85f, -0.11f}, {0.7f, 2.25f, 0.11f});
        mb.box({0.0f, -1.2f, 0.0f}, {0.14f, 0.6f, 0.14f}, rgb(0x5a2a08));
    });
}

eng::MeshPtr magnetPickup() {
    static eng::MeshPtr m;
    if (m) return m;
    // A red horseshoe magnet, legs down, silver poles, with a blue spark ring.
    return m = pickup("magnetPickup", [](MeshBuilder& mb, bool distant) {
        mb.translate({0.0f, 1.35f, 0.0f});
        const Color red = glow(rgb(0xe3122b), 1.1f), steel = rgb(0xe6ebf0);
        arc(mb, {0.0f, 0.2f, 0.0f}, 0.55f, 0.24f, 0.0f, 180.0f, distant ? 6 : 10, distant ? 4 : 6, red);
        for (float sx : {-0.55f, 0.55f}) {
            mb.cylinder({sx, -0.15f, 0.0f}, 1, 0.24f, 0.7f, distant ? 6 : 8, red, red);
            mb.cylinder({sx, -0.72f, 0.0f}, 1, 0.25f, 0.44f, distant ? 6 : 8, steel, steel);
        }
        mb.torus({0.0f, 0.0f, 0.0f}, 2, 1.15f, 0.05f, distant ? 12 : 20, 3, glow(rgb(0x4cc9ff), 1.7f));
    });
}

eng::MeshPtr ghostPickup() {
    static eng::MeshPtr m;
    if (m) return m;
    // A friendly sheet ghost, softly glowing pale blue, looking at the car.
    return m = pickup("ghostPickup", [](MeshBuilder& mb, bool distant) {
        const Color body = glow(rgb(0xdff4ff), 1.15f);
        const float bottom = 0.55f;
        const int around = distant ? 8 : 12;
        mb.revolve({{bottom, 0.0f}, {bottom, 0.72f}, {1.35f, 0.76f}, {1.7f, 0.66f}, {1.95f, 0.46f}, {2.1f, 0.24f}, {2.15f, 0.0f}}, 1,
                   around, {shade(body, 0.85f), body, body, body, body, body});
        // The ragged hem.
        for (int i = 0; i < around; ++i) {
            const float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(around);
            const float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(around);
            const float am = (a0 + a1) * 0.5f;
            const vec3 p0(std::cos(a0) * 0.72f, bottom, std::sin(a0) * 0.72f), p1(std::cos(a1) * 0.72f, bottom, std::sin(a1) * 0.72f);
            const vec3 tip(std::cos(am) * 0.7f, bottom - 0.35f, std::sin(am) * 0.7f);
            mb.triToward(p0, p1, tip, vec3(std::cos(am), 0.0f, std::sin(am)), body);
            mb.triToward(p0, p1, tip, -vec3(std::cos(am), 0.0f, std::sin(am)), shade(body, 0.7f));
        }
        // Eyes and mouth on the -z face.
        const int eye = distant ? 4 : 6;
        for (float sx : {-0.25f, 0.25f}) mb.sphere({sx, 1.55f, -0.68f}, {0.1f, 0.16f, 0.06f}, eye, 3, rgb(0x14213d));
        mb.sphere({0.0f, 1.2f, -0.72f}, {0.12f, 0.08f, 0.05f}, eye, 3, rgb(0x14213d));
        mb.torus({0.0f, 1.3f, 0.0f}, 1, 1.05f, 0.04f, distant ? 12 : 20, 3, glow(rgb(0x9bf6ff), 1.6f));
    });
}

eng::MeshPtr portalPickup() {
    static eng::MeshPtr m;
    if (m) return m;
    // A glowing violet ring around a swirl, standing across the road.
    return m = pickup("portalPickup", [](MeshBuilder& mb, bool distant) {
        const float cy = 2.55f, r = 2.2f;
        mb.torus({0.0f, cy, 0.0f}, 2, r, 0.28f, distant ? 12 : 20, 5, glow(rgb(0xa64dff), 1.6f));
        mb.torus({0.0f, cy, 0.0f}, 2, r - 0.4f, 0.07f, distant ? 12 : 20, 3, glow(rgb(0x4deeea), 1.6f));
        // The swirl: alternating arms of a spiral, facing the car coming up.
        const int arms = 6, steps = 6;
        for (int a = 0; a < arms; ++a)
            for (int i = 0; i < steps; ++i) {
                const float t0 = static_cast<float>(i) / steps, t1 = static_cast<float>(i + 1) / steps;
                const float base = 6.2831853f * static_cast<float>(a) / arms;
                auto pt = [&](float t, float off) {
                    const float ang = base + t * 2.6f + off;
                    const float rr = (r - 0.3f) * t;
                    return vec3(std::cos(ang) * rr, cy + std::sin(ang) * rr, 0.0f);
                };
                const float w = 3.1415926f / arms;
                const Color c = (a & 1) ? glow(rgb(0x7b2cbf), 1.2f) : glow(rgb(0x3c096c), 1.1f);
                mb.quadToward(pt(t0, 0.0f), pt(t1, 0.0f), pt(t1, w), pt(t0, w), vec3(0, 0, -1), c);
                mb.quadToward(pt(t0, w), pt(t1, w), pt(t1, 2.0f * w), pt(t0, 2.0f * w), vec3(0, 0, -1),
                              (a & 1) ? rgb(0x240046) : rgb(0x10002b));
            }
        for (float sx : {-1.0f, 1.0f}) mb.box({sx * (r + 0.1f), 0.2f, 0.0f}, {0.5f, 0.4f, 0.6f}, rgb(0x2b1b3f));
        // It stands across the road facing the car; from far ahead its back never shows.
        if (distant) mb.dropFacingAway({-40.0f, 1.9f, -1e6f}, {40.0f, 40.0f, -30.0f});
    });
}

eng::MeshPtr wave() {
    static eng::MeshPtr m;
    if (m) return m;
    // A breaking wave as wide as the road and its verges, curling forwards
    // (+z) over the car it chases.
    MeshBuilder mb;
    const float x0 = -30.0f, x1 = 30.0f;
    const std::vector<vec2> body = {{-4.5f, 0.0f}, {3.6f, 0.0f}, {2.8f, 1.2f}, {2.0f, 3.0f}, {1.9f, 4.8f},
                                    {2.4f, 6.0f}, {3.4f, 6.7f}, {4.4f, 6.5f}, {3.9f, 7.3f}, {2.6f, 7.8f},
                                    {0.8f, 7.6f}, {-1.2f, 6.6f}, {-3.0f, 4.6f}, {-4.5f, 2.2f}};
    mb.extrudeX(body, x0, x1, rgb(0x1768ac), rgb(0x0e4d92));
    // The lighter face where the light shines through.
    const std::vector<vec2> face = {{3.65f, 0.0f}, {3.9f, 0.0f}, {3.0f, 1.3f}, {2.2f, 3.0f}, {2.1f, 4.7f}, {2.0f, 4.8f},
                                    {1.95f, 3.0f}, {2.8f, 1.2f}};
    mb.extrudeX(face, x0 + 0.1f, x1 - 0.1f, rgb(0x3fa9f5), rgb(0x3fa9f5));
    // Foam on the lip and along the crest.
    const std::vector<vec2> foam = {{2.3f, 5.9f}, {3.4f, 6.6f}, {4.45f, 6.45f}, {4.6f, 6.75f}, {3.95f, 7.45f}, {2.6f, 7.95f},
                                    {0.8f, 7.75f}, {1.0f, 7.4f}, {2.5f, 7.5f}, {3.5f, 7.0f}, {3.2f, 6.85f}, {2.2f, 6.2f}};
    mb.extrudeX(foam, x0 - 0.1f, x1 + 0.1f, glow(rgb(0xf4fbff), 1.1f), rgb(0xe8f6ff));
    Scatter sc(9);
    for (int i = 0; i < 14; ++i) {
        const float x = x0 + (x1 - x0) * (static_cast<float>(i) + sc.range(0.2f, 0.8f)) / 14.0f;
        mb.sphere({x, sc.range(7.2f, 8.0f), sc.range(0.5f, 3.2f)}, vec3(sc.range(0.7f, 1.3f)), 5, 2, rgb(0xf7fcff));
        mb.sphere({x, sc.range(0.0f, 0.5f), sc.range(3.2f, 4.2f)}, vec3(sc.range(0.5f, 1.0f)), 5, 2, rgb(0xeaf7ff));
    }
    return m = mb.build("wave");
}

eng::MeshPtr decor(int map, int cls) {
    static std::map<std::pair<int, int>, eng::MeshPtr> cache;
    const int mp = map == 4 ? 4 : 1;
    const int c = (cls >= 1 && cls <= 6) ? cls : 1;
    auto& m = cache[{mp, c}];
    if (m) return m;
    MeshBuilder mb;
    Scatter sc(static_cast<std::uint32_t>(mp * 100 + c));
    // Irregular flat blob, for stains, puddles and patches.
    auto blob = [&](float rx, float rz, float y, const Color& col) {
        std::vector<vec2> p;
        for (int i = 0; i < 12; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 12.0f;
            const float k = sc.range(0.75f, 1.15f);
            p.push_back({std::cos(a) * rx * k, std::sin(a) * rz * k});
        }
        mb.polygonUp(p, y, col);
    };
    if (mp == 1) {
        switch (c) {
        case 1:  // manhole cover
            mb.cylinder({0.0f, 0.015f, 0.0f}, 1, 0.5f, 0.03f, 12, rgb(0x3a3a3c), rgb(0x4a4a4d));
            for (float dz : {-0.24f, -0.08f, 0.08f, 0.24f}) mb.box({0.0f, 0.033f, dz}, {0.7f, 0.01f, 0.05f}, rgb(0x2c2c2e));
            break;
        case 2:  // zebra crossing piece
            for (int i = 0; i < 5; ++i) mb.box({-2.0f + static_cast<float>(i), 0.01f, 0.0f}, {0.5f, 0.02f, 3.0f}, rgb(0xeeeeea));
            break;
        case 3:  // painted arrow, pointing ahead
            mb.polygonUp({{-0.18f, -1.8f}, {0.18f, -1.8f}, {0.18f, 0.6f}, {0.55f, 0.6f}, {0.0f, 1.8f}, {-0.55f, 0.6f}, {-0.18f, 0.6f}},
                         0.015f, rgb(0xf2f2ee));
            break;
        case 4:  // oil stain
            blob(0.9f, 0.7f, 0.012f, rgb(0x17171a));
            blob(0.4f, 0.3f, 0.016f, rgb(0x26242e));
            break;
        case 5:  // speed bump, striped
            for (int i = 0; i < 8; ++i)
                mb.taper({-3.5f + static_cast<float>(i), 0.0f, 0.0f}, {1.0f, 0.07f, 0.7f}, 0.0f, 0.2f, 0.2f,
                         (i & 1) ? rgb(0x151515) : rgb(0xf2c200), (i & 1) ? rgb(0x151515) : rgb(0xf2c200));
            break;
        default:  // puddle with a sky glint
            blob(1.3f, 0.9f, 0.012f, rgb(0x4f6175));
            blob(0.6f, 0.35f, 0.016f, rgb(0x9fb7cc));
            break;
        }
    } else {
        switch (c) {
        case 1:  // pile of autumn leaves
            for (int i = 0; i < 40; ++i) {
                const float a = sc.range(0.0f, 6.28f), r = sc.range(0.0f, 0.9f);
                const Color col = sc.pick(std::vector<Color>{rgb(0xd9822b), rgb(0xb5451b), rgb(0xe3b23c), rgb(0x8c5a2b)});
                mb.push();
                mb.translate({std::cos(a) * r, 0.02f + sc.range(0.0f, 0.05f), std::sin(a) * r});
                mb.rotateY(sc.range(0.0f, 180.0f));
                mb.box({0.0f, 0.0f, 0.0f}, {0.22f, 0.012f, 0.14f}, col);
                mb.pop();
            }
            break;
        case 2:  // muddy puddle
            blob(1.4f, 1.0f, 0.01f, rgb(0x5a4630));
            blob(0.9f, 0.6f, 0.014f, rgb(0x6f7f86));
            break;
        case 3: {  // fallen branch with twigs
            const vec3 a(-1.3f, 0.06f, -0.3f), b(1.3f, 0.06f, 0.25f);
            mb.beam(a, b, 0.06f, 6, rgb(0x6b4a2b));
            for (int i = 0; i < 5; ++i) {
                const float t = sc.range(0.1f, 0.9f);
                const vec3 p = a + (b - a) * t;
                mb.beam(p, p + vec3(sc.range(-0.3f, 0.3f), 0.0f, sc.range(0.3f, 0.6f) * (sc.chance(0.5f) ? 1.0f : -1.0f)), 0.025f, 4,
                        rgb(0x7a5a36));
            }
            break;
        }
        case 4:  // moss and needles
            blob(1.1f, 0.8f, 0.01f, rgb(0x3e5a2a));
            blob(0.6f, 0.5f, 0.014f, rgb(0x5c7a36));
            break;
        case 5:  // small stones
            for (int i = 0; i < 6; ++i)
                mb.sphere({sc.range(-0.8f, 0.8f), 0.02f, sc.range(-0.6f, 0.6f)},
                          {sc.range(0.1f, 0.22f), sc.range(0.04f, 0.08f), sc.range(0.1f, 0.2f)}, 6, 3,
                          shade(rgb(0x8d8d86), sc.range(0.8f, 1.1f)));
            break;
        default:  // pine cones and twigs
            for (int i = 0; i < 7; ++i) {
                mb.push();
                mb.translate({sc.range(-0.8f, 0.8f), 0.05f, sc.range(-0.6f, 0.6f)});
                mb.rotateY(sc.range(0.0f, 180.0f));
                mb.rotateX(90.0f);
                mb.sphere({0.0f, 0.0f, 0.0f}, {0.05f, 0.09f, 0.05f}, 6, 3, rgb(0x6e4b2a));
                mb.pop();
            }
            blob(0.7f, 0.5f, 0.01f, rgb(0x5b4a32));
            break;
        }
    }
    return m = mb.build("decor" + std::to_string(mp) + "_" + std::to_string(c));
}

}  // namespace scene::look
