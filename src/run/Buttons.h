#pragma once
// A steering button ("ButtonLeft" or "ButtonRight") and the arrow keys: they
// set the steering value of "CarButtonPosition" and tell the car which side
// the player last steered to.

#include "platform/core/Component.h"

class Buttons : public eng::Behaviour<Buttons> {
public:
    void onPointerDown(const eng::PointerEvent& e) override;
    void onPointerUp(const eng::PointerEvent& e) override;
    void update() override;  // the arrow keys
};
