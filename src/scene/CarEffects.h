#pragma once
// The player's car's lamps, engine note, tyre trails, wheel-following parts
// and speedometer, and the road's light zones.

namespace eng {
class Engine;
class Object;
class Scene;
}  // namespace eng

namespace scene {

struct BuiltScene;

// Called by buildPlayerCar once the car and its ten models stand.
void buildCarEffects(eng::Engine& engine, BuiltScene& out);

// The light zone of one map's scenery on a ground tile: on the dark maps
// (the night city and neon) the whole tile is one, so cars drive there with
// their lights on. Other maps get none.
void addLightZone(eng::Scene& s, eng::Object& scenery, int map);

}  // namespace scene
