/*
 * Turns a RenderEnvironment into camera-relative quads for the ground, its markings and the sky,
 * and supplies a fixed list of star directions. buildGround crosses sorted column edges in x with
 * row edges in z, gives each column one colour, then lays lane lines and grid into a second list.
 * Both builders clear and refill vectors the caller owns, so their memory is reused from frame to
 * frame. They depend on no earlier call; the star list is the only thing kept between calls.
 */
#include "platform/render/RenderWorld.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace eng::world {

namespace {

// The corners go out around the perimeter (a, b, e, d), as the shared quad indices 0 1 2 and 0 2 3
// expect; in the order a, b, d, e the two triangles would overlap and leave a gap.
void quadUp(std::vector<Vertex>& out, float x0, float x1, float z0, float z1, float y, const Color& c) {
    // Wound counter-clockwise seen from above, like every upward face.
    const Vertex a{{x0, y, z0}, {0, 1, 0}, {c.r, c.g, c.b, c.a}};
    const Vertex b{{x0, y, z1}, {0, 1, 0}, {c.r, c.g, c.b, c.a}};
    const Vertex d{{x1, y, z0}, {0, 1, 0}, {c.r, c.g, c.b, c.a}};
    const Vertex e{{x1, y, z1}, {0, 1, 0}, {c.r, c.g, c.b, c.a}};
    out.insert(out.end(), {a, b, e, d});
}

// Row edges along z (relative to the camera): short ahead of it, where lamps
// light the road, long far out, where only the fog changes (light and fog
// are worked out at the corners).
std::vector<double> rowEdges(double reach, bool lamps) {
    std::vector<double> z = {-60.0, -15.0, -4.0, 0.0, 5.0, 12.0, 25.0, 45.0, 75.0, 120.0, 190.0, 300.0, 450.0, 700.0, 1000.0};
    if (lamps) z.insert(z.end(), {2.5, 8.0, 17.0, 34.0, 58.0, 95.0});
    // Edges at or past the reach go before ±reach is added, so the last row has no zero depth and
    // nothing sticks out. A reach of 100 without lamps gives -100, -60, -15, -4, 0, 5, 12, 25, 45,
    // 75, 100.
    z.erase(std::remove_if(z.begin(), z.end(), [&](double v) { return std::abs(v) >= reach; }), z.end());
    z.push_back(reach);
    z.push_back(-reach);
    std::sort(z.begin(), z.end());
    return z;
}

}  // namespace

// The surface is a square of side 2 * reach centred on the camera, so reach must be positive. The
// two output vectors must be different ones, as both are filled in the same call.
void buildGround(const RenderEnvironment& env, const Vec3& cam, double reach, double markingsReach, bool lamps,
                 std::vector<Vertex>& surface, std::vector<Vertex>& markings) {
    surface.clear();
    markings.clear();
    const auto& road = env.road;
    const double y = -cam.y;

    // Column edges in world x: the road's, the bands', and widening steps
    // out to the reach.
    std::vector<double> xs;
    for (double s : {0.0, 45.0, 120.0, 300.0, 700.0, 1400.0})
        if (s < reach) {
            xs.push_back(cam.x + s);
            xs.push_back(cam.x - s);
        }
    xs.push_back(cam.x + reach);
    xs.push_back(cam.x - reach);
    if (road.enabled) {
        xs.insert(xs.end(), {road.left - road.shoulderWidth, road.left, road.right, road.right + road.shoulderWidth});
        // Lanes split the road only where lamps shine: their light is worked
        // out at the corners.
        if (lamps)
            for (double x : road.dashedLines) xs.push_back(x);
    }
    for (const auto& b : env.bands) xs.insert(xs.end(), {b.from, b.to});
    std::sort(xs.begin(), xs.end());
    // Merges edges that coincide, such as cam.x, which the step 0.0 adds twice, or a band that
    // starts at the shoulder; they would make columns of no width. It needs the sorted order, as
    // unique compares neighbours only.
    xs.erase(std::unique(xs.begin(), xs.end(), [](double a, double b) { return std::abs(a - b) < 1e-6; }), xs.end());
    // Road and band edges may lie outside the square. The small tolerance keeps the edges at
    // ±reach themselves from being lost to rounding.
    xs.erase(std::remove_if(xs.begin(), xs.end(), [&](double x) { return x < cam.x - reach - 1e-6 || x > cam.x + reach + 1e-6; }),
             xs.end());

    // The road wins over its shoulders, these over the bands, and a later band over an earlier one
    // where they overlap.
    auto colourAt = [&](double x) {
        if (road.enabled) {
            if (x > road.left && x < road.right) return road.surface;
            if (x > road.left - road.shoulderWidth && x < road.right + road.shoulderWidth) return road.shoulder;
        }
        Color c = env.ground;
        for (const auto& b : env.bands)
            if (x >= b.from && x < b.to) c = b.color;
        return c;
    };

    const std::vector<double> zs = rowEdges(reach, lamps);
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        // The colour borders inside the square are column edges too, so the middle of a column
        // speaks for all of it and stays clear of the borders.
        const Color c = colourAt((xs[i] + xs[i + 1]) * 0.5);
        // Subtracted as doubles and only then narrowed: far from the world's origin a float could
        // not hold the position finely enough.
        const float x0 = static_cast<float>(xs[i] - cam.x), x1 = static_cast<float>(xs[i + 1] - cam.x);
        for (std::size_t j = 0; j + 1 < zs.size(); ++j)
            quadUp(surface, x0, x1, static_cast<float>(zs[j]), static_cast<float>(zs[j + 1]), static_cast<float>(y), c);
    }

    // Markings between -80 m and the far end of the fog: dashes from z = 0
    // in whole periods, solid lines cut at the rows for the fog's sake.
    const double zNear = -80.0, zFar = std::min(reach, markingsReach);
    // Raised a little, as markings in the very plane of the ground would flicker against it in the
    // depth test.
    const float my = static_cast<float>(y + 0.004);
    if (road.enabled) {
        const double hw = road.lineWidth * 0.5;
        // A zero or tiny period would divide by zero or make a huge number of dashes below.
        const double period = road.dashPeriod > 0.1 ? road.dashPeriod : 10.0;
        // Dash k starts at world z = k * period, so dashes stay put on the road while the camera
        // moves. With cam.z = 1003 and a period of 10, k0 = floor(923 / 10) = 92, a dash from -83
        // relative to the camera.
        const double k0 = std::floor((cam.z + zNear) / period), k1 = std::ceil((cam.z + zFar) / period);
        for (double x : road.dashedLines) {
            const float x0 = static_cast<float>(x - hw - cam.x), x1 = static_cast<float>(x + hw - cam.x);
            for (double k = k0; k <= k1; k += 1.0) {
                const double z0 = k * period - cam.z, z1 = z0 + road.dashLength;
                // A dash that straddles either limit is drawn whole; only those wholly outside are
                // left out.
                if (z1 < zNear || z0 > zFar) continue;
                quadUp(markings, x0, x1, static_cast<float>(z0), static_cast<float>(z1), my, road.line);
            }
        }
        for (double x : road.solidLines) {
            const float x0 = static_cast<float>(x - hw - cam.x), x1 = static_cast<float>(x + hw - cam.x);
            for (std::size_t j = 0; j + 1 < zs.size(); ++j) {
                // Clips the row to the marked range: with a reach of 1000 the row from -1000 to
                // -60 becomes -80 to -60. Rows outside it end up with z1 <= z0 and are skipped.
                const double z0 = std::max(zs[j], zNear), z1 = std::min(zs[j + 1], zFar);
                if (z1 > z0) quadUp(markings, x0, x1, static_cast<float>(z0), static_cast<float>(z1), my, road.line);
            }
        }
    }
    // A spacing of zero or less means no grid, which also keeps the divisions and steps by g
    // valid.
    if (env.gridSpacing > 0.0) {
        const double g = env.gridSpacing, hw = 0.3, span = std::min(200.0, reach);
        const double clearL = road.enabled ? road.left - road.shoulderWidth : 0.0;
        const double clearR = road.enabled ? road.right + road.shoulderWidth : 0.0;
        // Lines along z.
        for (double x = std::floor((cam.x - span) / g) * g; x <= cam.x + span; x += g) {
            // Widened by half a line, so that not even a line's edge laps onto the shoulder.
            if (road.enabled && x > clearL - hw && x < clearR + hw) continue;
            const float x0 = static_cast<float>(x - hw - cam.x), x1 = static_cast<float>(x + hw - cam.x);
            for (std::size_t j = 0; j + 1 < zs.size(); ++j) {
                const double z0 = std::max(zs[j], zNear), z1 = std::min(zs[j + 1], zFar);
                if (z1 > z0) quadUp(markings, x0, x1, static_cast<float>(z0), static_cast<float>(z1), my, env.gridColor);
            }
        }
        // Lines across, each side of the road, in pieces.
        for (double k = std::floor((cam.z + zNear) / g); k * g - cam.z <= zFar; k += 1.0) {
            const float z0 = static_cast<float>(k * g - hw - cam.z), z1 = static_cast<float>(k * g + hw - cam.z);
            const double spans[2][2] = {{cam.x - span, road.enabled ? clearL : cam.x - span},
                                        {road.enabled ? clearR : cam.x + span, cam.x + span}};
            for (const auto& sp : spans)
                for (int piece = 0; piece < 4; ++piece) {
                    // Cut in quarters because fog is worked out at the corners: from -200 to -8
                    // gives four pieces of 48. A span that is empty or runs backwards, as when the
                    // shoulder lies beyond the grid, gives b <= a and draws nothing.
                    const double a = sp[0] + (sp[1] - sp[0]) * piece / 4.0, b = sp[0] + (sp[1] - sp[0]) * (piece + 1) / 4.0;
                    if (b > a) quadUp(markings, static_cast<float>(a - cam.x), static_cast<float>(b - cam.x), z0, z1, my, env.gridColor);
                }
        }
    }
}

void buildSkyDome(const RenderEnvironment& env, double radius, std::vector<Vertex>& out) {
    out.clear();
    // Nothing below the horizon: the ground covers it, and a software
    // rasteriser pays for covered pixels too.
    static const float lats[] = {0, 2, 5, 9, 15, 24, 36, 52, 70, 90};
    constexpr int kLon = 16;
    auto colour = [&](float latDeg) {
        // The blend follows the sine of the latitude and is complete at 0.5, that is at 30
        // degrees; at 15 degrees it is about half way (t = 0.518, smoothed to 0.526). Hence the
        // latitudes lie closest together near the horizon, where the colour changes.
        const float h = std::sin(latDeg * 3.14159265f / 180.0f);
        float t = std::clamp(h / 0.5f, 0.0f, 1.0f);
        t = t * t * (3.0f - 2.0f * t);
        const Color& a = env.skyHorizon;
        const Color& b = env.skyTop;
        return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
    };
    const float r = static_cast<float>(radius);
    auto vert = [&](float lat, float lon) {
        const float la = lat * 3.14159265f / 180.0f, lo = lon * 2.0f * 3.14159265f / kLon;
        const glm::vec3 d(std::cos(la) * std::sin(lo), std::sin(la), std::cos(la) * std::cos(lo));
        const Color c = colour(lat);
        // The normal points inwards, to the camera at the dome's centre.
        return Vertex{{d.x * r, d.y * r, d.z * r}, {-d.x, -d.y, -d.z}, {c.r, c.g, c.b, 1.0f}};
    };
    for (std::size_t i = 0; i + 1 < std::size(lats); ++i)
        for (int j = 0; j < kLon; ++j) {
            const Vertex a = vert(lats[i], static_cast<float>(j)), b = vert(lats[i], static_cast<float>(j + 1));
            // In the top ring c and d practically meet at the zenith, so those quads shrink to
            // triangles but keep four corners for the shared indices.
            const Vertex c = vert(lats[i + 1], static_cast<float>(j + 1)), d = vert(lats[i + 1], static_cast<float>(j));
            out.insert(out.end(), {a, b, c, d});
        }
}

const std::vector<glm::vec3>& starDirections() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The renderer derives a star's brightness from its place in the list, so a
    // change of seed, order or filter also changes which stars are bright.
    static const std::vector<glm::vec3> stars = [] {
        std::vector<glm::vec3> v;
        std::mt19937 rng(4242);
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        while (v.size() < 320) {
            glm::vec3 d(u(rng), u(rng), u(rng));
            const float l = glm::length(d);
            // Points outside the unit sphere are thrown away, or the directions would crowd
            // towards the cube's corners: (0.9, 0.9, 0.9) has length 1.56 and goes. Very short
            // ones go too, as dividing by their length is imprecise or impossible.
            if (l < 0.1f || l > 1.0f) continue;
            d /= l;
            // Tested after normalising, so 0.04 is the sine of the height: stars lower than about
            // 2.3 degrees are redrawn, and the loop still ends with 320.
            if (d.y < 0.04f) continue;
            v.push_back(d);
        }
        return v;
    }();
    return stars;
}

}  // namespace eng::world
