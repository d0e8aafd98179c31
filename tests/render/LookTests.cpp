// The generated meshes: well formed, where the game puts them, and ten of
// everything that a player tells apart.
#include "scene/Look.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using scene::look::kCars;
using scene::look::kMaps;

// Asks the look functions for meshes, materials, shapes and colours, and checks their geometry,
// sharing, placement and distinctness. The mesh list pairs each mesh with a label, so that a
// failure in the triangle checks tells which one is malformed. The other tests call the look
// functions directly and compare bounds, pointers or colours.
struct Named {
    std::string name;
    eng::MeshPtr mesh;
};

// Collects meshes for the well-formedness test. A new kind of mesh is checked there only once it
// is added here.
std::vector<Named> everyMesh() {
    namespace look = scene::look;
    std::vector<Named> v;
    for (int c = 1; c <= kCars; ++c) {
        v.push_back({"car " + std::to_string(c), look::carBody(c)});
        // The wheel is built from the radius and width in the car's own shape, so the mesh checked
        // has the proportions that belong to that car.
        const auto& s = look::carShape(c);
        v.push_back({"wheel " + std::to_string(c), look::carWheel(c, s.wheelRadius, s.wheelWidth)});
    }
    for (int m = 1; m <= kMaps; ++m) {
        v.push_back({"ground " + std::to_string(m), look::groundScenery(m)});
        v.push_back({"horizon " + std::to_string(m), look::renderEnvironment(m).horizon});
        for (int cls = 1; cls <= look::kTrafficClasses; ++cls)
            v.push_back({"traffic " + std::to_string(cls) + " on map " + std::to_string(m), look::trafficCar(cls, m)});
    }
    for (int k : {1, 2}) {
        v.push_back({"coin " + std::to_string(k), look::coin(k)});
        v.push_back({"x5 coin " + std::to_string(k), look::coinX5Look(k)});
    }
    // Decor is sampled from maps 1 and 4 only, six classes each.
    for (int m : {1, 4})
        for (int cls = 1; cls <= 6; ++cls)
            v.push_back({"decor " + std::to_string(cls) + " of map " + std::to_string(m), look::decor(m, cls)});
    v.push_back({"x5 pickup", look::x5Pickup()});
    v.push_back({"magnet", look::magnetPickup()});
    v.push_back({"ghost", look::ghostPickup()});
    v.push_back({"portal", look::portalPickup()});
    v.push_back({"wave", look::wave()});
    v.push_back({"wreck", look::wreck()});
    v.push_back({"box", look::box({1.0, 2.0, 3.0}, {1, 0, 0, 1})});
    return v;
}

TEST(Look, EveryMeshIsWellFormed) {
    for (const Named& n : everyMesh()) {
        SCOPED_TRACE(n.name);
        // A null mesh ends the whole test here, before the dereference below, so the meshes after
        // it in the list go unchecked in that run.
        ASSERT_TRUE(n.mesh);
        const eng::Mesh& m = *n.mesh;
        ASSERT_FALSE(m.indices.empty());
        // The triangle loop reads indices t, t + 1 and t + 2, which stays in bounds only for a
        // multiple of three.
        ASSERT_EQ(m.indices.size() % 3, 0u);
        // Normals and colours are looked up with the same index as positions, so the three arrays
        // must have equal length.
        ASSERT_EQ(m.normals.size(), m.positions.size());
        ASSERT_EQ(m.colors.size(), m.positions.size());
        // Flat faces: the three corners share one unit normal, and the
        // corners go round it counter-clockwise (the renderer culls the rest).
        int wrong = 0;
        for (std::size_t t = 0; t < m.indices.size(); t += 3) {
            // Has to come before the lookups below, which use these indices unchecked.
            for (int k = 0; k < 3; ++k) ASSERT_LT(m.indices[t + k], m.positions.size());
            const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
            const glm::vec3 nrm = m.normals[m.indices[t]];
            EXPECT_NEAR(glm::length(nrm), 1.0f, 1e-3f);
            // The cross product gives the side from which the corners run counter-clockwise. For a
            // = (0,0,0), b = (1,0,0), c = (0,1,0) it is (0,0,1), which agrees with a +z normal;
            // swapping b and c turns it to (0,0,-1) and the triangle counts as wrong. A triangle
            // without area gives zero and is counted too. The normals are compared exactly because
            // a flat face repeats one value at its corners.
            if (glm::dot(glm::cross(b - a, c - a), nrm) <= 0.0f || nrm != m.normals[m.indices[t + 1]] ||
                nrm != m.normals[m.indices[t + 2]])
                ++wrong;
        }
        EXPECT_EQ(wrong, 0);
        for (int k = 0; k < 3; ++k) {
            // Equality is allowed, so a mesh may be flat along an axis.
            EXPECT_LE(m.boundsMin[k], m.boundsMax[k]);
        }
    }
}

TEST(Look, TheSameRequestGivesTheSameSharedMesh) {
    namespace look = scene::look;
    // These compare pointers, not contents: a second mesh with identical vertices would fail.
    EXPECT_EQ(look::carBody(3), look::carBody(3));
    EXPECT_EQ(look::carWheel(3, 0.4, 0.3), look::carWheel(3, 0.4, 0.3));
    // The size is part of the request. A lookup by car number alone would hand back the wheel of
    // radius 0.4 for 0.5.
    EXPECT_NE(look::carWheel(3, 0.4, 0.3), look::carWheel(3, 0.5, 0.3));
    EXPECT_EQ(look::trafficCar(2, 7), look::trafficCar(2, 7));
    EXPECT_EQ(look::groundScenery(9), look::groundScenery(9));
    // One material object serves every request for the name, so a change made through one pointer
    // is seen through the others. The ghost frame test relies on this when it switches the shading
    // and expects the drawn car to follow.
    EXPECT_EQ(look::material("PlayerCar"), look::material("PlayerCar"));
    EXPECT_EQ(look::material("PlayerCar")->shading, eng::shading::kDiffuse);
    // The alpha is already below one while the shading is diffuse, so switching the shading alone
    // is enough to make the car see-through.
    EXPECT_LT(look::material("PlayerCar")->color.a, 1.0f) << "the ghost look needs an alpha to see through";
}

// Meshes stand where the game puts them: coins lifted to car height, the
// tile covering its length, cars and traffic on the ground facing +z.
TEST(Look, MeshesSitWhereTheGamePutsThem) {
    namespace look = scene::look;
    for (int k : {1, 2}) {
        const auto& c = *look::coin(k);
        const float mid = (c.boundsMin.y + c.boundsMax.y) * 0.5f;
        EXPECT_GT(mid, 0.7f);
        EXPECT_LT(mid, 1.5f);
    }
    for (int m = 1; m <= kMaps; ++m) {
        SCOPED_TRACE("map " + std::to_string(m));
        const auto& g = *look::groundScenery(m);
        // From end to end, and no more over the ends than a tree's crown:
        // the next tile starts there.
        EXPECT_LE(g.boundsMin.z, 1.0f);
        EXPECT_GE(g.boundsMax.z, look::kTileLength - 1.0f);
        EXPECT_GE(g.boundsMin.z, -6.0f);
        EXPECT_LE(g.boundsMax.z, look::kTileLength + 6.0f);
        EXPECT_LT(g.boundsMin.x, look::kRoadLeft) << "map " << m << " has nothing left of the road";
        EXPECT_GT(g.boundsMax.x, look::kRoadRight) << "map " << m << " has nothing right of the road";
    }
    for (int c = 1; c <= kCars; ++c) {
        const auto& s = look::carShape(c);
        const auto& b = *look::carBody(c);
        // The body may differ from the stated length by up to 0.6: a car with size.z of 4.4 passes
        // from 3.8 to 5.0.
        EXPECT_NEAR(b.boundsMax.z - b.boundsMin.z, s.size.z, 0.6) << "car " << c;
        // The signs put the car's origin between its axles, with the front towards +z.
        EXPECT_GT(s.frontAxleZ, 0.0);
        EXPECT_LT(s.rearAxleZ, 0.0);
        EXPECT_GT(s.headlight.z, 0.0) << "headlights at the front (+z)";
        EXPECT_LT(s.taillight.z, 0.0);
    }
    const auto& w = *look::wave();
    EXPECT_LT(w.boundsMin.x, look::kRoadLeft);
    EXPECT_GT(w.boundsMax.x, look::kRoadRight);
}

// Ten cars and ten maps a player tells apart: no two share a paint, a map's
// sky or its land.
TEST(Look, CarsAndMapsDifferAtAGlance) {
    namespace look = scene::look;
    // Cuts each channel into steps of 0.05 so that near-equal colours collide: 0.52 and 0.54 both
    // become 10. An exact comparison would let two barely different paints pass as distinct.
    auto key = [](const eng::Color& c) {
        return std::to_string(static_cast<int>(c.r * 20)) + "," + std::to_string(static_cast<int>(c.g * 20)) + "," +
               std::to_string(static_cast<int>(c.b * 20));
    };
    std::set<std::string> paints, names, skies, lands;
    for (int c = 1; c <= kCars; ++c) {
        paints.insert(key(look::carShape(c).paint));
        names.insert(look::carShape(c).name);
    }
    for (int m = 1; m <= kMaps; ++m) {
        skies.insert(key(look::mapTheme(m).sky));
        // Ground and fog form one key, so two maps may share a ground colour as long as their fog
        // differs.
        lands.insert(key(look::mapTheme(m).ground) + "/" + key(look::mapTheme(m).fog));
    }
    // A set drops duplicates, so its size reaches the full count only when no two keys are equal.
    EXPECT_EQ(paints.size(), static_cast<std::size_t>(kCars));
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kCars));
    EXPECT_EQ(skies.size(), static_cast<std::size_t>(kMaps));
    EXPECT_EQ(lands.size(), static_cast<std::size_t>(kMaps));
}

}  // namespace

namespace {

// No traffic car is painted like one of the player's cars, on any map.
TEST(Look, TrafficIsNeverInAPlayerCarsColour) {
    namespace look = scene::look;
    for (int m = 1; m <= look::kMaps; ++m)
        for (int cls = 1; cls <= look::kTrafficClasses; ++cls)
            for (int car = 1; car <= look::kCars; ++car) {
                const eng::Color a = look::trafficPaint(cls, m), b = look::carShape(car).paint;
                // Sum of the three channel differences, alpha left out: (0.8, 0.1, 0.1) against
                // (0.6, 0.2, 0.1) gives 0.3. A new car paint has to keep this gap from every
                // traffic class on every map.
                const float gap = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
                EXPECT_GE(gap, look::kTrafficPaintGap) << "map " << m << " class " << cls << " against car " << car;
            }
}

}  // namespace
