#pragma once
// The game's own car scene without a physics backend: bodies keep the
// velocities they are given and nothing touches, so the car's rules can be
// driven one call at a time. The input reader is switched off, so frames
// only run the car's own frame and step work.

#include "platform/core/Engine.h"
#include "platform/core/Physics.h"
#include "run/Car.h"
#include "scene/BuildScene.h"
#include "vehicle/CarControl.h"
#include "vehicle/UserInput.h"

#include <gtest/gtest.h>

namespace vt {

class CarScene : public ::testing::Test {
protected:
    eng::Engine engine;
    scene::BuiltScene built;
    eng::Object* player = nullptr;
    Car* car = nullptr;
    CarControl* control = nullptr;

    void SetUp() override {
        engine.services().log.setQuiet(true);
        engine.services().log.setCapture(true);
        scene::SceneOptions o;
        o.emptyRoad = true;
        scene::buildScene(engine, o, built);
        engine.begin();
        player = engine.scene().find("Player");
        car = player->get<Car>();
        control = player->get<CarControl>();
        player->get<UserInput>()->setEnabled(false);
        frame(0.02);  // the start steps
    }

    // One frame of `dt`; a 0.02 s frame is one physics step.
    void frame(double dt) { engine.frame(dt); }

    Transmission& gearbox() { return car->transmission; }
    CarEngine& motor() { return car->engine; }

    // Car speed along its nose, km/h, as the controller measures it.
    void setSpeed(double kmh) {
        car->body->setVelocity(player->forward() * (kmh / 3.6));
        control->updateSpeedInKmH();
    }
    void setYaw(double yaw) { player->setEulerAngles({0.0, yaw, 0.0}); }
    double yaw() const { return player->eulerAngles().y; }
};

}  // namespace vt
