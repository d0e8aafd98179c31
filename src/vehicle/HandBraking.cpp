/*
 * Writes each rear wheel's full brake force to its collider, replacing any torque there.
 */
#include "vehicle/HandBraking.h"

#include "platform/core/Physics.h"
#include "run/Car.h"
#include "vehicle/CarControl.h"

void HandBraking::doHandBrake() {
    for (Wheel* w : m_Car->car->backWheels) w->wheelCollider->brakeTorque = w->brake.brakeForce;
    isHandBraked = true;
}
