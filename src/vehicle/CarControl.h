#pragma once
// The driving brain of the player's car. Once per physics step (Move) it
// measures the speed, lets the wheels, gearbox, engine and steering update,
// picks one of four driving actions, and caps the speed at the car's top
// speed. The accelerator is held at full: in play the car always drives
// forward and the player only steers.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "vehicle/CarStause.h"

namespace eng {
class Rigidbody;
class Text;
}  // namespace eng

class Car;

class CarControl : public eng::Behaviour<CarControl> {
public:
    Car* car = nullptr;                 // on the same object; taken when enabled
    eng::Rigidbody* carBody = nullptr;  // likewise
    eng::Text* speedometr = nullptr;    // optional label showing the speed; set in the scene

    CarStatusChangeListner forwardListner;
    CarStatusChangeListner backwardListner;
    CarStatusChangeListner brakingListner;
    CarStatusChangeListner stoppedListner;
    CarStatusChangeListner neutralListner;
    OnFrontLightsTrigger frontLightsTrigger;

    float BrakeInput = 0.0f;
    float AccelInput = 0.0f;  // accelerator of the last step; held at 1 in play
    CarStause statuse = CarStause::Stopped;
    float speedInKmH = 0.0f;  // speed along the car's own forward axis, never negative
    float engineBrake = 0.0f;

    void Move(float steering, float accel, float footbrake, float handbrake);
    float getSpeedFactor() const;           // speedInKmH / MaxSpeed, not clamped
    eng::Vec3 getCarSpeedVector3() const;   // body velocity in the car's own axes, m/s
    void updateSpeedInKmH();

    void goForward();
    void goRevears();
    void dragToStop();
    void doBrake();
    void setCarStatus(CarStause status);
    void releaseBrake();
    void sendTorque();
    void directWheelsTorque();
    void giveBackTorque();
    void toggleDriftSystem();
    void frontLightsOn();
    void frontLightsOff();
    void ApplyDrive();
    void CapSpeed();

    void onEnable() override;
    void start() override;
    void update() override;
    void remapRefs(const eng::RefRemap& r) override;

private:
    CarStatusChangeListner& listnerOf(CarStause s);
};
