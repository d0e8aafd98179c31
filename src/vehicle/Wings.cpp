/*
 * Pushes the body along the car's own down axis at two points on each physics step, scaled by the
 * controller's speed factor. At a factor of 0.5 the default forces are 250 in front and 350
 * behind.
 */
#include "vehicle/Wings.h"

#include "platform/core/Object.h"
#include "platform/core/Physics.h"
#include "run/Car.h"
#include "vehicle/CarControl.h"

void Wings::start() {
    m_Car = object().get<CarControl>();
    body_ = object().get<eng::Rigidbody>();
}

void Wings::fixedUpdate() {
    if (!m_Car || !body_) return;
    const Car& car = *m_Car->car;
    // The body's world x replaces the wheel's, which centres both points while the car points
    // along z.
    const double bodyX = object().position().x;
    frontPosition = car.frontWheels.front()->wheelCollider->object().position();
    frontPosition.x = bodyX;
    backPosition = car.backWheels.front()->wheelCollider->object().position();
    backPosition.x = bodyX;
    const eng::Vec3 down = -object().up();
    const double factor = m_Car->getSpeedFactor();
    body_->addForceAtPosition(down * (frontDownforce * factor), frontPosition);
    body_->addForceAtPosition(down * (backDownforce * factor), backPosition);
}

void Wings::remapRefs(const eng::RefRemap& r) {
    r(m_Car);
    r(body_);
}
