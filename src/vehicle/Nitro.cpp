/*
 * While active with time left, pushes the body along its own z axis on each physics step, drains
 * the tank and raises the car's top speed. Otherwise it stops the effect and writes back the top
 * speed read at start.
 */
#include "vehicle/Nitro.h"

#include "platform/core/Object.h"
#include "platform/core/Physics.h"
#include "platform/core/Render.h"
#include "platform/core/Time.h"
#include "run/Car.h"

#include <algorithm>

void Nitro::start() {
    minForce = addForce * 0.5f;
    restTime = maxDauration;
    car_ = object().getInParent<Car>();
    body_ = object().getInParent<eng::Rigidbody>();
    effect_ = object().get<eng::ParticleSystem>();
    if (car_) carTopSpeed = car_->MaxSpeed;
}

void Nitro::fixedUpdate() {
    if (!car_ || !body_) return;
    if (isActive && restTime > 0.0f) {
        // With the default values the push falls from 400 + 200 = 600 on a full tank towards 200
        // on an empty one.
        forceVector = eng::Vec3(0.0, 0.0, addForce * restTime / maxDauration + minForce);
        body_->addRelativeForce(forceVector, eng::ForceMode::Impulse);
        if (effect_ && !effect_->isPlaying()) effect_->play();
        restTime -= static_cast<float>(time().fixedDeltaTime());
        car_->MaxSpeed = carTopSpeed + 60.0f;
    } else {
        if (effect_) effect_->stop();
        car_->MaxSpeed = carTopSpeed;
    }
}

void Nitro::lateUpdate() {
    // A refill per frame, not per second.
    if (!isActive) restTime = std::min(maxDauration, restTime + 0.0005f);
}

void Nitro::remapRefs(const eng::RefRemap& r) {
    r(car_);
    r(body_);
    r(effect_);
}
