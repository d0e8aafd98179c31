// The ten player cars, their wheels and the wreck. Each car has its own
// silhouette and colour so that a player tells them apart at a glance from
// the camera behind: the roofline, what sits on the roof or the tail, the
// paint.
#include "scene/Look.h"
#include "scene/LookMeshBuilder.h"

#include <cmath>
#include <map>
#include <tuple>

namespace scene::look {

namespace {

enum Extra : unsigned {
    kStripes = 1u << 0,      // two racing stripes over hood, roof and tail
    kDucktail = 1u << 1,     // small lip spoiler
    kWing = 1u << 2,         // tall rear wing
    kTaxiSign = 1u << 3,
    kChecker = 1u << 4,      // chequered band along the sides
    kLightBar = 1u << 5,     // red and blue police lights
    kTwoTone = 1u << 6,      // doors in the second colour
    kRoofRack = 1u << 7,
    kSpare = 1u << 8,        // spare wheel on the tail
    kBullBar = 1u << 9,
    kBed = 1u << 10,         // open load bed behind the cab
    kRollBar = 1u << 11,
    kIntakes = 1u << 12,     // black side intakes
    kRound = 1u << 13,       // rounded roof and fenders
    kWindowBand = 1u << 14,  // long side window band (vans)
    kGlowLines = 1u << 15,   // light strips front, back and along the sill
    kDualExhaust = 1u << 16,
    kPushBar = 1u << 17,
};

struct Design {
    std::string name;
    float length, width;
    float sill;           // y of the body's underside
    float wheelR, wheelW;
    float frontAxle, rearAxle;
    // Top line of the lower body, front to back, (z, y): nose, hood, belt, tail.
    std::vector<vec2> top;
    // The glasshouse: rear base z, front base z, front top z, rear top z, roof y.
    float cabinRear, cabinFront, roofFront, roofRear, roofY;
    float cabinInset;  // x inset of the glasshouse from the body side
    Color paint, second, glass, trim;
    Color rim, hub, tyre;
    int spokes;
    unsigned extras;
};

const Color kGlass = rgb(0x1f2a3a);
const Color kTrim = rgb(0x22252b);
const Color kTyre = rgb(0x1b1b1d);
const Color kChrome = rgb(0xd6d9de);
const Color kHeadlight{1.7f, 1.65f, 1.4f, 1.0f};
const Color kTaillight{1.6f, 0.12f, 0.08f, 1.0f};

const std::vector<Design>& designs() {
    static const std::vector<Design> d = {
        // 1: a short red hatchback with an upright tail.
        {"Hatch", 3.9f, 1.9f, 0.28f, 0.34f, 0.24f, 1.25f, -1.25f,
         {{1.95f, 0.62f}, {1.85f, 0.78f}, {0.95f, 0.88f}, {-1.85f, 0.92f}, {-1.95f, 0.86f}},
         -1.85f, 0.85f, 0.05f, -1.75f, 1.45f, 0.12f,
         rgb(0xd62828), rgb(0xf1f1f1), kGlass, kTrim, rgb(0xc9ccd2), rgb(0x8a8f98), kTyre, 5, 0},
        // 2: a yellow taxi saloon with its roof sign and chequered band.
        {"Taxi", 4.5f, 1.95f, 0.28f, 0.35f, 0.25f, 1.45f, -1.4f,
         {{2.25f, 0.62f}, {2.1f, 0.82f}, {1.05f, 0.92f}, {-1.5f, 0.94f}, {-2.2f, 0.9f}, {-2.25f, 0.78f}},
         -1.35f, 0.95f, 0.2f, -0.8f, 1.42f, 0.14f,
         rgb(0xf6c413), rgb(0x161616), kGlass, kTrim, rgb(0x3a3d42), kChrome, kTyre, 0, kTaxiSign | kChecker},
        // 3: a deep blue muscle car: long hood, low roof, white stripes, lip spoiler.
        {"Muscle", 4.7f, 2.05f, 0.26f, 0.37f, 0.3f, 1.5f, -1.5f,
         {{2.35f, 0.6f}, {2.25f, 0.8f}, {0.6f, 0.9f}, {-1.9f, 0.92f}, {-2.3f, 0.9f}, {-2.35f, 0.74f}},
         -1.55f, 0.55f, -0.15f, -1.05f, 1.28f, 0.16f,
         rgb(0x1c46c9), rgb(0xf4f4f4), kGlass, kTrim, kChrome, rgb(0x9aa0a8), kTyre, 8,
         kStripes | kDucktail | kDualExhaust},
        // 4: an olive off-roader: tall, square, big wheels, rack, spare wheel.
        {"Ranger", 4.3f, 2.05f, 0.48f, 0.46f, 0.34f, 1.35f, -1.35f,
         {{2.15f, 0.95f}, {2.1f, 1.2f}, {1.0f, 1.25f}, {-2.15f, 1.25f}},
         -2.05f, 0.95f, 0.75f, -2.0f, 1.95f, 0.08f,
         rgb(0x5d7a2c), rgb(0x2c3320), kGlass, kTrim, rgb(0xd8c9a0), rgb(0x4b4f45), kTyre, 6,
         kRoofRack | kSpare | kBullBar},
        // 5: an orange pickup: cab up front, open bed, roll bar with lamps.
        {"Pickup", 4.8f, 2.0f, 0.44f, 0.42f, 0.3f, 1.55f, -1.5f,
         {{2.4f, 0.9f}, {2.3f, 1.1f}, {1.2f, 1.18f}, {-2.4f, 1.18f}},
         -0.45f, 1.05f, 0.75f, -0.42f, 1.85f, 0.08f,
         rgb(0xf0761b), rgb(0x3b3b3b), kGlass, kTrim, rgb(0x9da2a8), rgb(0x5a5e64), kTyre, 6, kBed | kRollBar},
        // 6: a lime supercar: a low wedge with a tall wing.
        {"Viper", 4.5f, 2.1f, 0.2f, 0.34f, 0.3f, 1.45f, -1.4f,
         {{2.25f, 0.42f}, {2.0f, 0.55f}, {0.8f, 0.72f}, {-1.6f, 0.82f}, {-2.25f, 0.8f}, {-2.25f, 0.6f}},
         -1.45f, 0.75f, -0.05f, -1.0f, 1.1f, 0.22f,
         rgb(0x7fd81e), rgb(0x151515), rgb(0x141b24), kTrim, rgb(0x111111), rgb(0x7fd81e), kTyre, 10,
         kWing | kIntakes},
        // 7: a police saloon: black and white, red and blue light bar.
        {"Patrol", 4.6f, 1.98f, 0.28f, 0.35f, 0.25f, 1.5f, -1.45f,
         {{2.3f, 0.62f}, {2.15f, 0.82f}, {1.1f, 0.93f}, {-1.5f, 0.95f}, {-2.25f, 0.92f}, {-2.3f, 0.78f}},
         -1.4f, 1.0f, 0.25f, -0.85f, 1.44f, 0.14f,
         rgb(0x15171c), rgb(0xf2f2f2), kGlass, kTrim, rgb(0x55595f), kChrome, kTyre, 0, kLightBar | kTwoTone | kPushBar},
        // 8: a turquoise retro bug: round roof, round fenders, chrome bumpers.
        {"Bubble", 4.0f, 1.85f, 0.3f, 0.36f, 0.22f, 1.2f, -1.2f,
         {{2.0f, 0.55f}, {1.85f, 0.78f}, {1.35f, 0.86f}, {-1.7f, 0.9f}, {-2.0f, 0.7f}},
         -1.65f, 0.95f, 0.35f, -1.15f, 1.5f, 0.2f,
         rgb(0x17b3ad), rgb(0xf3ead2), kGlass, kTrim, rgb(0xf3ead2), kChrome, kTyre, 0, kRound},
        // 9: a violet people carrier: a tall box with a long window band.
        {"Shuttle", 4.6f, 2.0f, 0.3f, 0.36f, 0.26f, 1.55f, -1.5f,
         {{2.3f, 0.72f}, {2.2f, 0.95f}, {1.7f, 1.05f}, {-2.3f, 1.08f}},
         -2.2f, 1.65f, 0.95f, -2.15f, 1.95f, 0.06f,
         rgb(0x8e44c9), rgb(0xf4f4f4), kGlass, kTrim, rgb(0xf4f4f4), rgb(0xb0b4ba), kTyre, 4, kWindowBand},
        // 10: a brushed-steel wedge from the future, with cyan light strips.
        {"Volt", 4.7f, 2.05f, 0.3f, 0.37f, 0.3f, 1.55f, -1.5f,
         {{2.35f, 0.78f}, {2.3f, 0.92f}, {-2.35f, 0.98f}},
         -1.6f, 2.2f, 0.0f, -0.05f, 1.55f, 0.1f,
         rgb(0xaab4bf), rgb(0x22e4ff), rgb(0x0f1720), rgb(0x16181d), rgb(0x0d0d0f), rgb(0x22e4ff), kTyre, 3,
         kGlowLines},
    };
    return d;
}

const Design& design(int car) {
    const auto& d = designs();
    const int i = (car >= 1 && car <= kCars) ? car - 1 : 0;
    return d[static_cast<std::size_t>(i)];
}

// The side profile of the lower body, with an arch cut over each wheel.
std::vector<vec2> lowerProfile(const Design& d) {
    std::vector<vec2> p;
    const float h = d.length * 0.5f;
    const float wheelY = d.wheelR;
    const float arch = d.wheelR + 0.07f;
    auto archOver = [&](float axle) {
        p.push_back({axle - arch, d.sill});
        const int steps = (d.extras & kRound) ? 9 : 6;
        for (int i = 0; i <= steps; ++i) {
            const float a = 3.14159265f * (1.0f - static_cast<float>(i) / steps);
            p.push_back({axle + std::cos(a) * arch, std::max(d.sill, wheelY + std::sin(a) * arch)});
        }
        p.push_back({axle + arch, d.sill});
    };
    p.push_back({-h + 0.08f, d.sill});
    archOver(d.rearAxle);
    archOver(d.frontAxle);
    p.push_back({h - 0.08f, d.sill});
    for (const vec2& t : d.top) p.push_back(t);
    // Remove repeats the arches may leave where they meet the sill.
    std::vector<vec2> out;
    for (const vec2& q : p)
        if (out.empty() || glm::length(q - out.back()) > 1e-4f) out.push_back(q);
    if (out.size() > 2 && glm::length(out.front() - out.back()) < 1e-4f) out.pop_back();
    return out;
}

// Height of the lower body's top line at z (for things that sit on it).
float topAt(const Design& d, float z) {
    const auto& t = d.top;
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        const float z0 = t[i].x, z1 = t[i + 1].x;
        if ((z <= z0 && z >= z1) || (z >= z0 && z <= z1)) {
            const float k = std::abs(z1 - z0) < 1e-5f ? 0.0f : (z - z0) / (z1 - z0);
            return t[i].y + (t[i + 1].y - t[i].y) * k;
        }
    }
    return t.back().y;
}

void addLamps(MeshBuilder& mb, const Design& d) {
    const float h = d.length * 0.5f;
    const float hw = d.width * 0.5f;
    const float noseY = d.top.front().y;
    if (d.extras & kGlowLines) {
        const Color c = glow(d.second, 1.8f);
        mb.box({0.0f, noseY + 0.06f, h + 0.01f}, {d.width - 0.2f, 0.07f, 0.04f}, c);
        mb.box({0.0f, topAt(d, -h + 0.05f) - 0.08f, -h - 0.01f}, {d.width - 0.15f, 0.08f, 0.04f}, glow(rgb(0xff2a3a), 1.7f));
        for (float sx : {-1.0f, 1.0f})
            mb.box({sx * (hw + 0.005f), d.sill + 0.06f, 0.0f}, {0.03f, 0.05f, d.length * 0.7f}, c);
        return;
    }
    const float round = (d.extras & kRound) ? 0.1f : 0.0f;
    for (float sx : {-1.0f, 1.0f}) {
        if (d.extras & kRound) {
            mb.cylinder({sx * (hw - 0.38f), noseY + 0.08f, h - 0.18f}, 2, 0.13f, 0.12f, 8, kChrome, kHeadlight);
        } else {
            mb.box({sx * (hw - 0.32f), noseY - 0.06f, h + 0.005f}, {0.42f, 0.13f, 0.04f}, kHeadlight);
        }
        const float tailY = topAt(d, -h + 0.05f) - 0.14f - round;
        mb.box({sx * (hw - 0.22f), tailY, -h - 0.005f}, {0.3f, 0.14f, 0.04f}, kTaillight);
    }
    // Number plate and bumpers.
    mb.box({0.0f, d.sill + 0.22f, -h - 0.01f}, {0.52f, 0.13f, 0.03f}, rgb(0xf2f2ea));
    const Color bumper = (d.extras & kRound) ? kChrome : d.trim;
    mb.box({0.0f, d.sill + 0.07f, -h - 0.02f}, {d.width - 0.04f, 0.14f, 0.1f}, bumper);
    mb.box({0.0f, d.sill + 0.07f, h + 0.02f}, {d.width - 0.04f, 0.14f, 0.1f}, bumper);
}

void buildBody(MeshBuilder& mb, const Design& d) {
    const float hw = d.width * 0.5f;
    const float h = d.length * 0.5f;
    const std::vector<vec2> lower = lowerProfile(d);

    if (d.extras & kBed) {
        // Seen from behind and above, a dark liner inside a painted rim reads
        // as an open load bed.
        mb.extrudeX(lower, -hw, hw, d.paint, d.paint);
        const float bedFront = d.cabinRear - 0.08f, bedBack = -h + 0.1f;
        const float y = d.top.back().y + 0.004f;
        mb.box({0.0f, y, (bedFront + bedBack) * 0.5f}, {d.width - 0.24f, 0.008f, bedFront - bedBack}, rgb(0x1e1f22));
        for (float z = bedBack + 0.25f; z < bedFront; z += 0.35f)
            mb.box({0.0f, y + 0.005f, z}, {d.width - 0.3f, 0.006f, 0.05f}, rgb(0x2e3034));
    } else if (d.extras & kTwoTone) {
        // Black nose and tail, white doors between the axles.
        mb.extrudeX(lower, -hw, hw, d.paint, d.paint);
        const float z0 = d.rearAxle + d.wheelR + 0.15f, z1 = d.frontAxle - d.wheelR - 0.15f;
        const float y1 = topAt(d, 0.0f) - 0.02f;
        for (float sx : {-1.0f, 1.0f})
            mb.box({sx * (hw + 0.006f), (d.sill + y1) * 0.5f, (z0 + z1) * 0.5f}, {0.012f, y1 - d.sill, z1 - z0}, d.second);
    } else {
        mb.extrudeX(lower, -hw, hw, d.paint, d.paint);
    }

    // The glasshouse and its roof.
    const float cw = hw - d.cabinInset;
    const float beltRear = topAt(d, d.cabinRear), beltFront = topAt(d, d.cabinFront);
    const float base = std::min(beltRear, beltFront) - 0.02f;
    if (d.extras & kRound) {
        // A domed roof: the glasshouse as an arc.
        std::vector<vec2> arc;
        const int steps = 10;
        const float zc = (d.cabinRear + d.cabinFront) * 0.5f, rz = (d.cabinFront - d.cabinRear) * 0.5f;
        const float ry = d.roofY - base;
        for (int i = 0; i <= steps; ++i) {
            const float a = 3.14159265f * static_cast<float>(i) / steps;
            arc.push_back({zc + std::cos(a) * rz, base + std::sin(a) * ry});
        }
        mb.extrudeX(arc, -cw, cw, kGlass, kGlass);
        std::vector<vec2> roof;
        for (int i = 2; i <= steps - 2; ++i) {
            const float a = 3.14159265f * static_cast<float>(i) / steps;
            roof.push_back({zc + std::cos(a) * (rz + 0.03f), base + std::sin(a) * (ry + 0.03f)});
        }
        for (int i = steps - 2; i >= 2; --i) {
            const float a = 3.14159265f * static_cast<float>(i) / steps;
            roof.push_back({zc + std::cos(a) * (rz - 0.1f), base + std::sin(a) * (ry - 0.1f)});
        }
        mb.extrudeX(roof, -cw - 0.02f, cw + 0.02f, d.paint, d.paint);
        // Round fenders over the wheels in the second colour.
        for (float axle : {d.frontAxle, d.rearAxle})
            for (float sx : {-1.0f, 1.0f})
                mb.sphere({sx * (hw - 0.12f), d.wheelR + 0.12f, axle}, {0.3f, 0.36f, d.wheelR + 0.22f}, 8, 4, d.second);
    } else {
        const std::vector<vec2> cabin = {{d.cabinRear, base}, {d.cabinFront, base}, {d.roofFront, d.roofY}, {d.roofRear, d.roofY}};
        mb.extrudeX(cabin, -cw, cw, d.glass, d.glass);
        // Pillars: the roof reads as a roof when its edges are painted.
        const float t = 0.07f;
        const std::vector<vec2> roof = {{d.roofRear - 0.02f, d.roofY - 0.01f}, {d.roofFront + 0.02f, d.roofY - 0.01f},
                                        {d.roofFront + 0.0f, d.roofY + t}, {d.roofRear + 0.0f, d.roofY + t}};
        mb.extrudeX(roof, -cw - 0.02f, cw + 0.02f, d.paint, d.paint);
        const Color pillar = (d.extras & kWindowBand) ? d.trim : d.paint;
        for (float sx : {-1.0f, 1.0f}) {
            mb.push();
            mb.translate({sx * (cw + 0.005f), 0.0f, 0.0f});
            // A-pillar and C-pillar as thin strips on the glass sides.
            mb.extrudeX({{d.cabinFront - 0.1f, base}, {d.cabinFront, base}, {d.roofFront + 0.02f, d.roofY},
                         {d.roofFront - 0.08f, d.roofY}},
                        -0.01f, 0.01f, pillar, pillar);
            mb.extrudeX({{d.cabinRear, base}, {d.cabinRear + 0.16f, base}, {d.roofRear + 0.16f, d.roofY},
                         {d.roofRear - 0.02f, d.roofY}},
                        -0.01f, 0.01f, pillar, pillar);
            const float bz = (d.roofFront + d.roofRear) * 0.5f * 0.5f + (d.cabinFront + d.cabinRear) * 0.25f;
            mb.box({0.0f, (base + d.roofY) * 0.5f, bz}, {0.02f, d.roofY - base, 0.1f}, pillar);
            mb.pop();
        }
    }

    // Things on the roof.
    const float roofTop = d.roofY + 0.07f;
    const float roofZ = (d.roofFront + d.roofRear) * 0.5f;
    if (d.extras & kStripes) {
        for (float sx : {-0.28f, 0.28f}) {
            mb.box({sx, topAt(d, 1.4f) + 0.005f, 1.45f}, {0.26f, 0.02f, 1.8f}, d.second);
            mb.box({sx, roofTop + 0.005f, roofZ}, {0.26f, 0.02f, d.roofFront - d.roofRear - 0.05f}, d.second);
            mb.box({sx, topAt(d, -1.9f) + 0.005f, -1.95f}, {0.26f, 0.02f, 0.7f}, d.second);
        }
    }
    if (d.extras & kTaxiSign) {
        mb.box({0.0f, roofTop + 0.14f, roofZ}, {0.75f, 0.26f, 0.3f}, glow(rgb(0xfff3b0), 1.3f), glow(rgb(0xfff3b0), 1.1f));
        mb.box({0.0f, roofTop + 0.14f, roofZ}, {0.78f, 0.1f, 0.33f}, kTrim);
    }
    if (d.extras & kChecker) {
        const float y = topAt(d, 0.0f) - 0.16f;
        int i = 0;
        for (float z = d.rearAxle + 0.5f; z < d.frontAxle - 0.5f; z += 0.2f, ++i)
            for (float sx : {-1.0f, 1.0f})
                mb.box({sx * (hw + 0.006f), y + ((i & 1) ? 0.05f : -0.05f), z + 0.1f}, {0.012f, 0.1f, 0.2f},
                       (i & 1) ? rgb(0x111111) : rgb(0xf5f5f5));
    }
    if (d.extras & kLightBar) {
        mb.box({0.0f, roofTop + 0.04f, roofZ}, {1.3f, 0.08f, 0.3f}, kTrim);
        mb.box({-0.33f, roofTop + 0.13f, roofZ}, {0.6f, 0.12f, 0.26f}, glow(rgb(0xff2020), 1.8f));
        mb.box({0.33f, roofTop + 0.13f, roofZ}, {0.6f, 0.12f, 0.26f}, glow(rgb(0x2050ff), 1.8f));
    }
    if (d.extras & kRoofRack) {
        for (float sx : {-1.0f, 1.0f}) mb.box({sx * (cw - 0.08f), roofTop + 0.09f, roofZ}, {0.06f, 0.06f, 2.3f}, kTrim);
        for (float z : {-1.6f, -0.8f, 0.0f, 0.6f}) mb.box({0.0f, roofTop + 0.09f, z}, {cw * 2.0f - 0.1f, 0.05f, 0.06f}, kTrim);
        mb.box({0.2f, roofTop + 0.22f, -0.6f}, {0.9f, 0.22f, 0.8f}, rgb(0x8b5a2b));  // a crate
    }
    if (d.extras & kSpare) {
        mb.cylinder({0.0f, d.sill + 0.75f, -h - 0.15f}, 2, 0.4f, 0.25f, 12, kTyre, kTyre);
        mb.cylinder({0.0f, d.sill + 0.75f, -h - 0.15f}, 2, 0.24f, 0.27f, 10, d.rim, d.rim);
    }
    if (d.extras & kBullBar) {
        for (float sx : {-1.0f, 1.0f}) mb.box({sx * 0.55f, d.sill + 0.45f, h + 0.15f}, {0.08f, 0.8f, 0.08f}, kTrim);
        mb.box({0.0f, d.sill + 0.8f, h + 0.15f}, {1.3f, 0.08f, 0.08f}, kTrim);
        mb.box({0.0f, d.sill + 0.3f, h + 0.15f}, {1.6f, 0.1f, 0.1f}, kTrim);
    }
    if (d.extras & kPushBar) {
        mb.box({0.0f, d.sill + 0.35f, h + 0.12f}, {1.1f, 0.35f, 0.08f}, kTrim);
    }
    if (d.extras & kRollBar) {
        const float z = d.cabinRear - 0.35f;
        const float y0 = d.top.back().y, y1 = d.roofY + 0.15f;
        for (float sx : {-1.0f, 1.0f}) mb.box({sx * (hw - 0.15f), (y0 + y1) * 0.5f, z}, {0.08f, y1 - y0, 0.08f}, kTrim);
        mb.box({0.0f, y1, z}, {d.width - 0.22f, 0.08f, 0.08f}, kTrim);
        for (float sx : {-0.45f, -0.15f, 0.15f, 0.45f}) mb.box({sx, y1 + 0.1f, z}, {0.2f, 0.14f, 0.12f}, glow(rgb(0xfff4c0), 1.4f));
    }
    if (d.extras & kDucktail) {
        const float y = topAt(d, -h + 0.1f);
        mb.taper({0.0f, y, -h + 0.15f}, {d.width - 0.2f, 0.1f, 0.3f}, 0.0f, 0.2f, 0.0f, kTrim, kTrim);
    }
    if (d.extras & kWing) {
        const float y = topAt(d, -h + 0.3f);
        for (float sx : {-0.6f, 0.6f}) mb.box({sx, y + 0.22f, -h + 0.3f}, {0.07f, 0.44f, 0.2f}, d.second);
        mb.taper({0.0f, y + 0.42f, -h + 0.25f}, {d.width - 0.1f, 0.08f, 0.5f}, 0.0f, 0.3f, 0.0f, d.second, d.second);
    }
    if (d.extras & kIntakes) {
        for (float sx : {-1.0f, 1.0f})
            mb.box({sx * (hw + 0.006f), d.sill + 0.25f, -0.3f}, {0.012f, 0.22f, 0.8f}, rgb(0x0b0b0b));
    }
    if (d.extras & kWindowBand) {
        const float y0 = topAt(d, 0.0f) + 0.02f, y1 = d.roofY - 0.08f;
        for (float sx : {-1.0f, 1.0f})
            mb.box({sx * (cw + 0.012f), (y0 + y1) * 0.5f, -0.2f}, {0.012f, y1 - y0, 3.2f}, d.glass);
        mb.box({0.0f, roofTop + 0.02f, roofZ}, {cw * 2.0f, 0.03f, d.roofFront - d.roofRear - 0.1f}, d.second);
    }
    if (d.extras & kGlowLines) {
        // A roof edge light and a dark glass nose.
        mb.box({0.0f, roofTop + 0.01f, roofZ}, {0.08f, 0.02f, 2.0f}, glow(d.second, 1.5f));
    }
    if (d.extras & kDualExhaust) {
        for (float sx : {-0.5f, 0.5f})
            mb.cylinder({sx, d.sill + 0.08f, -h - 0.08f}, 2, 0.06f, 0.2f, 8, kChrome, rgb(0x111111));
    }
    // Mirrors.
    for (float sx : {-1.0f, 1.0f})
        mb.box({sx * (hw + 0.08f), topAt(d, d.cabinFront) + 0.1f, d.cabinFront - 0.15f}, {0.14f, 0.1f, 0.12f}, d.paint);
    addLamps(mb, d);
}

}  // namespace

const CarShape& carShape(int car) {
    static const std::vector<CarShape> shapes = [] {
        std::vector<CarShape> v;
        for (const Design& d : designs()) {
            CarShape s;
            s.name = d.name;
            float top = d.roofY + 0.07f;
            if (d.extras & (kTaxiSign | kLightBar | kRoofRack | kRollBar)) top += 0.25f;
            s.size = {d.width, top, d.length};
            s.wheelRadius = d.wheelR;
            s.wheelWidth = d.wheelW;
            s.frontAxleZ = d.frontAxle;
            s.rearAxleZ = d.rearAxle;
            s.wheelX = d.width * 0.5 - d.wheelW * 0.45;
            const float h = d.length * 0.5f;
            s.headlight = {d.width * 0.5 - 0.32, d.top.front().y - 0.06, h + 0.05};
            s.taillight = {d.width * 0.5 - 0.22, topAt(d, -h + 0.05f) - 0.14, -h - 0.05};
            s.exhaust = {(d.extras & kDualExhaust) ? 0.5 : 0.55, d.sill + 0.08, -h - 0.15};
            s.paint = d.paint;
            v.push_back(s);
        }
        return v;
    }();
    const int i = (car >= 1 && car <= kCars) ? car - 1 : 0;
    return shapes[static_cast<std::size_t>(i)];
}

eng::MeshPtr carBody(int car) {
    static std::map<int, eng::MeshPtr> cache;
    const int c = (car >= 1 && car <= kCars) ? car : 1;
    auto& m = cache[c];
    if (!m) {
        MeshBuilder mb;
        buildBody(mb, design(c));
        m = mb.build("car" + std::to_string(c));
    }
    return m;
}

eng::MeshPtr carWheel(int car, double radius, double width) {
    static std::map<std::tuple<int, double, double>, eng::MeshPtr> cache;
    const int c = (car >= 1 && car <= kCars) ? car : 1;
    auto& m = cache[{c, radius, width}];
    if (m) return m;
    const Design& d = design(c);
    const float r = static_cast<float>(radius), hw = static_cast<float>(width) * 0.5f;
    MeshBuilder mb;
    const Color side = shade(d.tyre, 1.15f);
    // Tyre: sidewalls, rounded shoulders, tread.
    mb.revolve({{-hw, 0.0f}, {-hw, r * 0.88f}, {-hw * 0.75f, r}, {hw * 0.75f, r}, {hw, r * 0.88f}, {hw, 0.0f}}, 0, 12,
               {side, d.tyre, shade(d.tyre, 0.8f), d.tyre, side});
    // Rim faces on both sides, a little proud of the tyre.
    const float rimR = r * 0.62f;
    const bool glowRim = (d.extras & kGlowLines) != 0;
    const Color rim = glowRim ? rgb(0x111318) : d.rim;
    mb.cylinder({0.0f, 0.0f, 0.0f}, 0, rimR, hw * 2.0f + 0.02f, 10, rim, rim);
    if (glowRim) mb.torus({0.0f, 0.0f, 0.0f}, 0, rimR * 0.92f, 0.02f, 10, 3, glow(d.second, 1.8f));
    for (float sx : {-1.0f, 1.0f}) {
        const float x = sx * (hw + 0.015f);
        const vec3 out(sx, 0.0f, 0.0f);
        // Spokes (or, on steel wheels, a ring of holes): flat on the face, so
        // the wheel is seen to turn.
        const int n = d.spokes > 0 ? d.spokes : 6;
        for (int i = 0; i < n; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / n;
            const vec3 dir(0.0f, std::sin(a), std::cos(a)), across(0.0f, std::cos(a), -std::sin(a));
            if (d.spokes > 0) {
                const float w = rimR * (d.spokes > 6 ? 0.07f : 0.11f);
                const vec3 p0 = vec3(x, 0, 0) + dir * (rimR * 0.2f), p1 = vec3(x, 0, 0) + dir * (rimR * 0.95f);
                mb.quadToward(p0 - across * w, p1 - across * w, p1 + across * w, p0 + across * w, out, d.hub);
            } else {
                const vec3 hole = vec3(x, 0, 0) + dir * (rimR * 0.62f);
                const float k = rimR * 0.1f;
                mb.quadToward(hole - across * k - dir * k, hole + across * k - dir * k, hole + across * k + dir * k,
                              hole - across * k + dir * k, out, shade(rim, 0.4f));
            }
        }
        for (int i = 0; i < 6; ++i) {
            const float a0 = 1.0471976f * static_cast<float>(i), a1 = 1.0471976f * static_cast<float>(i + 1);
            const float k = rimR * 0.28f;
            mb.triToward({x + sx * 0.005f, 0, 0}, {x + sx * 0.005f, std::sin(a0) * k, std::cos(a0) * k},
                         {x + sx * 0.005f, std::sin(a1) * k, std::cos(a1) * k}, out, d.hub);
        }
    }
    m = mb.build("wheel" + std::to_string(c));
    return m;
}

eng::MeshPtr wreck() {
    static eng::MeshPtr m;
    if (m) return m;
    // A crushed, burnt saloon: charred paint, rusty patches, dead glass, a
    // few embers still glowing. The fire effect burns on top of it.
    Design d = design(2);
    d.paint = rgb(0x2a2624);
    d.second = rgb(0x1a1715);
    d.glass = rgb(0x0c0c0c);
    d.rim = rgb(0x3a2f28);
    d.hub = rgb(0x2a2420);
    d.extras = 0;
    d.roofY -= 0.25f;  // the roof caved in
    d.roofFront -= 0.2f;
    MeshBuilder mb;
    mb.push();
    mb.rotateZ(4.0f);  // sits askew on a burst tyre
    buildBody(mb, d);
    Scatter sc(77);
    for (int i = 0; i < 14; ++i) {
        const float z = sc.range(-2.0f, 2.0f), x = sc.range(-0.9f, 0.9f);
        const float y = std::max(topAt(d, z), std::abs(z) < 0.9f ? d.roofY : 0.0f) + 0.02f;
        const bool ember = sc.chance(0.45f);
        mb.box({x, y, z}, {sc.range(0.15f, 0.4f), 0.04f, sc.range(0.15f, 0.45f)},
               ember ? glow(rgb(0xff6a1a), sc.range(1.4f, 2.0f)) : rgb(0x6b3a1f));
    }
    for (float axle : {d.frontAxle, d.rearAxle})
        for (float sx : {-1.0f, 1.0f})
            mb.cylinder({sx * (d.width * 0.5f - 0.1f), d.wheelR * 0.8f, axle}, 0, d.wheelR * 0.8f, 0.2f, 10, rgb(0x2b2a29),
                        rgb(0x3b322c));
    mb.pop();
    m = mb.build("wreck");
    return m;
}

}  // namespace scene::look
