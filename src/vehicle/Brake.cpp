/*
 * Sets one wheel collider's brake torque, either at full or, with ABS, modulated step by step from
 * the torque left by the previous step.
 */
#include "vehicle/Brake.h"

#include "platform/core/Physics.h"
#include "run/Car.h"
#include "vehicle/CarControl.h"
#include "vehicle/Wheel.h"

#include <cmath>

Brake::Brake(Wheel* w, float force, bool abs) : wheel(w), brakeForce(force), hasABS(abs) {}

float Brake::fullTorque() const {
    return brakeForce + std::fabs(m_Car->car->engine.getEngineWheelsBrakeTorque());
}

void Brake::doBrake() {
    // Drive torque is cut first so that it cannot work against the brake.
    wheel->wheelCollider->motorTorque = 0.0;
    if (hasABS)
        ABS();
    else
        wheel->wheelCollider->brakeTorque = fullTorque();
}

void Brake::ABS() {
    eng::WheelCollider& wc = *wheel->wheelCollider;
    const double full = fullTorque();
    const double present = wc.brakeTorque;
    double torque;
    // releaseBrake() leaves 0, so the first braking step lands here and starts at full torque.
    if (present <= ABS_minBrakeForce || wheel->speedInKmH >= m_Car->speedInKmH) {
        torque = full;
    } else {
        // The sine of the gear number, as the modulation has always read it.
        const double x = wheel->desiredSlip * std::sin(static_cast<double>(m_Car->car->transmission.currentGear));
        if (x < -ABS_postExtremumSlip) {
            // Torque 400 at slip 0.5 drops to 400 * 0.5 * 0.3 = 60.
            torque = present * (1.0 - std::fabs(wheel->desiredSlip)) * 0.3;
            onABS_Working.invoke();
        } else if (x > ABS_preExtremumSlip) {
            torque = present * full;
        } else {
            torque = present * 1.5;
        }
    }
    // The re-apply branches can overshoot: 300 * 1.5 = 450 is cut to a full torque of 400.
    if (torque > full) torque = full;
    wc.brakeTorque = torque;
}

void Brake::releaseBrake() { wheel->wheelCollider->brakeTorque = 0.0; }
