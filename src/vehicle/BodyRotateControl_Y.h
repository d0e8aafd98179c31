#pragma once
// A part that takes only a wheel mesh's steering turn, its local y angle,
// keeping its own x and z angles (a centre cap that stays upright while the
// wheel spins under it).

#include "platform/core/Component.h"

class BodyRotateControl_Y : public eng::Behaviour<BodyRotateControl_Y> {
public:
    eng::Object* carWeelMesh = nullptr;  // the wheel mesh to follow

    void update() override;
    void remapRefs(const eng::RefRemap& r) override { r(carWeelMesh); }

    // The steering turn of a wheel's local rotation, degrees in [0, 360).
    // Read from the direction of the axle, which the spin leaves alone: a
    // wheel that has spun past a quarter turn reads back its Euler angles as
    // (180 - spin, steer + 180, 180), so their y alone would flip the part
    // round twice a turn.
    static double steerAngleOf(const eng::Object& wheel);
};
