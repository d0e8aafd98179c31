#pragma once
// Spins its object about the vertical axis at 100 degrees a second (coins
// and bonus pickups turning on the road).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class Rotate : public eng::Behaviour<Rotate> {
public:
    eng::Vec3 angle{0.0};
    static constexpr double kDegreesPerSecond = 100.0;

    void awake() override;
    void update() override;

private:
    // The tilt parts of the turn (about x and z), kept for the angles they
    // were made from: only the spin about y changes from frame to frame.
    void keepTilt();
    double tiltX_ = 0.0, tiltZ_ = 0.0;
    eng::Quat aboutX_{1.0, 0.0, 0.0, 0.0}, aboutZ_{1.0, 0.0, 0.0, 0.0};
};
