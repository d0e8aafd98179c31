#pragma once
// A part that turns exactly as a wheel mesh does, spin and steering both (a
// spinner on the hub), without being the wheel's child.

#include "platform/core/Component.h"

class BodyRotateControl_X : public eng::Behaviour<BodyRotateControl_X> {
public:
    eng::Object* carWeelMesh = nullptr;  // the wheel mesh to follow

    void update() override;
    void remapRefs(const eng::RefRemap& r) override { r(carWeelMesh); }
};
