/*
 * Blends the angle limit between two speeds and scales it by the input; start must run first,
 * since calcSteerAngle needs both pointers.
 */
#include "vehicle/Steering.h"

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Physics.h"
#include "run/Car.h"
#include "vehicle/CarControl.h"

void Steering::start() {
    car = object().get<Car>();
    carControl = object().get<CarControl>();
}

void Steering::calcSteerAngle(float inputValue) {
    // At a speed factor of 0.5 the limit is 9 degrees, so an input of -1 gives -9.
    const double angle = eng::lerp(lowSpeedFSteerAngle, maxSpeedSteeringAngle, carControl->getSpeedFactor());
    m_SteerAngle = static_cast<float>(angle) * inputValue;
    for (Wheel* w : car->frontWheels) w->wheelCollider->steerAngle = m_SteerAngle;
}

void Steering::remapRefs(const eng::RefRemap& r) {
    r(car);
    r(carControl);
}
