#pragma once
// The physics layers the car's scene content uses.

namespace scene::layers {

constexpr int kDefault = 0;
constexpr int kButtons = 5;     // steering-button hit areas: collide with nothing
constexpr int kPlayerCar = 8;   // the player's car: body collider and wheels
constexpr int kTraffic = 9;     // traffic and obstacles (the ghost switches 8 against 9)
constexpr int kRoadEdges = 11;  // the edge frames and snap zones: meet only the car
constexpr int kLightZones = 13; // where cars drive with their lights on: meet only the car

}  // namespace scene::layers
