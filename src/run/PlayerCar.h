#pragma once
// Makes the car the player's: gives its controller an input reader, binds a
// speedometer if the scene has one, and blinks the ABS and TCS warnings
// when the brakes or traction control act. Nothing draws the blinks yet.

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "run/BlinksWrapper.h"

class Car;
class Wheel;

class PlayerCar : public eng::Behaviour<PlayerCar> {
public:
    static constexpr float kBlinkStep = 0.2f;  // seconds per flip

    Car* car = nullptr;
    BlinksWrapper absBlink;
    BlinksWrapper tcsBlink;

    void awake() override;
    void start() override;
    void handleABS();
    void handleTCS(Wheel& wheel);
    void remapRefs(const eng::RefRemap& r) override;

private:
    void startBlink(BlinksWrapper& b);
    eng::Routine Blink(BlinksWrapper& b, float step);
};
