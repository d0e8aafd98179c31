/*
 * Turns the car's speed into a smoothed engine speed, and that into a wheel torque budget. In each
 * step updateCurrentRPM() must run before updateWheelsTorque(), which refills the budget that
 * getAvilableTorque() then hands out.
 */
#include "vehicle/CarEngine.h"

#include "platform/core/Math.h"
#include "platform/core/Physics.h"
#include "platform/core/Time.h"
#include "run/Car.h"
#include "vehicle/CarControl.h"

#include <algorithm>

void CarEngine::updateCurrentRPM() {
    Car& car = *m_Car->car;
    Transmission& gearbox = car.transmission;
    // Needs at least one driven wheel; the first one's radius stands for them all.
    const double r = car.motorWheels.front()->wheelCollider->radius;
    // 16 where a wheel's circumference per minute would want 1000/60: the
    // engine's speed scale, kept so that each gear's top speed lands near
    // maxRPM.
    tmpRPM = static_cast<float>(m_Car->speedInKmH * gearbox.getCurrentGearRatio() * gearbox.differentialRatio * 16.0 /
                                (2.0 * r * eng::kPi));
    const double step = m_Car->time().fixedDeltaTime();
    // With a 0.02 s step the rpm closes 12 % of the gap: 1000 towards 2000 gives 1120.
    currentRPM = static_cast<float>(eng::lerp(currentRPM, tmpRPM, step + 0.1));
    // The lower bound also keeps the rpm above zero for the division in getEngineTorque().
    currentRPM = std::clamp(currentRPM, static_cast<float>(minRPM), static_cast<float>(maxRPM));
}

float CarEngine::getEngineTorque() {
    const Car& car = *m_Car->car;
    // A car without hp takes its torque from the curve instead.
    if (car.hp > 0.0f) return getEngineTorque(currentRPM);
    return static_cast<float>(car.RPM_Curve.evaluate(currentRPM));
}

float CarEngine::getEngineTorque(float rpm) {
    if (rpm > static_cast<float>(maxRPM)) return 0.0f;
    // Horsepower, rpm and pound-feet: torque = hp * 5252 / rpm.
    return m_Car->car->hp * 5252.0f / rpm;
}

void CarEngine::updateWheelsTorque() {
    Transmission& gearbox = m_Car->car->transmission;
    wheelsTorque = getEngineTorque() * gearbox.getCurrentGearRatio() * gearbox.differentialRatio;
    avilableTorque = wheelsTorque;
}

float CarEngine::getAvilableTorque(float percent) {
    float t = wheelsTorque * percent;
    // From a budget of 1000, two requests of 0.6 get 600 and then the remaining 400.
    if (t > avilableTorque) t = avilableTorque;
    avilableTorque -= t;
    return t;
}

float CarEngine::getEngineBrakeTorque() {
    // Half of maxRPM gives half of maxEngineBrake: 15 at the defaults.
    return static_cast<float>(eng::lerp(0.0, maxEngineBrake, static_cast<double>(currentRPM) / maxRPM));
}

float CarEngine::getEngineWheelsBrakeTorque() {
    const Car& car = *m_Car->car;
    // Split evenly among the driven wheels; the sign follows the gear ratio, so callers take the
    // absolute value.
    return getEngineBrakeTorque() * m_Car->car->transmission.getCurrentGearRatio() *
           car.transmission.differentialRatio / static_cast<float>(car.motorWheelsCount);
}
