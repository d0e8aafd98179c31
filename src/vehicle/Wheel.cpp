/*
 * Ties a physics wheel to the car's engine and brake. onStart must run first, as it builds the
 * brake and reads the extremum slip from which update derives the desired slip.
 */
#include "vehicle/Wheel.h"

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Physics.h"
#include "run/Car.h"

#include <algorithm>
#include <cmath>

void Wheel::onStart(float brake_force) {
    brake = Brake(this, brake_force, car->accessories.hasABS);
    currentengineTorquePercen = engineTorquePercent;
    extremSlip = wheelCollider ? static_cast<float>(wheelCollider->forwardFriction.extremumSlip) : 0.0f;
}

void Wheel::update() {
    const double rpm = wheelCollider->rpm();
    speed = rpm < 0.1 ? 0.0f : static_cast<float>(std::fabs(rpm * wheelCollider->radius * 2.0 * eng::kPi));
    speedInKmH = speed * 60.0f / 1000.0f;
    // Dividing by the larger of the two keeps the result between -1 and 1 for slips of 0 and up:
    // with an extremum of 0.4, a slip of 0.8 gives -0.5 and one of 0.2 gives 0.5.
    const float scale = std::max(extremSlip, slipRatio);
    // A friction curve without a positive extremum asks for no correction.
    desiredSlip = scale > 0.0f ? (extremSlip - slipRatio) / scale : 0.0f;
}

void Wheel::applyMotorTorque() { wheelCollider->motorTorque = car->engine.getAvilableTorque(currentengineTorquePercen); }

void Wheel::applyLocalPositionToVisuals() {
    if (!wheelTransform || !wheelCollider) return;
    eng::Vec3 pos;
    eng::Quat rot;
    wheelCollider->getWorldPose(pos, rot);
    wheelTransform->setPositionAndRotation(pos, rot);
}
