#pragma once
// The look of everything, generated in code: meshes, materials and each
// map's sky. Builders ask for what they put in the scene; every call with the
// same arguments returns the same shared mesh, so copies cost no memory.
//
// Mesh conventions: metres, x right, y up, z forward (a car's nose points
// to +z), origin on the ground under the object's centre unless noted.
// A mesh's boundsMin/boundsMax give its extents, for colliders.

#include "platform/core/Render.h"
#include "platform/core/RenderEnvironment.h"

#include <string>

namespace scene::look {

constexpr int kCars = 10;
constexpr int kMaps = 10;
constexpr int kTrafficClasses = 6;  // 1, 2 small; 3, 4 middle; 5, 6 big

// The road's edges (x); the road runs along z without end.
constexpr double kRoadLeft = -17.1;
constexpr double kRoadRight = 16.2;

// ----- the player's cars -----

// Where a car's parts sit, so the physics and the lamps match the body.
// All in the car's own axes, origin on the ground under the body's centre.
struct CarShape {
    std::string name;        // for the garage: "Hatch", "Taxi", ...
    glm::dvec3 size;         // body extents (x width, y height, z length), wheels included
    double wheelRadius;      // m
    double wheelWidth;       // m
    double frontAxleZ;       // z of the front wheels' centres
    double rearAxleZ;        // z of the rear wheels' centres (negative)
    double wheelX;           // |x| of the wheels' centres
    glm::dvec3 headlight;    // right headlight (mirror x for the left one)
    glm::dvec3 taillight;    // right tail light
    glm::dvec3 exhaust;      // tail pipe (nitro and exhaust effects)
    eng::Color paint;        // the main colour, for menus
};
const CarShape& carShape(int car);

// Player car N (1..10), body without wheels.
eng::MeshPtr carBody(int car);
// One wheel of car N: axle along x, centred on the origin, of the given size;
// the rim shows on both faces, so the same mesh serves left and right.
eng::MeshPtr carWheel(int car, double radius, double width);
// The burnt-out car shown at a crash.
eng::MeshPtr wreck();

// Traffic car of a class (1..6) as styled on a map (1..10).
eng::MeshPtr trafficCar(int cls, int map);
// Full extents of a traffic class's body, for its collider.
glm::dvec3 trafficCarSize(int cls);

// One ground tile of a map: the roadside and its scenery, covering z from 0
// to kTileLength (the tile's origin is its near edge), x centred. The road
// surface and markings, the ground to the horizon and the far scenery are
// the map's render environment (below), so the world never visibly ends.
constexpr double kTileLength = 149.5;
eng::MeshPtr groundScenery(int map);

// Coins of kind 1 (worth 5) and 2 (worth 15), normal look and x5 look: they
// stand on the road at y = 0, so their meshes are lifted to car height and
// face the car (+z); a Rotate on the coin spins it. The bonus pickups; the
// chasing wave (spans the road, faces +z, centred on its origin in x and z);
// the decor pieces of maps 1 and 4 (flat, for y = 0.01).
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
// Known names: "PlayerCar" (all player car bodies and wheels; its alpha is
// the ghost look's see-through amount and plays no part in the normal look),
// "Traffic", "Scenery", "Coin", "Pickup", "Wave", "Decor", "Wreck" (lit;
// coins and pickups with a little light of their own), "Lamp" and "Effect"
// (unlit). Any other name gives a plain lit material.
eng::MaterialPtr material(const std::string& name);

// Sky, fog and light of a map.
struct MapTheme {
    std::string name;
    eng::Color sky;      // the sky overhead
    eng::Color fog;      // the horizon and the fog
    double fogStart = 60.0;
    double fogEnd = 260.0;
    eng::Color sun;
    eng::Color ambient;
    eng::Color ground;   // the land beside the road
    eng::Color road;     // the road surface
    eng::Color accent;   // the map's signature colour, for menus
};
const MapTheme& mapTheme(int map);  // 1..10; other values give map 1

// Everything the renderer needs to show a map: sky, fog, sun, the endless
// ground and road with its markings, the far scenery.
const eng::RenderEnvironment& renderEnvironment(int map);

}  // namespace scene::look
