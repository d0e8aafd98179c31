/*
 * Works out how far to move a body back from its last physics pose for drawing: drawLag gives the
 * time, drawnMotion turns it into a shift and a turn, and drawnPosition applies those to an object
 * through its nearest body.
 */
#include "platform/core/DrawnPose.h"

#include "platform/core/Object.h"
#include "platform/core/Physics.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace eng {

double drawLag(const Time& t) {
    const double step = t.fixedDeltaTime();
    // With a 0.02 s step and 0.005 s elapsed, the lag is 0.015 s.
    return std::clamp(step - t.sinceFixedStep(), 0.0, step);
}

Mat4 DrawnMotion::matrix() const {
    if (!moving) return Mat4(1.0);
    // p -> pivot + shift + turn * (p - pivot)
    Mat4 m = glm::mat4_cast(turn);
    // Expanding the formula leaves turn * p plus this constant part.
    const Vec3 t = pivot + shift - turn * pivot;
    m[3] = glm::dvec4(t, 1.0);
    return m;
}

DrawnMotion drawnMotion(const Rigidbody& rb, double lag) {
    DrawnMotion d;
    if (lag <= 0.0 || rb.isKinematic || !rb.isActiveAndEnabled() || rb.constraints() == kFreezeAll) return d;
    const Vec3 v = rb.velocity();
    const Vec3 w = rb.angularVelocity();
    if (glm::dot(v, v) < 1e-12 && glm::dot(w, w) < 1e-12) return d;
    d.moving = true;
    d.pivot = rb.object().position();
    d.shift = -v * lag;
    const double angle = glm::length(w) * lag;
    // Normalizing a zero spin would give NaN, so turn stays the identity then.
    if (angle > 1e-12) d.turn = glm::angleAxis(-angle, glm::normalize(w));
    return d;
}

const Rigidbody* bodyOf(const Object& o) {
    for (const Object* p = &o; p; p = p->parent())
        if (const auto* rb = p->get<Rigidbody>()) return rb;
    return nullptr;
}

Vec3 drawnPosition(const Object& o, double lag) {
    const Rigidbody* rb = bodyOf(o);
    return rb ? drawnMotion(*rb, lag).apply(o.position()) : o.position();
}

}  // namespace eng
