#include "road/Rotate.h"

#include "platform/core/Object.h"
#include "platform/core/Time.h"

void Rotate::awake() {
    angle = object().localEulerAngles();
    keepTilt();
}

void Rotate::keepTilt() {
    tiltX_ = angle.x;
    tiltZ_ = angle.z;
    aboutX_ = glm::angleAxis(tiltX_ * eng::kDegToRad, eng::kRight);
    aboutZ_ = glm::angleAxis(tiltZ_ * eng::kDegToRad, eng::kForward);
}

void Rotate::update() {
    angle.y = eng::wrapDegrees(angle.y + kDegreesPerSecond * time().deltaTime());
    if (angle.x != tiltX_ || angle.z != tiltZ_) keepTilt();
    // The same product, in the same order, as turning by the Euler angles.
    object().setLocalRotation(glm::angleAxis(angle.y * eng::kDegToRad, eng::kUp) * aboutX_ * aboutZ_);
}
