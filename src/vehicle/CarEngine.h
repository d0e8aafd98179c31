#pragma once
// The engine: the car's speed as engine speed, the engine speed as torque,
// and through gear and final drive the torque budget the driven wheels draw
// from in each physics step.

class CarControl;

class CarEngine {
public:
    int maxRPM = 7000;  // also the rpm that defines each gear's top speed
    int minRPM = 700;   // idle
    float maxEngineBrake = 30.0f;
    float currentRPM = 0.0f;  // smoothed engine speed
    float tmpRPM = 0.0f;      // what the car's speed calls for this step
    float avilableTorque = 0.0f;
    float wheelsTorque = 0.0f;
    CarControl* m_Car = nullptr;

    void updateCurrentRPM();
    float getEngineTorque();
    float getEngineTorque(float rpm);  // from the car's power (hp)
    void updateWheelsTorque();
    float getAvilableTorque(float percent);
    float getEngineBrakeTorque();
    float getEngineWheelsBrakeTorque();
};
