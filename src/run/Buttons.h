#pragma once
// A steering button ("ButtonLeft" or "ButtonRight"), the steering keys and
// the gamepad's left and right: they set the steering value of
// "CarButtonPosition" and tell the car which side the player last steered to.

#include "platform/core/Component.h"
#include "platform/core/Input.h"

class Buttons : public eng::Behaviour<Buttons> {
public:
    // The keys that steer; the settings remap them and save the choice
    // under "SettingsKeyLeft" / "SettingsKeyRight", read back on waking.
    eng::Key keyLeft = eng::Key::Left;
    eng::Key keyRight = eng::Key::Right;
    void awake() override;
    void onPointerDown(const eng::PointerEvent& e) override;
    void onPointerUp(const eng::PointerEvent& e) override;
    void update() override;  // the steering keys
};
