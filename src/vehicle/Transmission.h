#pragma once
// The automatic gearbox: picks the forward gear from the car's speed and the
// gears' top speeds, with a request timer before each change, a short
// neutral phase during it and a 10 km/h margin before changing down.

#include "platform/core/Routine.h"

class CarControl;

class Transmission {
public:
    int currentGear = 0;  // -1 reverse, 0 neutral, 1 and up forward
    float differentialRatio = 1.0f;
    float shiftSpeed = 0.05f;  // seconds of neutral in a change
    float blockTimer = 0.0f;   // request time accumulated, carried across requests
    float wheelRadius = 0.0f;  // first driven wheel's radius, measured at start
    float mSpeed = 0.0f;       // by-products of the last gearTopSpeed
    float PropShaftspeed = 0.0f;
    float WheelSpeed = 0.0f;
    CarControl* m_Car = nullptr;

    void onStart(CarControl* car);
    void updateCurrentGear();
    void setCurrentGear(int i);
    void setGearToFrist();
    void setGearToRevers();
    void setGearToN();
    void neutralListner();
    float getCurrentGearRatio();
    float getGearRatio(int gearIndex);
    int gearTopSpeed(float gearRatio);
    int getCurrentGearSpeedRang();

private:
    eng::Routine shiftGear(int gear);
};
