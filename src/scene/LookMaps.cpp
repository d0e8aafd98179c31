// The ten maps: sky, fog, light, the endless ground and road, the roadside
// scenery of a ground tile and the far scenery on the horizon. Each map has
// its own palette and skyline so that a glance tells where the run is.
#include "scene/Look.h"
#include "scene/LookMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace scene::look {

namespace {

// Float copies of the shared road constants, for the mesh code. A ground tile's scenery is laid
// out from z = 0 to z = kLen, and pieces that run the whole tile (rails, walls, pipes) span
// exactly that, so they meet end to end with the next tile.
constexpr float kLen = static_cast<float>(kTileLength);
constexpr float kRight = static_cast<float>(kRoadRight);
constexpr float kLeft = static_cast<float>(kRoadLeft);
// Used twice: for the shoulder strip drawn by the renderer (buildEnvironment) and for the line
// from which the roadside pieces are measured (edgeX, sidewalks). Changing it here moves both
// together.
constexpr float kShoulder = 0.6f;
constexpr float kPi = 3.14159265f;

// ----- themes -----

const MapTheme kThemes[kMaps] = {
    {"City", rgb(0x3f7fd0), rgb(0xcfdcea), 70, 290, rgb(0xfff4e0), rgb(0x7a8596), rgb(0x8e9092), rgb(0x3b3c40), rgb(0x3f7fd0)},
    {"Desert", rgb(0x4f93d6), rgb(0xf0d9b0), 80, 300, rgb(0xfff0d0), rgb(0x8a7a66), rgb(0xd8b27a), rgb(0x57514b), rgb(0xe0a24a)},
    {"Snow", rgb(0x7fa6cf), rgb(0xe6edf5), 45, 240, rgb(0xf4f8ff), rgb(0x98a6b8), rgb(0xeef3f8), rgb(0x474b52), rgb(0x9cc7ef)},
    {"Forest", rgb(0x4b8fcf), rgb(0xb7d0c2), 55, 250, rgb(0xfff0d6), rgb(0x66786a), rgb(0x4c7a33), rgb(0x3d3e41), rgb(0x3f8f3f)},
    {"Night", rgb(0x070b22), rgb(0x1c2748), 40, 235, rgb(0x5a6a9a), rgb(0x2a3352), rgb(0x2a2d36), rgb(0x24262c), rgb(0x4a5bd8)},
    {"Beach", rgb(0x2f9ee8), rgb(0xc6ebf8), 75, 300, rgb(0xfff8e8), rgb(0x8aa0b0), rgb(0xeed9a6), rgb(0x55575b), rgb(0x19b3d1)},
    {"Canyon", rgb(0x6f95c4), rgb(0xf2c9a0), 70, 290, rgb(0xffd9b0), rgb(0x8c6a5a), rgb(0xb5653a), rgb(0x5a4a44), rgb(0xc8552c)},
    {"Farm", rgb(0x5aa8e6), rgb(0xdbeaf0), 70, 290, rgb(0xfff2d8), rgb(0x7d8a78), rgb(0x6e9d3a), rgb(0x48484b), rgb(0x7cb342)},
    {"Industrial", rgb(0x7f8790), rgb(0xb9b2a4), 40, 230, rgb(0xe8e2d6), rgb(0x7a766f), rgb(0x7b7a75), rgb(0x3c3d40), rgb(0xf77f00)},
    {"Neon", rgb(0x0d0024), rgb(0x4a0a52), 45, 240, rgb(0x7a5ab0), rgb(0x3a2a5a), rgb(0x130822), rgb(0x15121f), rgb(0xff2bd6)},
};

// A number outside 1..kMaps becomes map 1, not the nearest map: 0, -3 and kMaps + 1 all give 1.
// The code below indexes kThemes with map - 1 and no further check, so a number coming from a
// caller has to pass through here first.
int clampMap(int map) { return (map >= 1 && map <= kMaps) ? map : 1; }

// ----- shared scenery pieces -----

constexpr float kTowerSlab = 12.0f;  // m, the storeys a tower's walls are cut into

// A trunk up into the crown: its top, inside the crown, is left out.
void trunk(MeshBuilder& mb, vec3 foot, float radius, float height, const Color& bark) {
    mb.push();
    mb.translate(foot);
    // Profile points are pairs of distance along the axis and radius. The first stretch closes the
    // foot, the second is the side, and no point returns to radius 0 at the top, so the tube stays
    // open there. Each stretch takes one colour, hence two.
    mb.revolve({{0.0f, 0.0f}, {0.0f, radius}, {height, radius}}, 1, 4, {bark, bark});
    mb.pop();
}

// Three cones stacked with overlap on a short trunk. For h = 10 they start at 1.8, 4.2 and 6.6 m,
// with radii 3.4, 2.6 and 1.8 m, and each is 4.2 m tall, so the tip ends at 10.8 m, a little above
// h. The trunk stops at 2.4 m, inside the lowest cone, which hides its open top. A null `snow`
// leaves the caps out.
void pine(MeshBuilder& mb, vec3 p, float h, const Color& leaf, const Color* snow = nullptr) {
    trunk(mb, p, h * 0.05f, h * 0.24f, rgb(0x5b3a21));
    for (int i = 0; i < 3; ++i) {
        const float y = p.y + h * (0.18f + 0.24f * static_cast<float>(i));
        const float r = h * (0.34f - 0.08f * static_cast<float>(i));
        const Color c = shade(leaf, 0.9f + 0.08f * static_cast<float>(i));
        mb.cone({p.x, y, p.z}, r, h * 0.42f, 6, c);
        // The cap shares its cone's tip, since 0.26 + 0.16 = 0.42 of h. At the cap's foot the cone
        // has narrowed to about 0.38 r, so a cap radius of 0.42 r lies just outside it and is not
        // swallowed by the green.
        if (snow) mb.cone({p.x, y + h * 0.26f, p.z}, r * 0.42f, h * 0.16f, 6, *snow);
    }
}

// The crown is centred at 0.65 h with a half height of 0.3 h, so it reaches from 0.35 h to 0.95 h.
// The trunk ends at 0.5 h, inside it; a shorter trunk or a higher crown would show the open end.
void roundTree(MeshBuilder& mb, vec3 p, float h, const Color& leaf) {
    trunk(mb, p, h * 0.06f, h * 0.5f, rgb(0x6b4a2b));
    mb.sphere({p.x, p.y + h * 0.65f, p.z}, {h * 0.33f, h * 0.3f, h * 0.33f}, 6, 3, leaf);
}

// The centre is half a radius up but the half height is 0.7 r, so the lowest 0.2 r is sunk into
// the ground and no gap shows under the bush.
void bush(MeshBuilder& mb, vec3 p, float r, const Color& c) { mb.sphere(p + vec3(0, r * 0.5f, 0), {r, r * 0.7f, r}, 5, 2, c); }

void rock(MeshBuilder& mb, Scatter& sc, vec3 p, float size, const Color& c) {
    mb.push();
    mb.translate(p);
    mb.rotateY(sc.range(0.0f, 90.0f));
    // The foot is sunk by a tenth of the size, so the rock seems to grow out of the ground. The
    // transform is pushed before the turn and popped after it, so the random rotation does not
    // reach the next piece.
    mb.taper({0.0f, -size * 0.1f, 0.0f}, {size * sc.range(0.9f, 1.4f), size * sc.range(0.5f, 0.9f), size * sc.range(0.9f, 1.3f)},
             size * 0.25f, size * 0.2f, size * 0.3f, shade(c, 0.9f), c);
    mb.pop();
}

// A building whose road-facing side and near end carry window rows.
// `solids`, when given, gets the building's block. The building is also a
// solid of the mesh and its near end a part of it, which the renderer leaves
// out while buildings before it hide all of it. With `slab` (metres) its
// walls are cut into storeys of about that height instead, each a part with
// its windows: a tower behind the row along the road shows only its top.
using Blocks = std::vector<std::pair<vec3, vec3>>;
// `side` is -1 or 1 and mirrors the building across x = 0; `xNear` is the distance from x = 0 to
// the wall facing the road. The walls come first, then the window rows, each put in the part of
// the wall it lies on, so that a wall and its windows are left out together. Last comes a chance
// of a box on the roof.
void building(MeshBuilder& mb, Scatter& sc, float side, float xNear, float depth, float z0, float z1, float height,
              const Color& wall, const Color& window, float litShare, const Color& lit, Blocks* solids = nullptr,
              float slab = 0.0f) {
    // Working from the centre keeps lo below hi on both sides. With side -1, xNear 25 and depth
    // 12, xc is -31 and the block runs from -37 to -25; the road wall is at -25, the hi end. With
    // side 1 it would be the lo end.
    const float xc = side * (xNear + depth * 0.5f);
    const vec3 lo(xc - depth * 0.5f, 0.0f, z0), hi(xc + depth * 0.5f, height, z1);
    // -1 stands for no part. A building in slabs has no separate near end, because each slab
    // carries its own piece of it.
    const int nearEnd = slab > 0.0f ? -1 : mb.addPart();
    // Slabs: the walls stacked in parts of their own, each with its windows.
    std::vector<std::pair<float, int>> slabs;  // top of each slab, its part
    if (slab > 0.0f) {
        // The wanted slab height is rounded to a whole number of equal slabs: 75 m with 12 m slabs
        // gives 6 of 12.5 m, 35 m gives 3 of about 11.7 m. Without the minimum of 1, a height
        // under half a slab would give none, and so a building with neither walls nor roof.
        const int n = std::max(1, static_cast<int>(std::round(height / slab)));
        for (int k = 0; k < n; ++k) {
            const float y0 = height * static_cast<float>(k) / static_cast<float>(n);
            const float y1 = height * static_cast<float>(k + 1) / static_cast<float>(n);
            const int part = mb.addPart();
            slabs.emplace_back(y1, part);
            mb.usePart(part);
            const vec3 a(lo.x, y0, lo.z), b(hi.x, y1, hi.z);
            // Four walls and, on the topmost slab only, a roof. There are no floors between slabs,
            // as the walls continue from one to the next.
            mb.quadToward({a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, b.y, a.z}, {a.x, b.y, a.z}, vec3(0, 0, -1), wall);
            mb.quadToward({a.x, a.y, b.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}, vec3(0, 0, 1), wall);
            mb.quadToward({a.x, a.y, a.z}, {a.x, a.y, b.z}, {a.x, b.y, b.z}, {a.x, b.y, a.z}, vec3(-1, 0, 0), wall);
            mb.quadToward({b.x, a.y, a.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {b.x, b.y, a.z}, vec3(1, 0, 0), wall);
            if (k == n - 1)
                mb.quadToward({a.x, b.y, a.z}, {b.x, b.y, a.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}, vec3(0, 1, 0), shade(wall, 0.8f));
        }
        // Back to no part, or what is added next would join the last slab and vanish along with
        // it.
        mb.usePart(-1);
    } else {
        mb.box({xc, height * 0.5f, (z0 + z1) * 0.5f}, {depth, height, z1 - z0}, wall, shade(wall, 0.8f), nearEnd);
    }
    // Finds the part a height belongs to: the first slab whose top lies above y. With tops at 12,
    // 24 and 36, y = 12 falls in the second. A height at or over the last top gets the last slab,
    // and a building without slabs gets -1. Callers pass the middle of a window, so one that
    // straddles a joint goes with the slab holding its middle.
    auto slabOf = [&](float y) {
        for (const auto& [top, part] : slabs)
            if (y < top) return part;
        return slabs.empty() ? -1 : slabs.back().second;
    };
    mb.addSolid(lo, hi);
    if (solids) solids->emplace_back(lo, hi);
    const float floorH = 3.4f;
    // The windows stand 2 cm in front of the wall. In the same plane the two would flicker through
    // each other.
    const float faceX = side * (xNear - 0.02f);
    // A row is made only if its 1.6 m fit under the roof line. At a height of 12 m the rows start
    // at 2.2, 5.6 and 9.0; the next, at 12.4, is over the top. Buildings of 3.8 m or less get no
    // windows.
    for (float y = 2.2f; y + 1.6f < height; y += floorH) {
        // Road side: window cells along z.
        for (float z = z0 + 1.5f; z + 2.0f < z1; z += 3.2f) {
            const bool on = sc.chance(litShare);
            const Color c = on ? lit : window;
            // Only slabs need a part here. In a plain building the road-side windows stay outside
            // any part, because the near end can be hidden while the road side is still in view.
            if (!slabs.empty()) mb.usePart(slabOf(y + 0.8f));
            mb.quadToward({faceX, y, z}, {faceX, y, z + 2.0f}, {faceX, y + 1.6f, z + 2.0f}, {faceX, y + 1.6f, z},
                          vec3(-side, 0.0f, 0.0f), c);
        }
        // Near end (faces -z, towards the car): one long window band.
        const float x0 = side * (xNear + 1.0f), x1 = side * (xNear + depth - 1.0f);
        const bool on = sc.chance(litShare);
        // The near-end band goes into the near end's part or into its slab. Left out of it, the
        // windows would hang in the air when the wall behind them is skipped.
        mb.usePart(slabs.empty() ? nearEnd : slabOf(y + 0.75f));
        mb.quadToward({x0, y, z0 - 0.02f}, {x1, y, z0 - 0.02f}, {x1, y + 1.5f, z0 - 0.02f}, {x0, y + 1.5f, z0 - 0.02f},
                      vec3(0.0f, 0.0f, -1.0f), on ? lit : window);
        // Reset inside the loop, since the next row begins with road-side windows that must not
        // land in the near end's part.
        mb.usePart(-1);
    }
    // Roof things.
    if (sc.chance(0.6f))
        mb.box({xc + sc.range(-depth * 0.2f, depth * 0.2f), height + 0.8f, (z0 + z1) * 0.5f + sc.range(-2.0f, 2.0f)},
               {sc.range(2.0f, 4.0f), 1.6f, sc.range(2.0f, 4.0f)}, shade(wall, 0.7f));
}

// `x` is the pole's distance from x = 0, and the arm reaches 2.4 m back towards the road. The
// housing's underside is at 7.69 m and the bright plate hangs directly below it, from 7.63 to
// 7.69, so the light shows from beneath and not from above.
void streetLamp(MeshBuilder& mb, float side, float x, float z, const Color& head) {
    const Color pole = rgb(0x4a4e55);
    mb.cylinder({side * x, 4.0f, z}, 1, 0.12f, 8.0f, 6, pole, pole);
    mb.box({side * (x - 1.2f), 7.95f, z}, {2.4f, 0.15f, 0.15f}, pole);
    mb.box({side * (x - 2.3f), 7.8f, z}, {0.8f, 0.22f, 0.45f}, pole, pole);
    mb.box({side * (x - 2.3f), 7.66f, z}, {0.7f, 0.06f, 0.38f}, head);
}

// Sidewalk from the kerb outwards, both sides.
void sidewalks(MeshBuilder& mb, float width, const Color& c) {
    for (float side : {-1.0f, 1.0f}) {
        const float edge = side > 0 ? kRight + kShoulder : kLeft - kShoulder;
        // The slab is centred at 0.09 and 0.18 thick, so its top is at 0.18 m. The city's trees
        // are planted at that height; change the two together.
        mb.box({edge + side * width * 0.5f, 0.09f, kLen * 0.5f}, {width, 0.18f, kLen}, c, c);
    }
}

// The outer edge of the shoulder on the given side (-1 left, 1 right). Left and right are looked
// up separately rather than mirrored, so the road need not be centred on x = 0. Callers add side *
// distance to move away from the road.
float edgeX(float side) { return side > 0 ? kRight + kShoulder : kLeft - kShoulder; }

// ----- the ten sceneries -----

// `front` gets the blocks of the row along the road, which hide much of the
// towers behind.
void cityScenery(MeshBuilder& mb, bool night, Blocks& front) {
    // A fixed seed gives the same layout on each build. Day and night use different seeds, so the
    // night city is another arrangement of streets and not the day city repainted. The draws form
    // one sequence: adding or removing one changes the pieces placed after it.
    Scatter sc(night ? 505 : 101);
    const Color walk = night ? rgb(0x3c3f48) : rgb(0xb9b8b2);
    sidewalks(mb, 7.0f, walk);
    const std::vector<Color> walls = night ? std::vector<Color>{rgb(0x262a38), rgb(0x2e2a38), rgb(0x1f2633), rgb(0x302d2a)}
                                           : std::vector<Color>{rgb(0xd9cbb4), rgb(0x9fb3c8), rgb(0xc98f6b), rgb(0xe7e1d6),
                                                                rgb(0x8e9aa6), rgb(0xb7a38a)};
    const Color window = night ? rgb(0x151a26) : rgb(0x5b7189);
    const Color lit = night ? glow(rgb(0xffd27a), 1.35f) : rgb(0xaec8de);
    for (float side : {-1.0f, 1.0f}) {
        // Front row: shops and offices, one block after another.
        float z = 0.5f;
        while (z < kLen - 8.0f) {
            // The loop runs only while more than 8 m are left, so even a block cut short by the
            // tile's end is over 7.5 m long. It stops half a metre before the end and the first
            // starts half a metre in, so blocks of neighbouring tiles do not overlap.
            const float len = std::min(sc.range(14.0f, 26.0f), kLen - 0.5f - z);
            const float h = sc.range(12.0f, night ? 40.0f : 34.0f);
            // Only this row is recorded in `front`. groundScenery later uses those blocks to drop
            // what they hide; the towers behind pass nullptr.
            building(mb, sc, side, 25.0f + sc.range(0.0f, 3.0f), sc.range(12.0f, 18.0f), z, z + len, h, sc.pick(walls), window,
                     night ? 0.55f : 0.0f, lit, &front);
            z += len + sc.range(3.0f, 7.0f);
        }
        // Back row: towers.
        for (float zz = 5.0f; zz < kLen - 20.0f; zz += sc.range(22.0f, 34.0f)) {
            // Towers are 16 m deep along z and at least 22 m apart, so they never run into each
            // other. The last one starts more than 20 m before the tile's end and so finishes
            // inside the tile.
            const float h = sc.range(35.0f, 75.0f);
            building(mb, sc, side, sc.range(48.0f, 60.0f), 18.0f, zz, zz + 16.0f, h, shade(sc.pick(walls), 0.9f), window,
                     night ? 0.45f : 0.0f, lit, nullptr, kTowerSlab);
        }
        // Lamps and trees on the sidewalk.
        for (float lz = 8.0f; lz < kLen; lz += 37.375f / 1.25f) {
            // The lamps are 37.375 / 1.25 = 29.9 m apart. At night the head's colour is a glow
            // instead of plain white, and a pool of light is laid on the road below.
            streetLamp(mb, side, 19.2f, lz, night ? glow(rgb(0xffe3a0), 2.2f) : rgb(0xf4f1e0));
            if (night) {
                // The pool of light the lamp casts on the road: rings that
                // get brighter towards the middle.
                const float k[3] = {1.0f, 0.66f, 0.36f};
                // From the outermost, dimmest ring to the innermost, brightest one, in step with
                // the shrinking factors in `k`.
                const Color c[3] = {{0.3f, 0.28f, 0.24f, 1.0f}, {0.5f, 0.46f, 0.36f, 1.0f}, {0.75f, 0.7f, 0.52f, 1.0f}};
                for (int ring = 0; ring < 3; ++ring) {
                    std::vector<vec2> pool;
                    for (int i = 0; i < 10; ++i) {
                        const float a = 2.0f * kPi * static_cast<float>(i) / 10.0f;
                        pool.push_back({side * 14.5f + std::cos(a) * 4.5f * k[ring], lz + std::sin(a) * 5.5f * k[ring]});
                    }
                    // Each ring lies 2 mm above the one before: 4, 6 and 8 mm over the road. The
                    // smaller, brighter rings must be the higher ones, or the large dim ring would
                    // cover them.
                    mb.polygonUp(pool, 0.004f + 0.002f * static_cast<float>(ring), c[ring]);
                }
            }
        }
        for (float tz = 22.0f; tz < kLen; tz += 30.0f)
            roundTree(mb, {side * 21.5f, 0.18f, tz}, sc.range(5.0f, 6.5f), night ? rgb(0x1f3a2a) : rgb(0x4f8a3c));
        if (night) {
            // Neon signs on shop fronts.
            for (float nz = 12.0f; nz < kLen; nz += sc.range(20.0f, 35.0f)) {
                const Color c = sc.pick(std::vector<Color>{glow(rgb(0xff3da8), 1.9f), glow(rgb(0x3ddcff), 1.9f),
                                                           glow(rgb(0xb6ff3d), 1.8f)});
                // The front row's walls start between 25 and 28 m out, so at 24.8 a sign stays in
                // front of whichever building it meets, by 0.2 m at the least.
                const float x = side * 24.8f;
                mb.quadToward({x, 4.0f, nz}, {x, 4.0f, nz + 5.0f}, {x, 5.2f, nz + 5.0f}, {x, 5.2f, nz}, vec3(-side, 0, 0), c);
            }
        }
    }
    // A gantry with direction signs over the road, once a tile.
    const Color steel = rgb(0x6b7078);
    // High enough that the signs pass over the camera rather than through the view.
    for (float side : {-1.0f, 1.0f}) mb.box({side * 18.2f, 5.25f, 75.0f}, {0.5f, 10.5f, 0.5f}, steel);
    mb.box({-0.45f, 10.4f, 75.0f}, {36.9f, 0.5f, 0.5f}, steel);
    const Color sign = rgb(0x127a3e);
    for (float x : {-10.0f, 0.0f, 10.0f}) {
        // The board is 0.2 m thick, so its near face is at z = 74.5. The white strips are centred
        // at 74.48 and reach 74.455, which puts them just proud of that face, on the side the car
        // comes from.
        mb.box({x, 9.9f, 74.6f}, {7.0f, 2.4f, 0.2f}, sign, sign);
        mb.box({x, 9.9f, 74.48f}, {6.2f, 0.18f, 0.05f}, night ? glow(rgb(0xf2f2f2), 1.2f) : rgb(0xf2f2f2));
        mb.box({x - 1.5f, 10.35f, 74.48f}, {2.5f, 0.18f, 0.05f}, night ? glow(rgb(0xf2f2f2), 1.2f) : rgb(0xf2f2f2));
    }
}

void desertScenery(MeshBuilder& mb) {
    Scatter sc(202);
    const Color cactus = rgb(0x4f7d3a), rockC = rgb(0xb0703f), sand2 = rgb(0xe3c188);
    for (float side : {-1.0f, 1.0f}) {
        // Low drifts of sand along the verge, and marker posts.
        const float e = edgeX(side);
        mb.extrudeZ({{e + side * 0.4f, 0.0f}, {e + side * 4.0f, 0.0f}, {e + side * 2.2f, 0.45f}}, 0.0f, kLen, sand2, sand2);
        for (float z = 6.0f; z < kLen; z += 24.9f) {
            mb.box({e + side * 1.2f, 0.55f, z}, {0.14f, 1.1f, 0.14f}, rgb(0xf2f2f2));
            // The post is 0.14 m thick, so its near face is 0.07 m before z. The reflector fills
            // the 2 cm in front of that and faces the oncoming car.
            mb.box({e + side * 1.2f, 0.95f, z - 0.08f}, {0.12f, 0.14f, 0.02f}, glow(rgb(0xff6a00), 1.4f));
        }
        for (int i = 0; i < 18; ++i) {
            const vec3 p(side * sc.range(22.0f, 95.0f), 0.0f, sc.range(2.0f, kLen - 2.0f));
            const float h = sc.range(3.0f, 6.5f);
            mb.cylinder(p + vec3(0, h * 0.5f, 0), 1, 0.32f, h, 7, cactus, shade(cactus, 1.1f));
            for (float s : {-1.0f, 1.0f}) {
                // Each arm is missing three times in ten, and a missing arm also skips its two
                // size draws.
                if (!sc.chance(0.7f)) continue;
                const float ay = h * sc.range(0.35f, 0.6f), up = h * sc.range(0.25f, 0.4f);
                // An arm is a stub and an upright. The stub reaches from 0.15 to 0.95 m beside the
                // axis, beginning inside the trunk (radius 0.32) so no gap shows. The upright
                // starts at the stub's height and ends at no more than 0.6 h + 0.4 h, so it never
                // tops the trunk.
                mb.box(p + vec3(s * 0.55f, ay, 0.0f), {0.8f, 0.4f, 0.4f}, cactus);
                mb.cylinder(p + vec3(s * 0.85f, ay + up * 0.5f, 0.0f), 1, 0.22f, up, 6, cactus, shade(cactus, 1.1f));
            }
        }
        for (int i = 0; i < 14; ++i)
            rock(mb, sc, {side * sc.range(20.0f, 90.0f), 0.0f, sc.range(2.0f, kLen - 2.0f)}, sc.range(1.0f, 4.0f), rockC);
        for (int i = 0; i < 5; ++i) {
            // Drawn first because the dune's place depends on it: the centre keeps rz away from
            // both ends, so the dune stays within the tile. The centre is 2 m under the ground, so
            // one with a half height of 5 m shows only 3 m.
            const float rz = sc.range(14.0f, 26.0f);
            mb.sphere({side * sc.range(45.0f, 140.0f), -2.0f, sc.range(rz, kLen - rz)},
                      {sc.range(14.0f, 28.0f), sc.range(5.0f, 10.0f), rz}, 9, 4, sand2);
        }
        for (int i = 0; i < 12; ++i) bush(mb, {side * sc.range(19.0f, 60.0f), 0.0f, sc.range(1.0f, kLen - 1.0f)}, 0.6f, rgb(0x8a8a4a));
    }
    // Telegraph poles along the right-hand side.
    const Color wood = rgb(0x6b4a2b);
    for (float z = 6.0f; z < kLen; z += 37.375f) {
        mb.cylinder({24.0f, 4.5f, z}, 1, 0.15f, 9.0f, 5, wood, wood);
        mb.box({24.0f, 8.4f, z}, {2.4f, 0.16f, 0.16f}, wood);
    }
    // A road sign.
    mb.box({19.0f, 1.4f, 60.0f}, {0.1f, 2.8f, 0.1f}, rgb(0x8a8f96));
    mb.box({19.0f, 2.8f, 59.95f}, {1.4f, 1.4f, 0.06f}, rgb(0xf2c200));
}

void snowScenery(MeshBuilder& mb) {
    Scatter sc(303);
    const Color snow = rgb(0xf4f8fc), leaf = rgb(0x21462f), rockC = rgb(0x6d7480);
    for (float side : {-1.0f, 1.0f}) {
        // Ploughed banks along the road.
        const float e = edgeX(side);
        // The bank's cross-section: steep on the road side, 0.8 m high after 0.6 m, its crest of 1
        // m at 1.6 m, then down to the ground 3 m out.
        mb.extrudeZ({{e, 0.0f}, {e + side * 3.0f, 0.0f}, {e + side * 1.6f, 1.0f}, {e + side * 0.6f, 0.8f}}, 0.0f, kLen, snow,
                    snow);
        for (int i = 0; i < 28; ++i) {
            const vec3 p(side * sc.range(22.0f, 110.0f), 0.0f, sc.range(1.0f, kLen - 1.0f));
            pine(mb, p, sc.range(7.0f, 13.0f), leaf, &snow);
        }
        for (int i = 0; i < 8; ++i) {
            const vec3 p(side * sc.range(21.0f, 80.0f), 0.0f, sc.range(2.0f, kLen - 2.0f));
            const float s = sc.range(1.5f, 3.5f);
            rock(mb, sc, p, s, rockC);
            mb.sphere(p + vec3(0.0f, s * 0.45f, 0.0f), {s * 0.55f, s * 0.18f, s * 0.5f}, 6, 3, snow);
        }
        // Marker posts with reflectors.
        for (float z = 4.0f; z < kLen; z += 24.9f) {
            mb.box({e + side * 3.6f, 0.6f, z}, {0.12f, 1.2f, 0.12f}, rgb(0x111111));
            mb.box({e + side * 3.6f, 1.05f, z - 0.07f}, {0.1f, 0.12f, 0.02f}, glow(rgb(0xff8c1a), 1.5f));
        }
    }
    // A snowman keeps watch.
    const vec3 s(-24.0f, 0.0f, 90.0f);
    // Each ball sinks into the one below: the lowest ends at 1.85 m and the next starts at 1.55,
    // that one ends at 2.85 and the head starts at 2.75. The hat starts at 3.5, inside the head,
    // which ends at 3.65.
    mb.sphere(s + vec3(0, 0.9f, 0), vec3(0.95f), 8, 5, snow);
    mb.sphere(s + vec3(0, 2.2f, 0), vec3(0.65f), 8, 5, snow);
    mb.sphere(s + vec3(0, 3.2f, 0), vec3(0.45f), 8, 4, snow);
    mb.cone(s + vec3(0, 3.2f, -0.4f), 0.08f, 0.01f, 4, rgb(0xff7b00));
    mb.cylinder(s + vec3(0, 3.75f, 0), 1, 0.35f, 0.5f, 8, rgb(0x1b1b1b), rgb(0x1b1b1b));
}

void forestScenery(MeshBuilder& mb) {
    Scatter sc(404);
    const std::vector<Color> leaves = {rgb(0x2f5d34), rgb(0x3c6e3a), rgb(0x4f7f3a), rgb(0x2a4f3a)};
    const Color rail = rgb(0xb8bec5), post = rgb(0x7a7f86);
    for (float side : {-1.0f, 1.0f}) {
        const float e = edgeX(side) + side * 0.8f;
        // One box for the whole tile instead of a piece between each pair of posts, which saves
        // faces. The posts are set 0.12 m further out, behind the rail as seen from the road.
        mb.box({e, 0.75f, kLen * 0.5f}, {0.1f, 0.35f, kLen}, rail, rail);
        for (float z = 1.0f; z < kLen; z += 4.0f) mb.box({e + side * 0.12f, 0.45f, z}, {0.12f, 0.9f, 0.12f}, post);
        for (int i = 0; i < 38; ++i) {
            const vec3 p(side * sc.range(21.0f, 100.0f), 0.0f, sc.range(1.0f, kLen - 1.0f));
            if (sc.chance(0.55f))
                pine(mb, p, sc.range(9.0f, 16.0f), sc.pick(leaves));
            else
                roundTree(mb, p, sc.range(7.0f, 11.0f), sc.pick(leaves));
        }
        for (int i = 0; i < 16; ++i) bush(mb, {side * sc.range(19.5f, 40.0f), 0.0f, sc.range(1.0f, kLen - 1.0f)}, sc.range(0.7f, 1.3f), rgb(0x3f6d2e));
        for (int i = 0; i < 3; ++i) {
            // The centre line is 0.35 m up, equal to the log's radius, so it rests on the ground.
            // The start keeps 10 m from the tile's far end and the log is at most 5 m long that
            // way, so it does not stick out.
            const vec3 p(side * sc.range(22.0f, 45.0f), 0.35f, sc.range(5.0f, kLen - 10.0f));
            mb.beam(p, p + vec3(sc.range(-3.0f, 3.0f), 0.0f, sc.range(3.0f, 5.0f)), 0.35f, 7, rgb(0x6b4a2b));
        }
    }
}

void beachScenery(MeshBuilder& mb) {
    Scatter sc(606);
    // The sea on the left: the shore line, foam and a few boats; the sea
    // itself is a band of the endless ground.
    const Color foam = rgb(0xf3fbff);
    // The foam lies along x = -38, where the sea band set in buildEnvironment for this map ends.
    // It spans from -38.6 to -37.4 and so covers the hard edge between water and sand. Move both
    // together.
    mb.box({-38.0f, 0.02f, kLen * 0.5f}, {1.2f, 0.04f, kLen}, foam, foam);
    for (int i = 0; i < 12; ++i) {
        const float x = -sc.range(42.0f, 140.0f), z = sc.range(0.0f, kLen - 12.0f);
        mb.box({x, 0.02f, z + 6.0f}, {0.4f, 0.03f, sc.range(6.0f, 14.0f)}, rgb(0x8fdcef), rgb(0x8fdcef));
    }
    for (int i = 0; i < 2; ++i) {
        const vec3 b(-sc.range(60.0f, 120.0f), 0.0f, sc.range(20.0f, kLen - 20.0f));
        // Negative insets make the top wider than the foot, which gives the hull its flare.
        mb.taper(b, {2.4f, 1.0f, 7.0f}, -0.3f, -0.5f, -0.3f, rgb(0xf4f4f4), rgb(0xc9a27a));
        mb.box(b + vec3(0, 3.0f, 0), {0.12f, 4.0f, 0.12f}, rgb(0x8b6b4a));
        // The upper two corners are only 0.1 m apart, so this quad reads as a triangular sail.
        mb.quad2(b + vec3(0, 1.5f, 0.2f), b + vec3(0, 1.5f, 2.5f), b + vec3(0, 4.8f, 0.3f), b + vec3(0, 4.8f, 0.2f), rgb(0xffffff));
    }
    // Palms, parasols and towels on the sand; hotels on the right.
    auto palm = [&](vec3 p, float h) {
        const float lean = sc.range(-1.5f, 1.5f);
        vec3 prev = p;
        for (int s = 1; s <= 5; ++s) {
            const float t = static_cast<float>(s) / 5.0f;
            // The sideways shift grows with t squared, so the trunk leaves the ground nearly
            // upright and bends more towards the top. With lean 1.5 and h 9, the point at t = 0.4
            // is 0.24 m aside and 3.6 m up; the top is 1.5 m aside.
            const vec3 q = p + vec3(lean * t * t, h * t, 0.0f);
            mb.beam(prev, q, 0.22f - 0.03f * t, 5, rgb(0x8b6b4a));
            // After the loop `prev` holds the top of the trunk, which is where the leaves below
            // start.
            prev = q;
        }
        for (int l = 0; l < 6; ++l) {
            // Leaves are 60 degrees apart and shifted by at most 0.5 radians, about 29 degrees, so
            // they look uneven but do not change places.
            const float a = 2.0f * kPi * static_cast<float>(l) / 6.0f + sc.range(0.0f, 0.5f);
            const vec3 dir(std::cos(a), 0.0f, std::sin(a));
            // Level and at right angles to the leaf. The middle corners sit half a metre to either
            // side of it and 0.3 m above the crown, while the tip hangs 1.4 m below, so the leaf
            // arches over.
            const vec3 side = glm::cross(dir, vec3(0, 1, 0)) * 0.5f;
            const vec3 tip = prev + dir * 3.2f + vec3(0, -1.4f, 0);
            mb.quad2(prev, prev + dir * 1.6f + side + vec3(0, 0.3f, 0), tip, prev + dir * 1.6f - side + vec3(0, 0.3f, 0),
                     rgb(0x3f9a3a));
        }
    };
    for (int i = 0; i < 9; ++i) palm({-sc.range(21.0f, 34.0f), 0.0f, sc.range(1.0f, kLen - 1.0f)}, sc.range(6.0f, 9.0f));
    for (int i = 0; i < 7; ++i) palm({sc.range(21.0f, 32.0f), 0.0f, sc.range(1.0f, kLen - 1.0f)}, sc.range(6.0f, 9.0f));
    const std::vector<Color> canvas = {rgb(0xef476f), rgb(0xffd166), rgb(0x06d6a0), rgb(0x118ab2), rgb(0xf78c6b)};
    for (int i = 0; i < 10; ++i) {
        const vec3 p(-sc.range(24.0f, 36.0f), 0.0f, sc.range(2.0f, kLen - 2.0f));
        mb.cylinder(p + vec3(0, 1.2f, 0), 1, 0.05f, 2.4f, 4, rgb(0xeeeeee), rgb(0xeeeeee));
        mb.cone(p + vec3(0, 2.1f, 0), 1.5f, 0.6f, 8, sc.pick(canvas));
        mb.box(p + vec3(0.8f, 0.02f, 1.2f), {0.9f, 0.03f, 1.8f}, sc.pick(canvas));
    }
    // Lifeguard tower.
    const vec3 t(-30.0f, 0.0f, 70.0f);
    for (float dx : {-0.8f, 0.8f})
        for (float dz : {-0.8f, 0.8f}) mb.box(t + vec3(dx, 1.2f, dz), {0.12f, 2.4f, 0.12f}, rgb(0xe0e0e0));
    mb.box(t + vec3(0, 3.0f, 0), {2.2f, 1.4f, 2.2f}, rgb(0xe63946), rgb(0xf1faee));
    // Low wall and pastel hotels on the right.
    mb.box({edgeX(1.0f) + 0.3f, 0.4f, kLen * 0.5f}, {0.6f, 0.8f, kLen}, rgb(0xf1e6d0));
    const std::vector<Color> pastel = {rgb(0xffd6a5), rgb(0xfdffb6), rgb(0xcaffbf), rgb(0x9bf6ff), rgb(0xffc6ff)};
    // Each hotel is 20 m long and the next starts at least 26 m on, so there is always a gap.
    // Starting less than 20 m before the tile's end is ruled out, so none crosses it.
    for (float z = 4.0f; z < kLen - 20.0f; z += sc.range(26.0f, 34.0f))
        building(mb, sc, 1.0f, sc.range(38.0f, 44.0f), 16.0f, z, z + 20.0f, sc.range(12.0f, 26.0f), sc.pick(pastel),
                 rgb(0x4f8db5), 0.0f, rgb(0x4f8db5));
}

void canyonScenery(MeshBuilder& mb) {
    Scatter sc(707);
    const std::vector<Color> strata = {rgb(0xb4532a), rgb(0xc8703d), rgb(0xa0462a), rgb(0xd98c52), rgb(0x8f3f26)};
    for (float side : {-1.0f, 1.0f}) {
        // Walls of layered rock, stepping back as they rise.
        float z = 0.0f;
        while (z < kLen - 0.5f) {
            // The last stretch is cut to end at the tile's end, so the wall runs on into the next
            // tile without a gap. The half metre of slack in the loop's condition keeps a rounding
            // remainder from adding a paper-thin stretch.
            const float len = std::min(sc.range(12.0f, 24.0f), kLen - z);
            float x = sc.range(28.0f, 38.0f);
            float y = 0.0f;
            const int layers = sc.rangeInt(3, 6);
            // Kept because `x` moves outwards with each layer, while the solid that reaches down
            // to the ground needs the first layer's place.
            const float x0 = x;
            for (int l = 0; l < layers; ++l) {
                const float lh = sc.range(5.0f, 10.0f);
                const float depth = 40.0f;
                // Each layer solid, its near end a part: the wall before hides
                // all of it unless this one stands nearer the road.
                mb.taper({side * (x + depth * 0.5f), y, z + len * 0.5f}, {depth, lh, len + 0.2f}, 0.0f, 0.0f, 0.0f,
                         strata[static_cast<std::size_t>((l + static_cast<int>(z)) % 5)], shade(strata[static_cast<std::size_t>(l % 5)], 1.1f),
                         mb.addPart());
                // The same box as the layer just built, which is 0.2 m longer than its stretch and
                // so overlaps its neighbours by 0.1 m at either end. Change the two together, or
                // the solid would hide things the rock does not cover.
                mb.addSolid({side * x, y, z - 0.1f}, {side * (x + depth), y + lh, z + len + 0.1f});
                // The layers up to here hold a box from the ground up: as
                // deep as the first layer reaches, from where this one starts.
                if (l > 0) mb.addSolid({side * x, 0.0f, z - 0.1f}, {side * (x0 + depth), y + lh, z + len + 0.1f});
                y += lh;
                x += sc.range(1.5f, 5.0f);
            }
            z += len;
        }
        for (int i = 0; i < 12; ++i)
            rock(mb, sc, {side * sc.range(20.0f, 27.0f), 0.0f, sc.range(2.0f, kLen - 2.0f)}, sc.range(1.0f, 3.0f), rgb(0x9a4a2c));
        for (int i = 0; i < 8; ++i) bush(mb, {side * sc.range(19.0f, 27.0f), 0.0f, sc.range(1.0f, kLen - 1.0f)}, 0.5f, rgb(0x7a7a3a));
    }
}

void farmScenery(MeshBuilder& mb) {
    Scatter sc(808);
    const Color wood = rgb(0x8b6b4a), white = rgb(0xf4f1ea);
    for (float side : {-1.0f, 1.0f}) {
        const float e = edgeX(side) + side * 1.5f;
        for (float z = 0.5f; z < kLen; z += 3.0f) mb.box({e, 0.6f, z}, {0.14f, 1.2f, 0.14f}, wood);
        for (float y : {0.55f, 1.0f}) mb.box({e, y, kLen * 0.5f}, {0.06f, 0.12f, kLen}, white);
    }
    // Crop rows on the right, a wheat field on the left.
    for (float x = 24.0f; x < 70.0f; x += 2.2f) mb.box({x, 0.25f, kLen * 0.5f}, {0.9f, 0.5f, kLen - 1.0f}, rgb(0x4f8f2a), rgb(0x5fa332));
    // The wheat covers x from -67 to -23 as one block, 0.9 m high. The windmill at x = -60 stands
    // in it.
    mb.box({-45.0f, 0.45f, kLen * 0.5f}, {44.0f, 0.9f, kLen}, rgb(0xc9a640), rgb(0xe0bf55));
    // Barn and silo.
    const vec3 b(92.0f, 0.0f, 60.0f);
    mb.box(b + vec3(0, 4.0f, 0), {14.0f, 8.0f, 20.0f}, rgb(0xb3261e), rgb(0xb3261e));
    // The roof overhangs the walls by half a metre all round: 7.5 m to each side over a half width
    // of 7, and 10.5 m each way over a half length of 10. Its foot is at 8 m, the top of the
    // walls.
    mb.extrudeZ({{b.x - 7.5f, 8.0f}, {b.x + 7.5f, 8.0f}, {b.x, 13.0f}}, b.z - 10.5f, b.z + 10.5f, rgb(0x5a5a5a), rgb(0xb3261e));
    mb.box(b + vec3(-7.05f, 2.6f, 0), {0.1f, 5.2f, 6.0f}, white);
    mb.cylinder(b + vec3(0, 8.0f, 16.0f), 1, 3.0f, 16.0f, 12, rgb(0xc9ccd1), rgb(0x9aa0a8));
    // Centred on the silo's rim with the same radius, so the upper half forms the dome and the
    // lower half is hidden inside.
    mb.sphere(b + vec3(0, 16.0f, 16.0f), vec3(3.0f), 12, 4, rgb(0x9aa0a8));
    // A farmhouse across the road.
    const vec3 h(-78.0f, 0.0f, 110.0f);
    mb.box(h + vec3(0, 3.0f, 0), {10.0f, 6.0f, 12.0f}, rgb(0xf1e3c8), rgb(0xf1e3c8));
    mb.extrudeZ({{h.x - 5.6f, 6.0f}, {h.x + 5.6f, 6.0f}, {h.x, 9.5f}}, h.z - 6.5f, h.z + 6.5f, rgb(0x6b3a2a), rgb(0xf1e3c8));
    // Hay bales, trees, a windmill.
    for (int i = 0; i < 10; ++i) {
        const float side = sc.chance(0.5f) ? 1.0f : -1.0f;
        const vec3 p(side * sc.range(20.0f, 30.0f), 0.7f, sc.range(3.0f, kLen - 3.0f));
        // Only draws that fall on the left become bales, so there are at most ten and usually
        // fewer. The crop rows take up the right-hand side from about 24 m outwards.
        if (side < 0) mb.cylinder(p + vec3(0, 0.3f, 0), 0, 0.9f, 1.4f, 10, rgb(0xe0bf55), rgb(0xcfa944));
    }
    for (int i = 0; i < 8; ++i) roundTree(mb, {sc.range(72.0f, 120.0f), 0.0f, sc.range(2.0f, kLen - 2.0f)}, sc.range(7.0f, 10.0f), rgb(0x4f8a3c));
    const vec3 w(-60.0f, 0.0f, 30.0f);
    mb.taper(w, {2.4f, 14.0f, 2.4f}, 0.7f, 0.7f, 0.7f, white, white);
    for (int i = 0; i < 4; ++i) {
        mb.push();
        mb.translate(w + vec3(0, 14.0f, -1.4f));
        mb.rotateZ(45.0f + 90.0f * static_cast<float>(i));
        // The blade's box is centred 3.5 m up and 7 m long, so one end sits on the hub and the
        // turn swings it around that point. The hub is 1.4 m before the tower's axis, clear of its
        // 1.2 m half depth. At 45 degrees the lowest tip is still about 9 m above the ground.
        mb.box({0.0f, 3.5f, 0.0f}, {0.9f, 7.0f, 0.1f}, rgb(0xdedad0));
        mb.pop();
    }
}

void industrialScenery(MeshBuilder& mb) {
    Scatter sc(909);
    const Color fence = rgb(0x5d636b);
    for (float side : {-1.0f, 1.0f}) {
        const float e = edgeX(side) + side * 1.2f;
        for (float z = 0.5f; z < kLen; z += 5.0f) mb.box({e, 1.2f, z}, {0.1f, 2.4f, 0.1f}, fence);
        mb.box({e, 2.35f, kLen * 0.5f}, {0.06f, 0.08f, kLen}, fence);
        // Four wires, at 0.4, 0.9, 1.4 and 1.9 m, below the top rail at 2.35.
        for (float y = 0.4f; y < 2.3f; y += 0.5f) mb.box({e, y, kLen * 0.5f}, {0.02f, 0.03f, kLen}, shade(fence, 1.2f));
        // Pipes on trestles.
        for (float z = 4.0f; z < kLen; z += 12.0f) mb.box({side * 23.0f, 1.0f, z}, {1.6f, 2.0f, 0.3f}, rgb(0x4a4f57));
        // The trestles are 2 m high and the pipes' undersides are at 1.85 and 1.9 m, so the pipes
        // lie slightly sunk into them and no light shows between.
        mb.cylinder({side * 22.6f, 2.3f, kLen * 0.5f}, 2, 0.45f, kLen, 8, rgb(0xb6bcc4), rgb(0xb6bcc4));
        mb.cylinder({side * 23.6f, 2.2f, kLen * 0.5f}, 2, 0.3f, kLen, 8, rgb(0xc9822b), rgb(0xc9822b));
    }
    // Warehouses with ribbed walls.
    const std::vector<Color> walls = {rgb(0x8d99ae), rgb(0x6c7a89), rgb(0xa3a39b), rgb(0x5b6f82)};
    for (float side : {-1.0f, 1.0f}) {
        float z = 2.0f;
        while (z < kLen - 25.0f) {
            const float len = sc.range(28.0f, 40.0f), depth = sc.range(20.0f, 30.0f), h = sc.range(10.0f, 16.0f);
            const float x0 = sc.range(30.0f, 36.0f);
            const Color wall = sc.pick(walls);
            mb.box({side * (x0 + depth * 0.5f), h * 0.5f, z + len * 0.5f}, {depth, h, len}, wall, shade(wall, 0.75f));
            // Lets the warehouse hide what stands behind it. Unlike a building's near end, its own
            // walls are not put in a part.
            mb.addSolid({side * x0, 0.0f, z}, {side * (x0 + depth), h, z + len});
            for (float rz = z + 1.0f; rz < z + len; rz += 2.0f)
                mb.box({side * (x0 - 0.05f), h * 0.5f, rz}, {0.1f, h, 0.25f}, shade(wall, 0.85f));
            // The door stands 0.13 m out from the wall and the ribs only 0.1, so the ribs it
            // crosses stay behind it.
            mb.box({side * (x0 - 0.08f), 2.5f, z + len * 0.5f}, {0.1f, 5.0f, 6.0f}, rgb(0xd9a400));
            z += len + sc.range(6.0f, 12.0f);
        }
        // Stacks of containers.
        const std::vector<Color> boxes = {rgb(0xc1121f), rgb(0x1d3557), rgb(0x2a9d8f), rgb(0xf77f00), rgb(0x6a994e)};
        for (int i = 0; i < 6; ++i) {
            const float x = side * sc.range(22.0f, 28.0f), zc = sc.range(3.0f, kLen - 8.0f);
            const int stack = sc.rangeInt(1, 3);
            for (int s = 0; s < stack; ++s) {
                const Color c = sc.pick(boxes);
                // Containers are 2.6 m high and stacked without a gap: the third (s = 2) is
                // centred at 6.5 m and fills 5.2 to 7.8.
                mb.box({x, 1.3f + 2.6f * static_cast<float>(s), zc}, {2.4f, 2.6f, 6.0f}, c, shade(c, 0.8f));
                mb.box({x, 1.3f + 2.6f * static_cast<float>(s), zc - 3.02f}, {2.2f, 2.3f, 0.04f}, shade(c, 0.7f));
            }
        }
    }
    // Chimneys with warning bands and lamps.
    for (int i = 0; i < 3; ++i) {
        const float side = (i & 1) ? 1.0f : -1.0f;
        const vec3 c(side * sc.range(60.0f, 90.0f), 0.0f, sc.range(20.0f, kLen - 20.0f));
        const float h = sc.range(35.0f, 55.0f);
        mb.cylinder(c + vec3(0, h * 0.5f, 0), 1, 2.0f, h, 10, rgb(0x9b9b93), rgb(0x333333));
        // Two bands, from h - 8 to h - 6 and from h - 4 to h - 2. They are 5 cm wider in radius
        // than the chimney, so they cover its surface instead of flickering with it.
        for (float y = h - 8.0f; y < h; y += 4.0f) mb.cylinder(c + vec3(0, y + 1.0f, 0), 1, 2.05f, 2.0f, 10, rgb(0xc1121f), rgb(0xc1121f));
        mb.box(c + vec3(0, h + 0.4f, 0), {0.5f, 0.5f, 0.5f}, glow(rgb(0xff2020), 2.0f));
    }
    // Storage tanks.
    for (int i = 0; i < 3; ++i) {
        const vec3 t(-sc.range(60.0f, 100.0f), 0.0f, sc.range(10.0f, kLen - 10.0f));
        mb.cylinder(t + vec3(0, 5.0f, 0), 1, 7.0f, 10.0f, 14, rgb(0xd8dde3), rgb(0xc0c6cd));
    }
}

void neonScenery(MeshBuilder& mb) {
    Scatter sc(1010);
    const Color pink = glow(rgb(0xff2bd6), 2.0f), cyan = glow(rgb(0x22e4ff), 2.0f), dark = rgb(0x140a24);
    // Light walls along the road edges.
    for (float side : {-1.0f, 1.0f}) {
        const float e = edgeX(side) + side * 0.3f;
        mb.box({e, 0.3f, kLen * 0.5f}, {0.3f, 0.6f, kLen}, dark, dark);
        // Slightly wider than the wall and set over its top edge, so it also shows from the side.
        // Cyan on the left and pink on the right tell the two sides apart at a glance; the arches
        // follow the same scheme.
        mb.box({e, 0.62f, kLen * 0.5f}, {0.32f, 0.06f, kLen}, side > 0 ? pink : cyan);
    }
    // Arches over the road: rushing through them shows the speed.
    for (float z : {20.0f, 57.375f, 94.75f, 132.125f}) {
        for (float side : {-1.0f, 1.0f}) {
            mb.box({side * 19.5f, 6.0f, z}, {1.0f, 12.0f, 1.0f}, dark);
            mb.box({side * 19.0f, 6.0f, z - 0.51f}, {0.12f, 12.0f, 0.04f}, side > 0 ? pink : cyan);
        }
        mb.box({-0.45f, 12.4f, z}, {40.0f, 0.8f, 1.0f}, dark);
        mb.box({-0.45f, 12.0f, z - 0.51f}, {39.0f, 0.12f, 0.04f}, pink);
    }
    // Glowing towers and pyramids off the road.
    for (float side : {-1.0f, 1.0f}) {
        for (int i = 0; i < 9; ++i) {
            const float x = side * sc.range(30.0f, 110.0f), z = sc.range(3.0f, kLen - 3.0f);
            const float w = sc.range(4.0f, 9.0f), h = sc.range(12.0f, 50.0f);
            mb.box({x, h * 0.5f, z}, {w, h, w}, dark, rgb(0x1d0f33));
            // Drawn once for the tower, so that its two upright edges and its top edge share a
            // colour. Only the near face gets edges, the one the car sees coming up.
            const Color edge = sc.chance(0.5f) ? pink : cyan;
            for (float dx : {-w * 0.5f, w * 0.5f}) mb.box({x + dx, h * 0.5f, z - w * 0.5f}, {0.15f, h, 0.15f}, edge);
            mb.box({x, h, z - w * 0.5f}, {w, 0.15f, 0.15f}, edge);
            for (float y = 3.0f; y < h - 2.0f; y += 4.0f)
                mb.box({x, y, z - w * 0.5f - 0.02f}, {w * 0.6f, 0.2f, 0.02f}, sc.chance(0.5f) ? glow(rgb(0x9d4dff), 1.6f) : dark);
        }
        for (int i = 0; i < 3; ++i) {
            const vec3 p(side * sc.range(40.0f, 120.0f), 0.0f, sc.range(10.0f, kLen - 10.0f));
            const float s = sc.range(10.0f, 20.0f);
            // An inset of half the width on each side brings the top to a point, so this is a
            // pyramid 0.8 s high.
            mb.taper(p, {s, s * 0.8f, s}, s * 0.5f, s * 0.5f, s * 0.5f, rgb(0x1d0f33), rgb(0x1d0f33));
            // The two beams follow the pyramid's near edges, from the corners on the -z side up to
            // the point. Their end must match the height given to the taper above.
            mb.beam(p + vec3(-s * 0.5f, 0.0f, -s * 0.5f), p + vec3(0.0f, s * 0.8f, 0.0f), 0.12f, 4, cyan);
            mb.beam(p + vec3(s * 0.5f, 0.0f, -s * 0.5f), p + vec3(0.0f, s * 0.8f, 0.0f), 0.12f, 4, cyan);
        }
    }
}

// ----- what the cameras can see -----

// Every camera that shows the roadside, all over the road and looking along
// it: the run camera framed for every shape of screen from an upright phone
// to beyond 21:9, the run's two other views, the preview and showroom, the
// garage's map pictures.
const std::vector<Viewpoint>& roadViewpoints() {
    // Built on the first call and kept. groundScenery drops the faces that none of these views can
    // see, so a camera that is higher, wider or pitched differently must be added here, or it will
    // show holes in the scenery.
    static const std::vector<Viewpoint> views = [] {
        struct Fixed {
            double height, pitch, fov;
            bool widens;  // keeps the road's width in view on narrow screens
        };
        const Fixed fixed[] = {
            {3.2, 8.0, 60.0, true}, {24.0, 48.0, 55.0, true},  // the run's second and third views
            {4.4, 11.0, 60.0, false}, {9.0, 22.0, 55.0, false},  // preview, showroom
            {8.5, 16.0, 60.0, false}, {2.9, 9.0, 30.0, false},   // the garage's pictures
        };
        std::vector<Viewpoint> v;
        auto add = [&](double aspect, double height, double pitch, double fov) {
            // Half views are kept as tangents because the sideways one is then simply the upright
            // one times the aspect: 60 degrees at 16:9 gives 0.577 and 1.026. Angles do not scale
            // like that.
            const double tv = std::tan(glm::radians(fov) * 0.5);
            v.push_back({static_cast<float>(height), static_cast<float>(pitch), static_cast<float>(tv),
                         static_cast<float>(tv * aspect)});
        };
        eng::Camera run;
        run.framing = runCameraFraming(0.0);
        // About 120 screen shapes, each with the run camera and the six fixed ones, which makes
        // over 800 views before the thinning below.
        for (double aspect = 0.4; aspect < 2.8; aspect += 0.02) {
            eng::Camera::Framing f{};
            // The run camera's height, pitch and field of view may all change with the shape of
            // the screen, so they are asked for at each aspect. The fixed cameras change only in
            // field of view.
            run.framedAt(aspect, f);
            add(aspect, f.localPosition.y, f.pitch, f.fieldOfView);
            for (const Fixed& c : fixed) {
                eng::Camera cam;
                cam.fieldOfView = c.fov;
                if (c.widens) {
                    cam.narrowestAspect = 16.0 / 9.0;
                    cam.widestFieldOfView = 130.0;
                }
                add(aspect, c.height, c.pitch, cam.verticalFieldOfView(aspect));
            }
        }
        // A camera at the same height and pitch with no narrower a view either
        // way sees all this one does: keep only the widest, so that leaving
        // out the unseen faces costs a few dozen views a face, not hundreds.
        std::vector<Viewpoint> kept;
        // No view in `kept` covers another. A view already covered is skipped; otherwise those it
        // covers are removed before it joins. Of two equal views the first stays. Where the field
        // of view is the same at each aspect, only the widest screen survives.
        for (const Viewpoint& a : v) {
            auto covers = [&](const Viewpoint& b) {
                return b.height == a.height && b.pitchDeg == a.pitchDeg && b.tanHalfV >= a.tanHalfV && b.tanHalfH >= a.tanHalfH;
            };
            if (std::any_of(kept.begin(), kept.end(), covers)) continue;
            kept.erase(std::remove_if(kept.begin(), kept.end(),
                                      [&](const Viewpoint& b) {
                                          return b.height == a.height && b.pitchDeg == a.pitchDeg && a.tanHalfV >= b.tanHalfV &&
                                                 a.tanHalfH >= b.tanHalfH;
                                      }),
                       kept.end());
            kept.push_back(a);
        }
        return kept;
    }();
    return views;
}

// ----- far scenery around the horizon (modelled at radius 1000) -----

// A ring of ridge columns: height(angle) in metres, coloured by height.
void ridgeRing(MeshBuilder& mb, int steps, const std::function<float(float)>& height, const Color& low, const Color& high,
               float capFrom, float radius = 1000.0f, const Color* glowTop = nullptr) {
    for (int i = 0; i < steps; ++i) {
        const float a0 = 2.0f * kPi * static_cast<float>(i) / steps, a1 = 2.0f * kPi * static_cast<float>(i + 1) / steps;
        // The height function is asked again for each shared edge, so it must give the same answer
        // for the same angle, and the same at a full turn as at 0. Otherwise the columns would not
        // meet or the ring would not close.
        const float h0 = height(a0), h1 = height(a1);
        // A height of zero or less means no ridge here. The Beach uses it to leave the horizon
        // open towards the sea. If only one edge is above zero the column is still drawn and
        // slopes down to the other.
        if (h0 <= 0.0f && h1 <= 0.0f) continue;
        const vec3 d0(std::sin(a0), 0.0f, std::cos(a0)), d1(std::sin(a1), 0.0f, std::cos(a1));
        const vec3 in = -(d0 + d1) * 0.5f;
        // The foot is 5 m below zero, so the ridge does not seem to float over the ground.
        const vec3 b0 = d0 * radius + vec3(0, -5.0f, 0), b1 = d1 * radius + vec3(0, -5.0f, 0);
        // The low colour goes up to capFrom and the high colour covers the rest. With capFrom 110
        // and edges of 150 and 90, the low quad ends at 110 and 90, and the high one rises from
        // there to 150 and 90, a triangle. Callers that want a single colour pass 1e9, which no
        // height reaches.
        const float c0 = std::min(h0, capFrom), c1 = std::min(h1, capFrom);
        mb.quadToward(b0, b1, d1 * radius + vec3(0, c1, 0), d0 * radius + vec3(0, c0, 0), in, low);
        if (h0 > capFrom || h1 > capFrom)
            mb.quadToward(d0 * radius + vec3(0, c0, 0), d1 * radius + vec3(0, c1, 0), d1 * radius + vec3(0, std::max(h1, c1), 0),
                          d0 * radius + vec3(0, std::max(h0, c0), 0), in, high);
        // A thin strip along the crest, from 1 m below it to 1.5 m above. It stands 2 m nearer the
        // middle than the ridge, so the ridge does not cover it.
        if (glowTop)
            mb.quadToward(d0 * (radius - 2.0f) + vec3(0, h0 - 1.0f, 0), d1 * (radius - 2.0f) + vec3(0, h1 - 1.0f, 0),
                          d1 * (radius - 2.0f) + vec3(0, h1 + 1.5f, 0), d0 * (radius - 2.0f) + vec3(0, h0 + 1.5f, 0), in, *glowTop);
    }
}

// A smooth wave between 0 and 1: the three swings add up to 0.5 around a middle of 0.5. The
// factors on `a` are whole numbers, so the value repeats after a full turn and a ridge ring built
// from it closes without a step. Keep them whole. `seed` only shifts the waves.
float noise1(float a, float seed) {
    return 0.5f + 0.25f * std::sin(a * 3.0f + seed) + 0.15f * std::sin(a * 7.0f + seed * 2.1f) +
           0.1f * std::sin(a * 13.0f + seed * 0.7f);
}

// Boxes standing on the ring: a skyline.
void skyline(MeshBuilder& mb, Scatter& sc, int count, float hMin, float hMax, const Color& c, float litShare, const Color& lit) {
    for (int i = 0; i < count; ++i) {
        const float a = sc.range(0.0f, 2.0f * kPi);
        const float r = sc.range(900.0f, 1000.0f);
        const float w = sc.range(20.0f, 50.0f), h = sc.range(hMin, hMax);
        mb.push();
        mb.rotateY(glm::degrees(a));
        // Built straight ahead on +z at distance r; the rotation pushed above carries it to its
        // bearing. The foot is 5 m below zero, as with the ridges.
        mb.box({0.0f, h * 0.5f - 5.0f, r}, {w, h, w}, shade(c, sc.range(0.85f, 1.1f)), shade(c, 0.8f));
        if (litShare > 0.0f)
            for (float y = 8.0f; y < h - 8.0f; y += 14.0f)
                if (sc.chance(litShare)) {
                    // Half a metre in front of the face towards the middle. The strip starts at a
                    // fixed place and ends at a random one, so it is between 0.3 and 0.8 of the
                    // width long.
                    const float x0 = -w * 0.4f, x1 = sc.range(-w * 0.1f, w * 0.4f), z = r - w * 0.5f - 0.5f;
                    mb.quadToward({x0, y, z}, {x1, y, z}, {x1, y + 4.0f, z}, {x0, y + 4.0f, z}, vec3(0, 0, -1), lit);
                }
        mb.pop();
    }
}

eng::MeshPtr buildHorizon(int map) {
    MeshBuilder mb;
    // A seed of its own for each map, the same on each build.
    Scatter sc(static_cast<std::uint32_t>(map * 31));
    switch (map) {
    case 1: skyline(mb, sc, 70, 40.0f, 160.0f, rgb(0x8ea3b8), 0.0f, {}); break;
    case 2:
        ridgeRing(mb, 90, [](float a) { return 18.0f * noise1(a, 1.0f); }, rgb(0xd9a86a), rgb(0xd9a86a), 1e9f);
        for (int i = 0; i < 9; ++i) {  // mesas
            mb.push();
            mb.rotateY(sc.range(0.0f, 360.0f));
            const float w = sc.range(60.0f, 140.0f), h = sc.range(40.0f, 90.0f);
            // At 930 m, with at most 42 m of half depth, a mesa ends before the ridge ring at 1000
            // and stands in front of it.
            mb.taper({0.0f, -5.0f, 930.0f}, {w, h, w * 0.6f}, w * 0.15f, 5.0f, 5.0f, rgb(0xc0703e), rgb(0xd08850));
            mb.pop();
        }
        break;
    case 3:
        // Squaring flattens the middle heights and leaves the peaks: noise 0.5 gives 107.5 m, just
        // under the snow line of 110, while noise 1 gives 250.
        ridgeRing(mb, 120, [](float a) { return 60.0f + 190.0f * std::pow(noise1(a, 2.0f), 2.0f); }, rgb(0x7c8ea6), rgb(0xf4f8ff),
                  110.0f);
        break;
    case 4: ridgeRing(mb, 100, [](float a) { return 30.0f + 60.0f * noise1(a, 3.0f); }, rgb(0x2f5a3a), rgb(0x2f5a3a), 1e9f); break;
    case 5: skyline(mb, sc, 80, 40.0f, 180.0f, rgb(0x141a2c), 0.25f, glow(rgb(0xffd27a), 1.4f)); break;
    case 6:
        for (int i = 0; i < 4; ++i) {  // islands on the sea side
            mb.push();
            // Bearing 0 is +z and -90 degrees is -x, so this range keeps the islands on the left,
            // where the Beach has its sea.
            mb.rotateY(sc.range(-150.0f, -30.0f));
            mb.sphere({0.0f, -5.0f, 950.0f}, {sc.range(60.0f, 120.0f), sc.range(20.0f, 45.0f), 40.0f}, 10, 4, rgb(0x4f8a5a));
            mb.pop();
        }
        // Hills only where sin(a) is over 0.2, which is the right-hand, land side; elsewhere a
        // height of 0 makes ridgeRing skip the column.
        ridgeRing(mb, 90, [](float a) { return std::sin(a) > 0.2f ? 25.0f * noise1(a, 4.0f) : 0.0f; }, rgb(0x6f9a78),
                  rgb(0x6f9a78), 1e9f);
        break;
    case 7:
        for (int i = 0; i < 16; ++i) {  // buttes
            mb.push();
            mb.rotateY(sc.range(0.0f, 360.0f));
            const float w = sc.range(50.0f, 110.0f), h = sc.range(90.0f, 200.0f);
            mb.taper({0.0f, -5.0f, 920.0f}, {w, h, w * 0.7f}, w * 0.12f, 4.0f, 4.0f, rgb(0xa84a2a), rgb(0xc8703d));
            mb.pop();
        }
        ridgeRing(mb, 90, [](float a) { return 30.0f * noise1(a, 5.0f); }, rgb(0xb86a3e), rgb(0xb86a3e), 1e9f);
        break;
    case 8:
        ridgeRing(mb, 100, [](float a) { return 12.0f + 40.0f * noise1(a, 6.0f); }, rgb(0x6f9a48), rgb(0x8fb058), 35.0f);
        break;
    case 9:
        skyline(mb, sc, 45, 25.0f, 90.0f, rgb(0x7d7a72), 0.0f, {});
        for (int i = 0; i < 14; ++i) {  // chimneys
            mb.push();
            mb.rotateY(sc.range(0.0f, 360.0f));
            const float h = sc.range(100.0f, 180.0f);
            mb.cylinder({0.0f, h * 0.5f - 5.0f, 940.0f}, 1, 6.0f, h, 6, rgb(0x6f6b64), rgb(0x6f6b64));
            mb.sphere({0.0f, h + 12.0f, 940.0f}, {25.0f, 14.0f, 25.0f}, 6, 3, rgb(0xa8a398));
            mb.pop();
        }
        break;
    default: {
        const Color ridge = glow(rgb(0xff2bd6), 1.8f);
        // The only ridge with a glowing crest: the colour is passed by address after an explicit
        // radius, and a null pointer, the default, leaves the crest out.
        ridgeRing(mb, 90, [](float a) { return 50.0f + 120.0f * std::pow(noise1(a, 7.0f), 1.5f); }, rgb(0x1a0830), rgb(0x1a0830),
                  1e9f, 1000.0f, &ridge);
        break;
    }
    }
    // The far scenery stands around the camera, which sees it from the
    // middle (0.8 of its size, so up to ~50 of its metres up): what faces
    // outwards or sideways never shows.
    mb.dropFacingAway({0.0f, 0.0f, 0.0f}, {0.0f, 60.0f, 0.0f});
    return mb.build("horizon" + std::to_string(map));
}

// ----- environments -----

eng::RenderEnvironment buildEnvironment(int map) {
    // Needs a map number already clamped; it is used as an index right away. The theme and the
    // common settings are filled in first, and the switch further down then changes what is
    // special to a map, so it has to stay after them.
    const MapTheme& t = kThemes[map - 1];
    eng::RenderEnvironment e;
    e.skyTop = t.sky;
    // The horizon takes the fog's colour, so ground that fades into the fog meets the sky without
    // a visible line.
    e.skyHorizon = t.fog;
    e.fogStart = t.fogStart;
    e.fogEnd = t.fogEnd;
    e.sunColor = t.sun;
    e.ambientSky = t.ambient;
    e.ambientGround = shade(t.ambient, 0.6f);
    e.ground = t.ground;
    // Light from over the left shoulder: the faces the player sees (backs,
    // tops and the road side of the right-hand scenery) are lit.
    e.sunDirection = {-0.38, 0.82, -0.42};
    // The disc is a separate direction from the light: the light comes from behind the player (z
    // below 0), while the disc stands ahead (z above 0) where it can be seen. Changing one does
    // not move the other.
    e.sunDiscDirection = {0.22, 0.2, 0.95};
    e.sunDisc = {1.0f, 0.97f, 0.85f, 1.0f};
    e.sunDiscSize = 1.8;

    auto& r = e.road;
    r.enabled = true;
    r.left = kRoadLeft;
    r.right = kRoadRight;
    r.surface = t.road;
    r.shoulder = rgb(0xb0b0aa);
    r.shoulderWidth = kShoulder;
    // Six lanes; the dashes repeat a whole number of times over a tile, so
    // they join up however the tiles leapfrog.
    const double lane = (kRoadRight - kRoadLeft) / 6.0;
    // Six lanes have five lines between them, so i runs from 1 to 5; the road's outer edges get
    // the solid lines instead.
    for (int i = 1; i < 6; ++i) r.dashedLines.push_back(kRoadLeft + lane * i);
    r.solidLines = {kRoadLeft + 0.45, kRoadRight - 0.45};
    r.dashPeriod = kTileLength / 13.0;
    r.dashLength = 4.5;

    switch (map) {
    case 2:
        r.line = rgb(0xe8dfc8);
        r.shoulder = rgb(0xcfae7c);
        e.sunDisc = {1.0f, 0.95f, 0.75f, 1.0f};
        e.sunDiscSize = 2.4;
        break;
    case 3:
        r.shoulder = rgb(0xe8eef4);
        e.sunDirection = {-0.45, 0.55, -0.6};
        e.sunDiscDirection = {-0.5, 0.12, 0.85};
        e.sunDiscSize = 1.4;
        break;
    case 4:
        r.shoulder = rgb(0x7b7a6e);
        break;
    case 5:
        r.line = {1.15f, 1.12f, 1.0f, 1.0f};
        r.shoulder = rgb(0x3c3f48);
        e.ambientGround = rgb(0x181c2a);
        e.sunDisc = {0.92f, 0.94f, 1.0f, 1.0f};
        e.sunDiscSize = 2.2;
        e.sunDiscDirection = {-0.3, 0.35, 0.88};
        e.stars = 0.9;
        break;
    case 6:
        // The sea is no mesh but a strip of the endless ground, from far out on the left up to x =
        // -38. The foam line in beachScenery is placed on that edge.
        e.bands = {{-1e6, -38.0, rgb(0x1fa3c4)}};
        r.shoulder = rgb(0xe6d3a6);
        e.sunDiscSize = 2.2;
        break;
    case 7:
        r.line = rgb(0xf2e6d0);
        r.shoulder = rgb(0x9c5a38);
        e.sunDirection = {-0.6, 0.6, -0.5};
        e.sunDisc = {1.0f, 0.85f, 0.6f, 1.0f};
        break;
    case 8:
        r.solidLines = {kRoadLeft + 0.45, kRoadRight - 0.45};
        r.line = rgb(0xf4f1e4);
        r.shoulder = rgb(0x8c8c82);
        break;
    case 9:
        r.line = rgb(0xf2c200);
        r.shoulder = rgb(0x6e6d68);
        e.sunDiscSize = 0.0;  // overcast
        break;
    case 10:
        r.line = glow(rgb(0x22e4ff), 1.6f);
        r.shoulder = rgb(0x1d0f33);
        e.gridSpacing = 11.5;
        e.gridColor = glow(rgb(0xa020d0), 1.5f);
        e.ambientGround = rgb(0x1a1030);
        e.sunDisc = {1.3f, 0.35f, 0.75f, 1.0f};
        e.sunDiscSize = 9.0;
        // Straight ahead and barely above the horizon; with a size of 9 against the usual 1.8, the
        // sun sits large at the end of the road.
        e.sunDiscDirection = {0.0, 0.06, 1.0};
        e.stars = 0.6;
        break;
    default:
        r.shoulder = rgb(0xa7a7a2);
        break;
    }
    e.horizon = buildHorizon(map);
    // Must match the radius at which buildHorizon models its rings, 1000.
    e.horizonRadius = 1000.0;
    e.horizonFog = (map == 5 || map == 10) ? 0.25 : 0.55;
    return e;
}

}  // namespace

const MapTheme& mapTheme(int map) { return kThemes[clampMap(map) - 1]; }

// Built on the first request for a map and kept. Inserting into a std::map does not move its other
// entries, so a returned reference stays valid when further maps are built. The key is the clamped
// number, so requests outside the range share map 1's entry.
const eng::RenderEnvironment& renderEnvironment(int map) {
    static std::map<int, eng::RenderEnvironment> cache;
    const int m = clampMap(map);
    auto it = cache.find(m);
    if (it == cache.end()) it = cache.emplace(m, buildEnvironment(m)).first;
    return it->second;
}

eng::MeshPtr groundScenery(int map) {
    static std::map<int, eng::MeshPtr> cache;
    const int m = clampMap(map);
    // Creates an empty entry on the first request, and an empty pointer means not built yet. The
    // reference is filled in at the end, so later calls get the same mesh.
    auto& mesh = cache[m];
    if (mesh) return mesh;
    MeshBuilder mb;
    // Filled only by the two city maps, 1 and 5; for the others it stays empty and gives
    // dropHiddenBehind no blocks to hide anything behind.
    Blocks front;
    switch (m) {
    case 1: cityScenery(mb, false, front); break;
    case 2: desertScenery(mb); break;
    case 3: snowScenery(mb); break;
    case 4: forestScenery(mb); break;
    case 5: cityScenery(mb, true, front); break;
    case 6: beachScenery(mb); break;
    case 7: canyonScenery(mb); break;
    case 8: farmScenery(mb); break;
    case 9: industrialScenery(mb); break;
    default: neonScenery(mb); break;
    }
    // The cameras keep to the middle of the road (a shake aside): the backs
    // and far ends of what stands beside it never show.
    const float middle = (kLeft + kRight) * 0.5f;
    // Comes after the scenery, since it works on the faces already in the builder, and before
    // build. The cameras may be up to 3 m to either side of the road's middle; a view that strays
    // further could meet missing faces.
    mb.dropUnseen(roadViewpoints(), middle - 3.0f, middle + 3.0f);
    float top = 0.0f;
    // One metre above the highest camera in the list, to leave room for movement. The run's second
    // view alone, at 24 m, makes this at least 25. A height set too low would drop towers that can
    // in fact be seen over the front row.
    for (const Viewpoint& v : roadViewpoints()) top = std::max(top, v.height + 1.0f);
    mb.dropHiddenBehind(front, kLen, middle - 3.0f, middle + 3.0f, top, static_cast<float>(kThemes[m - 1].fogEnd));
    mesh = mb.build("ground" + std::to_string(m));
    return mesh;
}

}  // namespace scene::look
