// The world the car drives in: the floor under the wheels, the physics
// layers' switches, and the race lifecycle's EventManager.
#include "platform/core/Engine.h"
#include "platform/core/Physics.h"
#include "run/EventManager.h"
#include "scene/BuildScene.h"
#include "scene/TravelWithCar.h"
#include "scene/WorldLayers.h"

namespace scene {

void buildWorld(eng::Engine& engine, const SceneOptions&, BuiltScene&) {
    eng::Scene& s = engine.scene();
    eng::PhysicsWorld& physics = engine.services().physics();

    // Steering-button hit areas touch nothing; the road-edge volumes meet
    // only the player's car.
    for (int layer = 0; layer < 32; ++layer) {
        physics.setLayerCollision(layers::kButtons, layer, false);
        if (layer != layers::kPlayerCar) physics.setLayerCollision(layers::kRoadEdges, layer, false);
    }

    // The floor: one flat static box with its top at y = 0, wider than the
    // road and its edge volumes, 4 km long. It jumps to the car once the car
    // is 1 km from its middle, so there is always at least 1 km of floor
    // ahead and behind and the physics world moves it once every ~36 s at
    // top speed. The road's tiles draw the road; the floor itself is unseen.
    eng::Object& floor = s.create("WorldFloor");
    auto& box = floor.add<eng::BoxCollider>();
    box.size = {600.0, 2.0, 4000.0};
    box.center = {0.0, -1.0, 0.0};
    auto& keeper = floor.add<TravelWithCar>();
    keeper.step = 1000.0;
    floor.setPosition({0.0, 0.0, 40.0});  // under the start

    s.create("EventManager").add<EventManager>();
}

}  // namespace scene
