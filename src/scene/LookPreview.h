#pragma once
// A stand-alone scene that shows the whole look at once, for developing the
// look, the renderer's tests and its benchmark: two ground tiles, traffic of
// every class, coins, every pickup, the decor of maps 1 and 4, a wreck on
// fire, the wave and a player car driving at a steady speed with its camera
// behind it. It uses only the look and the engine, not the game's classes.

#include <cstdint>
#include <string>

namespace eng {
class Engine;
class Object;
}

namespace scene {

struct LookPreviewOptions {
    int map = 1;             // 1..10
    int car = 1;             // 1..10
    double speedKmh = 100.0;  // 0: the car stands
    bool lampsOn = false;    // headlights (on by themselves on the night and neon maps)
    std::uint64_t seed = 1;  // where traffic and coins stand
    // Instead of the road: the ten cars, the six traffic classes of the map
    // and every pickup lined up before a standing camera.
    bool showroom = false;
};

struct LookPreview {
    eng::Object* car = nullptr;     // named "Player"
    eng::Object* camera = nullptr;  // the camera's object
};

LookPreview buildLookPreview(eng::Engine& engine, const LookPreviewOptions& options);

}  // namespace scene
