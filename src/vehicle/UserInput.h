#pragma once
// Feeds the controller: the steering value the steering buttons publish, the
// "Vertical" and "Fire1" axes, and the A key that flips traction control.
// Added to the player's car by its set-up and found nowhere else.

#include "platform/core/Component.h"

class CarButtonPosition;
class CarControl;

class UserInput : public eng::Behaviour<UserInput> {
public:
    static constexpr const char* Vertical_KEY = "Vertical";
    static constexpr const char* HANDBRAKE_KEY = "Fire1";

    CarControl* m_Car = nullptr;
    float h = 0.0f;  // steering value: -1 left, 0 straight, +1 right
    float accel = 0.0f;
    float brake = 0.0f;
    float handbrake = 0.0f;
    bool toggleDriftSystem = false;  // true in the frame the A key was released

    void awake() override;
    void fixedUpdate() override;
    void update() override;
    void remapRefs(const eng::RefRemap& r) override;

private:
    // Looked up by name until found, then kept: the holder is built with the
    // car and stays for the whole game.
    const CarButtonPosition* buttons_ = nullptr;
    bool reportedNoHolder_ = false;
};
