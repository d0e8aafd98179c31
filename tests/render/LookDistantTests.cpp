// Traffic's simpler look for when it is far ahead: the same car seen from
// behind, at a fraction of the triangles.
#include "scene/Look.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <string>

namespace {

namespace look = scene::look;

// What a camera looking along `view` sees of the mesh's fronts: their area
// turned towards it, and its mean colour.
struct Seen {
    double area = 0.0;
    glm::dvec3 colour{0.0};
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
    }
    if (s.area > 0.0) s.colour /= s.area;
    return s;
}

TEST(LookDistant, FarTrafficLooksTheSameFromBehindWithFewerTriangles) {
    // From behind and above, in the car's own lane and from lanes beside it.
    const glm::vec3 views[] = {{0.0f, -0.25f, 1.0f}, {0.3f, -0.2f, 1.0f}, {-0.3f, -0.2f, 1.0f}, {0.0f, -0.6f, 1.0f}};
    for (int map = 1; map <= look::kMaps; ++map)
        for (int cls = 1; cls <= look::kTrafficClasses; ++cls) {
            SCOPED_TRACE("class " + std::to_string(cls) + " on map " + std::to_string(map));
            const eng::Mesh& full = *look::trafficCar(cls, map);
            ASSERT_TRUE(full.distant);
            const eng::Mesh& far = *full.distant;
            EXPECT_GT(full.distantPixels, 4.0f);
            EXPECT_LT(full.distantPixels, 40.0f) << "switched while a player could tell";
            EXPECT_LE(far.indices.size(), full.indices.size() * 7 / 10);
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(far.boundsMin[k], full.boundsMin[k], 0.05f);
                EXPECT_NEAR(far.boundsMax[k], full.boundsMax[k], 0.05f);
            }
            for (const glm::vec3& v : views) {
                const Seen a = seenAlong(full, v), b = seenAlong(far, v);
                EXPECT_NEAR(b.area, a.area, 0.04 * a.area);
                for (int k = 0; k < 3; ++k) EXPECT_NEAR(b.colour[k], a.colour[k], 0.025);
            }
        }
}

}  // namespace
