#pragma once
// The look of everything, generated in code: meshes, materials and each
// map's sky. Builders ask for what they put in the scene; every call with the
// same arguments returns the same shared mesh, so copies cost no memory.
//
// Mesh conventions: metres, x right, y up, z forward (a car's nose points
// to +z), origin on the ground under the object's centre unless noted.

#include "platform/Render.h"

#include <string>

namespace scene::look {

constexpr int kCars = 10;
constexpr int kMaps = 10;
constexpr int kTrafficClasses = 6;  // 1, 2 small; 3, 4 middle; 5, 6 big

// Player car N (1..10), body without wheels.
eng::MeshPtr carBody(int car);
// One wheel of car N: axle along x, centred on the origin, of the given size.
eng::MeshPtr carWheel(int car, double radius, double width);
// The burnt-out car shown at a crash.
eng::MeshPtr wreck();

// Traffic car of a class (1..6) as styled on a map (1..10).
eng::MeshPtr trafficCar(int cls, int map);
// Full extents of a traffic class's body, for its collider.
glm::dvec3 trafficCarSize(int cls);

// One ground tile of a map: the road and its roadside scenery, covering
// z from 0 to kTileLength (the tile's origin is its near edge), x centred.
constexpr double kTileLength = 149.5;
eng::MeshPtr groundScenery(int map);

// Coins of kind 1 (worth 5) and 2 (worth 15), normal look and x5 look; the
// bonus pickups; the chasing wave; the decor pieces of maps 1 and 4.
eng::MeshPtr coin(int kind);
eng::MeshPtr coinX5Look(int kind);
eng::MeshPtr x5Pickup();
eng::MeshPtr magnetPickup();
eng::MeshPtr ghostPickup();
eng::MeshPtr portalPickup();
eng::MeshPtr wave();
eng::MeshPtr decor(int map, int cls);  // map 1 or 4, class 1..6
// A flat box, for helpers and placeholders.
eng::MeshPtr box(const glm::dvec3& size, eng::Color color);

// Materials are shared by name: changing one changes every object using it.
eng::MaterialPtr material(const std::string& name);

// Sky, fog and light of a map.
struct MapTheme {
    std::string name;
    eng::Color sky;
    eng::Color fog;
    double fogStart = 60.0;
    double fogEnd = 260.0;
    eng::Color sun;
    eng::Color ambient;
};
const MapTheme& mapTheme(int map);

}  // namespace scene::look
