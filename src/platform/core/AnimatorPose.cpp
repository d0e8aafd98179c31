/*
 * Moves a blend value between 0 and 1 towards the state of an Animator boolean and writes the
 * eased result to the object's local transform. `snap` jumps to the end value, while `lateUpdate`
 * steps there; both finish in `apply`.
 */
#include "platform/core/AnimatorPose.h"

#include "platform/core/Object.h"
#include "platform/core/Render.h"
#include "platform/core/Time.h"

namespace eng {

Animator* AnimatorPose::source() {
    if (!animator) animator = object().getInParent<Animator>();
    return animator;
}

void AnimatorPose::start() {
    if (!applied_) snap();
}

void AnimatorPose::snap() {
    Animator* a = source();
    blend_ = (a && a->getBool(parameter)) ? 1.0 : 0.0;
    apply();
}

void AnimatorPose::lateUpdate() {
    Animator* a = source();
    const double target = (a && a->getBool(parameter)) ? 1.0 : 0.0;
    // Exact comparison works because the clamping below lands precisely on 0 or 1.
    if (blend_ == target && applied_) return;
    const double dt = unscaledTime ? time().unscaledDeltaTime() : time().deltaTime();
    // With a duration of 0.35 and a frame of 0.07 s, the step is 0.2.
    const double step = duration > 0.0 ? dt / duration : 1.0;
    blend_ = target > blend_ ? std::min(target, blend_ + step) : std::max(target, blend_ - step);
    apply();
}

void AnimatorPose::apply() {
    // Ease in and out: a lid that starts and stops gently reads as a lid.
    const double t = blend_ * blend_ * (3.0 - 2.0 * blend_);
    Object& o = object();
    o.setLocalPosition(lerp(offPosition, onPosition, t));
    o.setLocalRotation(glm::slerp(quatFromEuler(offEuler), quatFromEuler(onEuler), t));
    o.setLocalScale(lerp(offScale, onScale, t));
    applied_ = true;
}

}  // namespace eng
