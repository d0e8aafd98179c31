#pragma once
// Downforce that grows with speed, pressing the car onto its front and back
// wheels.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {
class Rigidbody;
}

class CarControl;

class Wings : public eng::Behaviour<Wings> {
public:
    float frontDownforce = 500.0f;
    float backDownforce = 700.0f;
    eng::Vec3 frontPosition{0.0};
    eng::Vec3 backPosition{0.0};
    CarControl* m_Car = nullptr;

    void start() override;
    void fixedUpdate() override;
    void remapRefs(const eng::RefRemap& r) override;

private:
    eng::Rigidbody* body_ = nullptr;
};
