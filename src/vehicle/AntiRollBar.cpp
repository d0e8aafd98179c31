/*
 * Each physics step measures both wheels' suspension travel and applies opposite forces at the
 * grounded wheels, in proportion to the difference.
 */
#include "vehicle/AntiRollBar.h"

#include "platform/core/Object.h"

void AntiRollBar::start() { body_ = object().getInParent<eng::Rigidbody>(); }

void AntiRollBar::fixedUpdate() {
    if (!body_ || !WheelL || !WheelR) return;
    // Travel of each side: 0 fully compressed, 1 fully extended; a wheel in
    // the air keeps its last value.
    auto measure = [this](const eng::WheelCollider& w, float& travel) {
        if (!w.getGroundHit(hit)) return false;
        const double y = w.object().inverseTransformPoint(hit.point).y;
        // Radius 0.35, suspension 0.2 and a hit at y = -0.45 give (0.45 - 0.35) / 0.2 = 0.5.
        travel = static_cast<float>((-y - w.radius) / w.suspensionDistance);
        return true;
    };
    groundedL = measure(*WheelL, travelL);
    groundedR = measure(*WheelR, travelR);
    // Travel 0.4 left and 0.9 right gives -2500: the compressed left side is lifted, the right
    // pressed down.
    antiRollForce = (travelL - travelR) * AntiRoll;
    if (groundedL) body_->addForceAtPosition(WheelL->object().up() * -static_cast<double>(antiRollForce), WheelL->object().position());
    if (groundedR) body_->addForceAtPosition(WheelR->object().up() * static_cast<double>(antiRollForce), WheelR->object().position());
}

void AntiRollBar::remapRefs(const eng::RefRemap& r) {
    r(WheelL);
    r(WheelR);
    r(body_);
}
