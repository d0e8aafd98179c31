// The player car's own work in one physics step, without the physics world:
// the controller's Move (speed, wheels, gearbox, engine, steering, torque,
// drive action, speed cap) and the car's yaw limit, on the game's own car.
#include "platform/core/Engine.h"
#include "platform/core/Physics.h"
#include "run/Car.h"
#include "scene/BuildScene.h"
#include "vehicle/CarControl.h"
#include "vehicle/UserInput.h"

#include <benchmark/benchmark.h>

namespace {

struct CarOnly {
    eng::Engine engine;
    scene::BuiltScene built;
    Car* car = nullptr;
    CarControl* control = nullptr;

    CarOnly() {
        engine.services().log.setQuiet(true);
        scene::SceneOptions o;
        o.emptyRoad = true;
        scene::buildScene(engine, o, built);
        engine.begin();
        eng::Object* player = engine.scene().find("Player");
        car = player->get<Car>();
        control = player->get<CarControl>();
        player->get<UserInput>()->setEnabled(false);
        engine.frame(0.02);  // start steps
        // Cruising in fourth at 90 km/h: the gear it wants is the one it has,
        // so no shift is started that only a frame could finish.
        car->body->setConstraints(eng::kFreezeNone);
        car->body->setVelocity(player->forward() * 25.0);
        car->transmission.currentGear = 4;
    }
};

void BM_CarControlMove(benchmark::State& state) {
    CarOnly c;
    float steer = 1.0f;
    for (auto _ : state) {
        c.control->Move(steer, 1.0f, 0.0f, 0.0f);
        steer = -steer;
    }
    benchmark::DoNotOptimize(c.car->engine.currentRPM);
}
BENCHMARK(BM_CarControlMove);

// What the car does in a physics step besides the world: the yaw limit and
// the drive.
void BM_CarStepLogic(benchmark::State& state) {
    CarOnly c;
    for (auto _ : state) {
        c.car->fixedUpdate();
        c.control->Move(0.0f, 1.0f, 0.0f, 0.0f);
    }
    benchmark::DoNotOptimize(c.car->engine.currentRPM);
}
BENCHMARK(BM_CarStepLogic);

}  // namespace
