#pragma once
// The steering-assist component: switched with traction control; it has no
// effect of its own on the drive.

#include "platform/core/Component.h"

class CarControl;

class EPSSystem : public eng::Behaviour<EPSSystem> {
public:
    CarControl* m_Car = nullptr;

    void start() override;
    void doUpdate() {}
    void remapRefs(const eng::RefRemap& r) override;
};
