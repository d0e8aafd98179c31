// The simpler looks of traffic and pickups for when they are far ahead: the
// same thing seen from behind, at a fraction of the triangles.
#include "scene/Look.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace look = scene::look;

// What a camera looking along `view` sees of the mesh's fronts: their area
// turned towards it, and its mean colour.
struct Seen {
    double area = 0.0;
    glm::dvec3 colour{0.0};
    double glowing = 0.0;  // of it in colours above 1: lamps, neon, what reads at night
};
Seen seenAlong(const eng::Mesh& m, glm::vec3 view) {
    Seen s;
    const glm::vec3 toEye = -glm::normalize(view);
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        const glm::vec3 n = glm::cross(b - a, c - a) * 0.5f;  // length: the area
        const double facing = glm::dot(n, toEye);
        if (facing <= 0.0) continue;
        const eng::Color& col = m.colors[m.indices[t]];
        s.area += facing;
        s.colour += glm::dvec3(col.r, col.g, col.b) * facing;
        if (std::max({col.r, col.g, col.b}) > 1.0f) s.glowing += facing;
    }
    if (s.area > 0.0) s.colour /= s.area;
    return s;
}

struct Named {
    std::string name;
    eng::MeshPtr mesh;
};

std::vector<Named> withDistantLooks() {
    std::vector<Named> v;
    for (int map = 1; map <= look::kMaps; ++map)
        for (int cls = 1; cls <= look::kTrafficClasses; ++cls)
            v.push_back({"traffic " + std::to_string(cls) + " on map " + std::to_string(map), look::trafficCar(cls, map)});
    v.push_back({"x5 pickup", look::x5Pickup()});
    v.push_back({"magnet", look::magnetPickup()});
    v.push_back({"ghost", look::ghostPickup()});
    v.push_back({"portal", look::portalPickup()});
    return v;
}

// Traffic and pickups far ahead: what the camera coming up behind sees
// keeps its size, area and colours, at a fraction of the triangles.
TEST(LookDistant, FarAheadTheSimplerLookShowsTheSameAtAFractionOfTheTriangles) {
    // From behind and above, in the same lane and from lanes beside it.
    const glm::vec3 views[] = {{0.0f, -0.25f, 1.0f}, {0.3f, -0.2f, 1.0f}, {-0.3f, -0.2f, 1.0f}, {0.0f, -0.6f, 1.0f}};
    for (const Named& n : withDistantLooks()) {
        SCOPED_TRACE(n.name);
        const eng::Mesh& full = *n.mesh;
        ASSERT_TRUE(full.distant);
        const eng::Mesh& far = *full.distant;
        EXPECT_GT(full.distantPixels, 4.0f);
        EXPECT_LT(full.distantPixels, 40.0f) << "switched while a player could tell";
        EXPECT_LE(far.indices.size(), full.indices.size() * 8 / 10);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(far.boundsMin[k], full.boundsMin[k], 0.05f);
            EXPECT_NEAR(far.boundsMax[k], full.boundsMax[k], 0.05f);
        }
        for (const glm::vec3& v : views) {
            const Seen a = seenAlong(full, v), b = seenAlong(far, v);
            EXPECT_NEAR(b.area, a.area, 0.06 * a.area);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(b.colour[k], a.colour[k], 0.035);
            EXPECT_NEAR(b.glowing, a.glowing, 0.15 * a.glowing);
        }
    }
}

}  // namespace
