#pragma once
// One wheel's brake, with the anti-lock logic that modulates a brake already
// applied when the wheel turns slower than the car.

#include "vehicle/CarStause.h"

class Wheel;
class CarControl;

class Brake {
public:
    Brake() = default;
    Brake(Wheel* wheel, float brakeForce, bool hasABS);

    Wheel* wheel = nullptr;
    float brakeForce = 0.0f;  // full brake torque
    bool hasABS = true;
    float ABS_minBrakeForce = 0.1f;     // below this torque the anti-lock logic leaves the brake alone
    float ABS_postExtremumSlip = 0.25f;  // release threshold
    float ABS_preExtremumSlip = 0.15f;   // re-apply threshold
    CarControl* m_Car = nullptr;
    OnABS_Working onABS_Working;  // fired when the anti-lock logic releases the brake

    void doBrake();
    void ABS();
    void releaseBrake();

private:
    float fullTorque() const;  // brakeForce plus the engine brake on this wheel
};
