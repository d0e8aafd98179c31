#pragma once
// One of the car's four wheels: its physics wheel, its visible mesh, its
// share of the engine's torque and its brake.

#include "vehicle/Brake.h"
#include "vehicle/CarStause.h"

namespace eng {
class Object;
class WheelCollider;
}  // namespace eng

class Car;
class CarControl;

class Wheel {
public:
    eng::WheelCollider* wheelCollider = nullptr;
    eng::Object* wheelTransform = nullptr;  // the visible wheel
    bool isMotor = false;
    bool isFront = false;
    float engineTorquePercent = 0.5f;        // configured share of the engine's torque budget
    float currentengineTorquePercen = 0.5f;  // the share drawn; traction control may lower it
    Brake brake;                             // built by onStart
    float extremSlip = 0.0f;                 // extremum slip of the forward friction curve, read at start
    float speed = 0.0f;                      // rolling speed, m/min
    float speedInKmH = 0.0f;
    float slipRatio = 0.0f;
    float desiredSlip = 0.0f;
    Car* car = nullptr;
    CarControl* m_Car = nullptr;
    OnTCSHandler handleTCS;

    void onStart(float brake_force);
    void update();
    void applyMotorTorque();
    void applyLocalPositionToVisuals();
};
