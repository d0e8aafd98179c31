#include "platform/core/Math.h"

namespace eng {

Quat quatFromEuler(const Vec3& e) {
    const Quat qy = glm::angleAxis(e.y * kDegToRad, kUp);
    const Quat qx = glm::angleAxis(e.x * kDegToRad, kRight);
    const Quat qz = glm::angleAxis(e.z * kDegToRad, kForward);
    return qy * qx * qz;
}

Vec3 eulerFromQuat(const Quat& qIn) {
    const glm::dmat3 m = glm::mat3_cast(glm::normalize(qIn));
    // glm matrices are column-major: m[col][row].
    const double r02 = m[2][0], r12 = m[2][1], r22 = m[2][2];
    const double r10 = m[0][1], r11 = m[1][1];
    const double r00 = m[0][0], r20 = m[0][2];
    const double sinX = std::clamp(-r12, -1.0, 1.0);
    double x = std::asin(sinX);
    double y = 0.0;
    double z = 0.0;
    if (std::abs(sinX) < 0.9999999) {
        y = std::atan2(r02, r22);
        z = std::atan2(r10, r11);
    } else {
        // Looking straight up or down: yaw and roll share one axis; put it all in yaw.
        y = std::atan2(-r20, r00);
    }
    return {wrapDegrees(x * kRadToDeg), wrapDegrees(y * kRadToDeg), wrapDegrees(z * kRadToDeg)};
}

}  // namespace eng
