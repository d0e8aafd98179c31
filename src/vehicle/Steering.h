#pragma once
// Turns the front wheels, less the faster the car goes.

#include "platform/core/Component.h"

class Car;
class CarControl;

class Steering : public eng::Behaviour<Steering> {
public:
    float lowSpeedFSteerAngle = 15.0f;   // degrees at full lock when standing
    float maxSpeedSteeringAngle = 3.0f;  // degrees at full lock at top speed
    float m_SteerAngle = 0.0f;
    Car* car = nullptr;
    CarControl* carControl = nullptr;

    void start() override;
    void calcSteerAngle(float inputValue);
    void remapRefs(const eng::RefRemap& r) override;
};
