#pragma once
// Skeleton: the vehicle area completes this class. Other areas may rely on
// the members declared here.
#include "platform/Component.h"

class CarControl : public eng::Behaviour<CarControl> {
public:
    float speedInKmH = 0.0f;  // speed along the car's own forward axis, never negative
    float AccelInput = 0.0f;  // accelerator of the last step; held at 1 in play
};
