#pragma once
// Turns the garage's progress into the car's handling: every speed point
// (cars bought) takes linear drag off, so the car gathers speed faster;
// every control point (maps bought) adds angular drag, so turns settle
// sooner.

#include "platform/core/Component.h"

namespace eng {
class Rigidbody;
}
class Car;

class CarProgressControl : public eng::Behaviour<CarProgressControl> {
public:
    Car* car = nullptr;               // its `drag` is the linear drag the controller applies
    eng::Rigidbody* body = nullptr;   // the player car's body: receives the angular drag
    float startDrag = 0.1f;           // linear drag with no points
    float dragCoeff = 0.0018f;        // taken off per speed point
    float startAngDrag = 0.5f;        // angular drag with no points
    float angDragCoeff = 0.0092f;     // added per control point

    void LoadCarProgress(int speedSumm, int controlSumm);

    void remapRefs(const eng::RefRemap& r) override;
};
