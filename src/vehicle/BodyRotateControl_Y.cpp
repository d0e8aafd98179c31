#include "vehicle/BodyRotateControl_Y.h"

#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <cmath>

double BodyRotateControl_Y::steerAngleOf(const eng::Object& wheel) {
    const eng::Vec3 axle = wheel.localRotation() * eng::kRight;
    // A yaw of y turns the axle (1, 0, 0) to (cos y, 0, -sin y).
    return eng::wrapDegrees(std::atan2(-axle.z, axle.x) * eng::kRadToDeg);
}

void BodyRotateControl_Y::update() {
    if (!carWeelMesh) return;
    const eng::Vec3 own = object().localEulerAngles();
    object().setLocalEulerAngles({own.x, steerAngleOf(*carWeelMesh), own.z});
}
