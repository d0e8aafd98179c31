// Traffic: six classes (two small cars, two middle, two big) in the colours
// and details of each map. The player sees them from behind, so the tails
// carry the character: lamps, doors, loads.
#include "scene/Look.h"
#include "scene/LookMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace scene::look {

namespace {

// The simpler look is drawn while a car's bounding radius is under this many
// pixels on screen: a hatchback ~95 m ahead in a 1280x720 window. It is
// built for cameras at least kDistantBehind metres behind the car, which
// holds at that size on every screen up to an upright phone's widest view.
constexpr float kDistantPixels = 16.0f;
constexpr float kDistantBehind = 30.0f;

struct Style {
    std::vector<std::uint32_t> paints;  // one per class
    float lampGlow = 1.4f;              // tail lamps: brighter on dark maps
    bool snowRoofs = false;
    bool underglow = false;
    Color neon{0, 0, 0, 1};
    float dust = 0.0f;                  // paint faded towards sand
};

const Style& style(int map) {
    static const Style s[kMaps] = {
        {{0xe63946, 0x457b9d, 0xf1faee, 0x2a9d8f, 0xf4f4f4, 0xd62828}, 1.4f},                       // city
        {{0xc8553d, 0x588b8b, 0xf2d0a4, 0x8c5e3c, 0xe9c46a, 0xb5651d}, 1.4f, false, false, {}, 0.25f},  // desert
        {{0xb23a48, 0x2d6a4f, 0x1d3557, 0x6c757d, 0xe76f51, 0x3a86ff}, 1.5f, true},                  // snow
        {{0x6a994e, 0xbc6c25, 0x386641, 0xdda15e, 0x7f5539, 0x606c38}, 1.4f},                       // forest
        // Night and neon: bright paints and a glowing strip along the sills,
        // so that a car reads against the dark road by more than its lamps.
        {{0x5b9cff, 0xff3d8b, 0xa06cf0, 0xffc93c, 0x6cc4b8, 0xff8a4c}, 2.3f, false, true, {1.1f, 1.0f, 0.8f, 1}},  // night
        {{0xff7f51, 0x00b4d8, 0xffd166, 0x06d6a0, 0xf4f1de, 0xef476f}, 1.4f},                       // beach
        {{0x9c6644, 0x7f4f24, 0xe6ccb2, 0x5e503f, 0xc44536, 0x936639}, 1.4f, false, false, {}, 0.2f},   // canyon
        {{0x2b9348, 0xd00000, 0xffba08, 0x1b4965, 0xf4a261, 0x6a4c93}, 1.4f},                       // farm
        {{0xf77f00, 0x6c757d, 0x003049, 0xfcbf49, 0x495057, 0x2a9d8f}, 1.5f},                       // industrial
        {{0x9d4edd, 0x4361ee, 0xc77dff, 0x4cc9f0, 0xf72585, 0x7b6cf6}, 2.4f, false, true, {0.1f, 1.9f, 2.2f, 1}},  // neon
    };
    return s[(map >= 1 && map <= kMaps) ? map - 1 : 0];
}

const Color kGlassT = rgb(0x24303d);
const Color kDark = rgb(0x202226);
const Color kTyreT = rgb(0x1a1a1a);
const Color kRimT = rgb(0x9ca3ab);

struct Parts {
    MeshBuilder& mb;
    const Style& st;
    Color paint;
    // Solid blocks of the body: what lies wholly inside them (the tops of
    // the wheels, the backs of lamps set into the body) never shows.
    std::vector<std::pair<vec3, vec3>> solids;
    bool distant = false;  // the look from far behind: fewer sides to round things
    void solid(vec3 lo, vec3 hi) { solids.emplace_back(lo, hi); }
    Color tail() const { return glow(rgb(0xff2018), st.lampGlow); }

    void wheels(float w, float r, std::initializer_list<float> axles) {
        for (float z : axles)
            for (float sx : {-1.0f, 1.0f}) {
                const float x = sx * (w * 0.5f - 0.12f);
                if (distant) {
                    // Square at a few pixels across, its edge on the road.
                    mb.push();
                    mb.translate({x, r * 0.7071f, z});
                    mb.revolve({{-0.13f, 0.0f}, {-0.13f, r}, {0.13f, r}, {0.13f, 0.0f}}, 0, 4, {kTyreT}, 45.0f);
                    mb.pop();
                } else {
                    mb.cylinder({x, r, z}, 0, r, 0.26f, 8, kTyreT, kTyreT);
                }
                // The hub cap, on the face that shows.
                const float xo = x + sx * 0.135f, k = r * 0.55f;
                const int sides = distant ? 4 : 6;
                for (int i = 0; i < sides; ++i) {
                    const float step = 6.2831853f / static_cast<float>(sides);
                    const float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
                    mb.triToward({xo, r, z}, {xo, r + std::sin(a0) * k, z + std::cos(a0) * k},
                                 {xo, r + std::sin(a1) * k, z + std::cos(a1) * k}, vec3(sx, 0, 0), kRimT);
                }
            }
    }
    void tailLamps(float w, float y, float z, float size = 0.28f) {
        for (float sx : {-1.0f, 1.0f}) mb.box({sx * (w * 0.5f - 0.25f), y, z - 0.01f}, {size, 0.16f, 0.04f}, tail());
        mb.box({0.0f, y - 0.22f, z - 0.01f}, {0.5f, 0.12f, 0.03f}, rgb(0xf0f0e8));  // number plate
    }
    void headLamps(float w, float y, float z) {
        const Color c = glow(rgb(0xfff6d8), st.lampGlow * 1.1f);
        for (float sx : {-1.0f, 1.0f}) mb.box({sx * (w * 0.5f - 0.3f), y, z + 0.01f}, {0.36f, 0.14f, 0.04f}, c);
    }
    void snowCap(float w, float y, float z0, float z1) {
        if (st.snowRoofs) mb.box({0.0f, y + 0.06f, (z0 + z1) * 0.5f}, {w - 0.05f, 0.12f, z1 - z0 - 0.05f}, rgb(0xf7fbff));
    }
    void neon(float w, float len) {
        if (!st.underglow) return;
        for (float sx : {-1.0f, 1.0f}) mb.box({sx * (w * 0.5f + 0.01f), 0.32f, 0.0f}, {0.03f, 0.06f, len * 0.8f}, st.neon);
        mb.box({0.0f, 0.32f, -len * 0.5f - 0.01f}, {w * 0.8f, 0.06f, 0.03f}, st.neon);
    }
    // A car: lower body, glasshouse, roof, lamps, wheels.
    void car(vec3 size, float sill, float belt, float cabRear, float cabFront, float roofRear, float roofFront,
             float nose, float tailTop) {
        const float w = size.x, h = size.z * 0.5f;
        const std::vector<vec2> lower = {{-h, sill}, {h, sill}, {h, nose - 0.1f}, {h - 0.25f, nose},
                                         {cabFront, belt}, {cabRear, belt}, {-h, tailTop}};
        mb.extrudeX(lower, -w * 0.5f, w * 0.5f, paint, paint);
        solid({-w * 0.5f, sill, -h}, {w * 0.5f, std::min({nose - 0.1f, belt, tailTop}), h});
        const float inset = 0.14f;
        const std::vector<vec2> cabin = {{cabRear, belt - 0.02f}, {cabFront, belt - 0.02f}, {roofFront, size.y - 0.06f},
                                         {roofRear, size.y - 0.06f}};
        mb.extrudeX(cabin, -w * 0.5f + inset, w * 0.5f - inset, kGlassT, kGlassT);
        mb.box({0.0f, size.y - 0.03f, (roofFront + roofRear) * 0.5f}, {w - inset * 2.0f + 0.04f, 0.06f, roofFront - roofRear + 0.04f},
               paint);
        snowCap(w - inset * 2.0f, size.y, roofRear, roofFront);
        tailLamps(w, tailTop - 0.15f, -h);
        headLamps(w, nose - 0.12f, h);
        mb.box({0.0f, sill + 0.08f, -h - 0.03f}, {w, 0.16f, 0.08f}, kDark);
        neon(w, size.z);
    }
};

float colourGap(const Color& a, const Color& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// Traffic is never painted like one of the player's cars: at a glance the
// player must not take a traffic car for their own. A paint too close to a
// player's car takes on a shift in hue and brightness until it is clear of all.
Color clearOfPlayerCars(Color paint) {
    for (int round = 0; round < 6; ++round) {
        bool close = false;
        for (int car = 1; car <= kCars; ++car)
            if (colourGap(paint, carShape(car).paint) < kTrafficPaintGap) close = true;
        if (!close) break;
        paint = Color{paint.g * 0.85f + 0.1f, paint.b * 0.85f + 0.08f, paint.r * 0.85f + 0.06f, paint.a};
    }
    return paint;
}

Color paintOf(int cls, int map) {
    const Style& st = style(map);
    Color paint = rgb(st.paints[static_cast<std::size_t>(cls - 1)]);
    if (st.dust > 0.0f) paint = mixc(paint, rgb(0xd8c3a0), st.dust);
    return clearOfPlayerCars(paint);
}

void buildTraffic(MeshBuilder& mb, int cls, int map, bool distant) {
    const Style& st = style(map);
    const Color paint = paintOf(cls, map);
    Parts p{mb, st, paint};
    p.distant = distant;
    const glm::dvec3 sz = trafficCarSize(cls);
    const vec3 size(sz);
    const float w = size.x, h = size.z * 0.5f;

    switch (cls) {
    case 1:  // hatchback
        p.car(size, 0.3f, 0.95f, -1.9f, 0.55f, -1.8f, -0.15f, 0.75f, 0.98f);
        p.wheels(w, 0.33f, {1.3f, -1.3f});
        break;
    case 2:  // three-box saloon
        p.car(size, 0.3f, 0.92f, -1.1f, 0.8f, -0.75f, 0.15f, 0.72f, 0.9f);
        p.wheels(w, 0.33f, {1.35f, -1.35f});
        break;
    case 3: {  // SUV, a jeep with a rack in the canyon
        p.car(size, 0.5f, 1.45f, -2.55f, 1.0f, -2.5f, 0.6f, 1.2f, 1.45f);
        p.wheels(w, 0.45f, {1.75f, -1.75f});
        if (map == 7) {
            for (float sx : {-0.9f, 0.9f}) mb.box({sx, size.y + 0.08f, -0.9f}, {0.06f, 0.08f, 2.6f}, kDark);
            mb.box({0.0f, size.y + 0.2f, -1.0f}, {1.2f, 0.25f, 1.2f}, rgb(0x5e503f));
            mb.cylinder({0.0f, 1.2f, -h - 0.15f}, 2, 0.42f, 0.25f, 10, kTyreT, kTyreT);
        } else {
            for (float sx : {-0.9f, 0.9f}) mb.box({sx, size.y + 0.05f, -0.9f}, {0.05f, 0.06f, 2.4f}, kDark);
        }
        break;
    }
    case 4: {  // van; a camper with a surfboard at the beach
        const std::vector<vec2> body = {{-h, 0.4f}, {h, 0.4f}, {h, 1.1f}, {h - 0.6f, 1.4f}, {h - 1.3f, size.y}, {-h, size.y}};
        mb.extrudeX(body, -w * 0.5f, w * 0.5f, paint, paint);
        p.solid({-w * 0.5f, 0.4f, -h}, {w * 0.5f, 1.1f, h});
        // Windscreen and side windows.
        for (float sx : {-1.0f, 1.0f}) {
            mb.box({sx * (w * 0.5f + 0.006f), 1.65f, 0.3f}, {0.012f, 0.5f, 3.4f}, kGlassT);
        }
        mb.extrudeX({{h - 0.62f, 1.42f}, {h - 0.55f, 1.42f}, {h - 1.25f, size.y - 0.1f}, {h - 1.32f, size.y - 0.1f}},
                    -w * 0.5f + 0.1f, w * 0.5f - 0.1f, kGlassT, kGlassT);
        // Rear doors with their windows and the seam between them.
        for (float sx : {-0.5f, 0.5f}) mb.box({sx, 1.65f, -h - 0.006f}, {0.8f, 0.55f, 0.012f}, kGlassT);
        mb.box({0.0f, 1.2f, -h - 0.01f}, {0.03f, 1.5f, 0.01f}, shade(paint, 0.6f));
        p.snowCap(w, size.y, -h, h - 1.3f);
        p.tailLamps(w, 0.95f, -h, 0.22f);
        p.headLamps(w, 0.95f, h);
        mb.box({0.0f, 0.5f, -h - 0.03f}, {w, 0.18f, 0.08f}, kDark);
        p.wheels(w, 0.38f, {1.8f, -1.7f});
        p.neon(w, size.z);
        if (map == 6) {
            mb.taper({0.0f, size.y, -0.3f}, {0.6f, 0.08f, 3.6f}, 0.15f, 0.4f, 0.2f, rgb(0xffd166), rgb(0xffd166));
            mb.box({0.0f, size.y + 0.085f, -0.3f}, {0.1f, 0.01f, 3.2f}, rgb(0xef476f));
        }
        break;
    }
    case 5: {  // box truck; a hay truck on the farm, a sand-coloured box in the desert
        const float cabFront = h, cabRear = h - 2.0f;
        mb.extrudeX({{cabRear, 0.55f}, {cabFront, 0.55f}, {cabFront, 1.6f}, {cabFront - 0.3f, 2.7f}, {cabRear, 2.75f}},
                    -w * 0.5f, w * 0.5f, paint, paint);
        p.solid({-w * 0.5f, 0.55f, cabRear}, {w * 0.5f, 1.6f, cabFront});
        mb.box({0.0f, 2.2f, cabFront - 0.14f}, {w - 0.3f, 0.7f, 0.02f}, kGlassT);
        for (float sx : {-1.0f, 1.0f}) mb.box({sx * (w * 0.5f + 0.006f), 2.15f, cabFront - 0.8f}, {0.012f, 0.6f, 0.9f}, kGlassT);
        p.headLamps(w, 0.9f, h);
        mb.box({0.0f, 0.7f, -0.6f}, {w - 0.6f, 0.3f, cabRear + h}, kDark);  // chassis
        if (map == 8) {
            mb.box({0.0f, 1.0f, -h + (cabRear + h) * 0.5f - 0.1f}, {w, 0.14f, cabRear + h - 0.2f}, rgb(0x6b4f2a));
            for (float z = -h + 0.8f; z < cabRear - 0.6f; z += 1.5f)
                for (float sx : {-0.65f, 0.65f}) {
                    mb.cylinder({sx, 1.72f, z}, 0, 0.65f, 1.1f, 10, rgb(0xe9c46a), rgb(0xd4a94f));
                }
            mb.cylinder({0.0f, 2.85f, -h + 2.3f}, 0, 0.6f, 1.1f, 10, rgb(0xe9c46a), rgb(0xd4a94f));
            p.tailLamps(w, 0.85f, -h);
        } else {
            Color cargo = map == 2 ? rgb(0xe2c290) : rgb(0xf2f2f0);
            if (map == 9) cargo = rgb(0x8d99ae);
            if (map == 10) cargo = rgb(0x180030);
            mb.box({0.0f, 2.05f, -h + (cabRear - 0.15f + h) * 0.5f}, {w, 2.3f, cabRear - 0.15f + h}, cargo, shade(cargo, 1.08f));
            p.solid({-w * 0.5f, 0.9f, -h}, {w * 0.5f, 3.2f, cabRear - 0.15f});
            // A stripe in the map's paint and the roll-up door at the back.
            for (float sx : {-1.0f, 1.0f})
                mb.box({sx * (w * 0.5f + 0.006f), 2.0f, -h + (cabRear + h) * 0.5f}, {0.012f, 0.5f, cabRear + h - 0.6f},
                       st.underglow ? st.neon : paint);
            mb.box({0.0f, 1.95f, -h - 0.006f}, {w - 0.3f, 2.0f, 0.012f}, shade(cargo, 0.82f));
            for (float y = 1.1f; y < 2.9f; y += 0.25f) mb.box({0.0f, y, -h - 0.012f}, {w - 0.32f, 0.03f, 0.01f}, shade(cargo, 0.7f));
            p.snowCap(w, 3.2f, -h, cabRear - 0.15f);
            p.tailLamps(w, 0.95f, -h);
        }
        p.wheels(w, 0.5f, {h - 1.1f, -h + 2.6f, -h + 1.4f});
        p.neon(w, size.z);
        break;
    }
    default: {  // class 6: bus; logging truck in the forest, tanker in the industrial zone
        if (map == 4 || map == 9) {
            const float cabRear = h - 2.1f;
            mb.extrudeX({{cabRear, 0.55f}, {h, 0.55f}, {h, 1.6f}, {h - 0.35f, 2.8f}, {cabRear, 2.85f}}, -w * 0.5f, w * 0.5f,
                        paint, paint);
            p.solid({-w * 0.5f, 0.55f, cabRear}, {w * 0.5f, 1.6f, h});
            mb.box({0.0f, 2.25f, h - 0.15f}, {w - 0.3f, 0.7f, 0.02f}, kGlassT);
            p.headLamps(w, 0.9f, h);
            mb.box({0.0f, 0.8f, (cabRear - h) * 0.5f}, {w - 0.4f, 0.35f, cabRear + h - 0.2f}, kDark);
            if (map == 4) {
                const Color bark = rgb(0x7a5230), cut = rgb(0xd9b38c);
                for (int row = 0; row < 3; ++row)
                    for (int i = 0; i < 4 - row; ++i) {
                        const float x = -0.95f + 0.62f * static_cast<float>(i) + 0.31f * static_cast<float>(row);
                        mb.cylinder({x, 1.3f + 0.55f * static_cast<float>(row), (cabRear - 0.2f - h) * 0.5f}, 2, 0.3f,
                                    cabRear - 0.3f + h, 8, bark, cut);
                    }
                for (float z : {-h + 0.8f, cabRear - 0.8f})
                    for (float sx : {-1.0f, 1.0f}) mb.box({sx * (w * 0.5f - 0.05f), 1.9f, z}, {0.1f, 2.0f, 0.12f}, kDark);
            } else {
                const Color tank = rgb(0xd8dde3);
                mb.cylinder({0.0f, 1.95f, (cabRear - 0.2f - h) * 0.5f}, 2, 1.2f, cabRear - 0.4f + h, 16, tank, shade(tank, 0.9f));
                for (float z = -h + 1.0f; z < cabRear - 0.5f; z += 1.8f)
                    mb.cylinder({0.0f, 1.95f, z}, 2, 1.23f, 0.12f, 16, rgb(0xf77f00), rgb(0xf77f00));
                // Hazard chevrons on the tail.
                for (int i = 0; i < 5; ++i)
                    mb.box({-0.8f + 0.4f * static_cast<float>(i), 0.95f, -h - 0.02f}, {0.2f, 0.3f, 0.02f},
                           (i & 1) ? rgb(0x111111) : rgb(0xffc300));
            }
            p.tailLamps(w, 1.2f, -h);
            p.wheels(w, 0.5f, {h - 1.2f, -h + 2.5f, -h + 1.3f});
        } else {
            const std::vector<vec2> body = {{-h, 0.45f}, {h, 0.45f}, {h, 2.9f}, {h - 0.3f, size.y}, {-h + 0.2f, size.y}, {-h, 2.95f}};
            mb.extrudeX(body, -w * 0.5f, w * 0.5f, paint, paint);
            p.solid({-w * 0.5f, 0.45f, -h}, {w * 0.5f, 2.9f, h});
            for (float sx : {-1.0f, 1.0f}) mb.box({sx * (w * 0.5f + 0.006f), 2.1f, 0.2f}, {0.012f, 0.9f, size.z - 1.4f}, kGlassT);
            mb.box({0.0f, 2.1f, h + 0.006f}, {w - 0.2f, 1.3f, 0.012f}, kGlassT);
            mb.box({0.0f, 2.35f, -h - 0.006f}, {w - 0.5f, 0.7f, 0.012f}, kGlassT);
            mb.box({0.0f, 2.92f, h + 0.01f}, {w - 0.6f, 0.28f, 0.02f}, glow(rgb(0xffb703), st.lampGlow));
            mb.box({0.0f, size.y + 0.12f, -h + 1.2f}, {w - 0.6f, 0.24f, 1.8f}, shade(paint, 0.75f));  // roof unit
            p.snowCap(w, size.y, -h + 0.2f, h - 0.3f);
            p.tailLamps(w, 1.0f, -h);
            p.headLamps(w, 0.9f, h);
            mb.box({0.0f, 0.55f, -h - 0.03f}, {w, 0.2f, 0.08f}, kDark);
            p.wheels(w, 0.5f, {h - 1.6f, -h + 2.0f});
        }
        p.neon(w, size.z);
        break;
    }
    }
    for (const auto& [lo, hi] : p.solids) mb.dropInside(lo, hi);
    // Traffic stays upright on the road and every camera is at least ~2 m
    // up: what looks down from below that never shows.
    mb.dropFacingAway({-1e6f, 1.9f, -1e6f}, {1e6f, 1e6f, 1e6f});
    // Drawn far ahead of the camera, the nose and whatever faces forwards
    // is out of sight.
    if (distant) mb.dropFacingAway({-40.0f, 1.9f, -1e6f}, {40.0f, 40.0f, -kDistantBehind});
}

}  // namespace

glm::dvec3 trafficCarSize(int cls) {
    if (cls <= 2) return {2.0, 1.5, 4.2};
    if (cls <= 4) return {2.4, 2.2, 5.5};
    return {2.8, 3.2, 9.0};
}

eng::Color trafficPaint(int cls, int map) {
    return paintOf((cls >= 1 && cls <= kTrafficClasses) ? cls : 1, (map >= 1 && map <= kMaps) ? map : 1);
}

eng::MeshPtr trafficCar(int cls, int map) {
    static std::map<std::pair<int, int>, eng::MeshPtr> cache;
    const int c = (cls >= 1 && cls <= kTrafficClasses) ? cls : 1;
    const int m = (map >= 1 && map <= kMaps) ? map : 1;
    auto& mesh = cache[{c, m}];
    if (!mesh) {
        MeshBuilder near, far;
        buildTraffic(near, c, m, false);
        buildTraffic(far, c, m, true);
        mesh = buildWithDistant(near, far, "traffic" + std::to_string(m) + "_" + std::to_string(c), kDistantPixels);
    }
    return mesh;
}

}  // namespace scene::look
