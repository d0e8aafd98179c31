#pragma once
// Pushes the body level between the left and the right wheel of one axle.

#include "platform/core/Component.h"
#include "platform/core/Physics.h"

class AntiRollBar : public eng::Behaviour<AntiRollBar> {
public:
    eng::WheelCollider* WheelL = nullptr;
    eng::WheelCollider* WheelR = nullptr;
    float AntiRoll = 5000.0f;  // force per unit of travel difference
    float travelL = 1.0f;
    float travelR = 1.0f;
    bool groundedL = false;
    bool groundedR = false;
    float antiRollForce = 0.0f;
    eng::WheelHit hit;

    void start() override;
    void fixedUpdate() override;
    void remapRefs(const eng::RefRemap& r) override;

private:
    eng::Rigidbody* body_ = nullptr;
};
