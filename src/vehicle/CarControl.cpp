/*
 * Runs the car's physics step through Move(), which refreshes speed, wheels, gear, rpm and
 * steering before any torque is handed out. ApplyDrive() then chooses between driving, reversing,
 * coasting and braking from the inputs, the gear and the last status, and each action fires its
 * status event for listeners such as the lamps. The status carries over between steps, so a
 * braking car has to pass through another status before it can drive again. onEnable() and start()
 * must have wired the parts to this controller first.
 */
#include "vehicle/CarControl.h"

#include "platform/core/Object.h"
#include "platform/core/Physics.h"
#include "platform/core/Time.h"
#include "platform/core/Ui.h"
#include "run/Car.h"
#include "vehicle/Accessories.h"
#include "vehicle/CarLight.h"
#include "vehicle/Steering.h"
#include "vehicle/TCSSystem.h"

#include <cmath>
#include <cstdio>

// The engine and handbrake get their back-pointers here, the wheels and their brakes in start();
// Move() relies on both.
void CarControl::onEnable() {
    car = object().get<Car>();
    carBody = object().get<eng::Rigidbody>();
    if (car) {
        car->engine.m_Car = this;
        car->handBrake.m_Car = this;
    }
    // The lamps are switched by the status events; they need to be on.
    std::vector<CarLight*> lights;
    object().getAllInChildren<CarLight>(lights);
    for (CarLight* l : lights) l->setEnabled(true);
}

void CarControl::start() {
    for (Wheel& w : car->wheels) {
        w.m_Car = this;
        w.brake.m_Car = this;
    }
    car->transmission.onStart(this);
    // Has an effect only if Accessories::OnEnabled() has already found the EPS system.
    car->accessories.enableEPS();
}

void CarControl::update() {
    for (Wheel& w : car->wheels) w.applyLocalPositionToVisuals();
}

void CarControl::remapRefs(const eng::RefRemap& r) {
    r(car);
    r(carBody);
    r(speedometr);
}

void CarControl::Move(float steering, float /*accel*/, float footbrake, float handbrake) {
    BrakeInput = footbrake;
    AccelInput = 1.0f;  // the car always drives at full throttle
    // Comes first because the engine speed, the anti-lock logic and the speed cap read this value.
    updateSpeedInKmH();
    for (Wheel& w : car->wheels) w.update();
    car->transmission.updateCurrentGear();
    car->engine.updateCurrentRPM();
    car->steering->calcSteerAngle(steering);
    // Refills the torque budget from the new gear and rpm, so it has to precede ApplyDrive(),
    // which hands torque to the wheels.
    car->engine.updateWheelsTorque();
    ApplyDrive();
    CapSpeed();
    // Comes after ApplyDrive(), whose driving branches release the brakes on all wheels.
    if (handbrake > 0.0f) car->handBrake.doHandBrake();
}

float CarControl::getSpeedFactor() const { return speedInKmH / car->MaxSpeed; }

eng::Vec3 CarControl::getCarSpeedVector3() const { return carBody->localVelocity(); }

void CarControl::updateSpeedInKmH() {
    // Only motion along the car's length counts: 10 m/s forward or backward reads 36 km/h, a pure
    // sideways slide 0.
    speedInKmH = static_cast<float>(std::fabs(getCarSpeedVector3().z) * 3.6);
    // Snaps tiny drift to an exact zero, which CarAudio compares against.
    if (speedInKmH < 0.0001f) speedInKmH = 0.0f;
    if (speedometr) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(speedInKmH));
        speedometr->text = buf;
    }
}

CarStatusChangeListner& CarControl::listnerOf(CarStause s) {
    switch (s) {
        case CarStause::Forward: return forwardListner;
        case CarStause::Backward: return backwardListner;
        case CarStause::Braking: return brakingListner;
        case CarStause::Neutral: return neutralListner;
        case CarStause::Stopped: break;
    }
    return stoppedListner;
}

// Changes the status and tells its listeners, but leaves the wheel torques alone.
void CarControl::setCarStatus(CarStause status) {
    statuse = status;
    listnerOf(status).invoke();
}

void CarControl::ApplyDrive() {
    carBody->setDrag(car->drag);
    const int gear = car->transmission.currentGear;
    // While the status is Braking both driving branches are barred; with the foot brake at 0 the
    // car coasts, which sets Neutral and lets the next step drive.
    if (AccelInput > 0.0f && gear >= 0 && statuse != CarStause::Braking)
        goForward();
    else if (AccelInput < 0.0f && gear <= 0 && statuse != CarStause::Braking)
        goRevears();
    else if (BrakeInput == 0.0f)
        dragToStop();
    else
        doBrake();
    // Below 0.1 km/h a braking or coasting car counts as Stopped, a status that permits driving
    // again.
    if (speedInKmH < 0.1f && (statuse == CarStause::Braking || statuse == CarStause::Neutral)) {
        statuse = CarStause::Stopped;
        stoppedListner.invoke();
    }
}

void CarControl::goForward() {
    statuse = CarStause::Forward;
    forwardListner.invoke();
    releaseBrake();
    sendTorque();
}

void CarControl::goRevears() {
    statuse = CarStause::Backward;
    backwardListner.invoke();
    releaseBrake();
    giveBackTorque();
    directWheelsTorque();
}

void CarControl::dragToStop() {
    statuse = CarStause::Neutral;
    neutralListner.invoke();
    // The brake torque must not be negative, whatever the sign of the gear ratio; the value is
    // already the share of one driven wheel.
    engineBrake = std::fabs(car->engine.getEngineWheelsBrakeTorque());
    for (Wheel* w : car->motorWheels) {
        w->wheelCollider->brakeTorque = engineBrake;
        w->wheelCollider->motorTorque = 0.0;
    }
}

void CarControl::doBrake() {
    for (Wheel& w : car->wheels) w.brake.doBrake();
    statuse = CarStause::Braking;
    brakingListner.invoke();
}

void CarControl::releaseBrake() {
    for (Wheel& w : car->wheels) w.brake.releaseBrake();
}

void CarControl::sendTorque() {
    TCSSystem* tcs = car->accessories.tcsSystem;
    // A traction setting above 0 means the system is on and distributes the torque itself;
    // toggleDriftSystem() makes the same test.
    if (tcs && tcs->m_TractionControl > 0.0f)
        tcs->wheelsTractionSystem();
    else
        directWheelsTorque();
}

void CarControl::directWheelsTorque() {
    for (Wheel* w : car->motorWheels) w->applyMotorTorque();
}

void CarControl::giveBackTorque() {
    // Restores each wheel's configured share before goRevears() applies the torque directly.
    for (Wheel& w : car->wheels) w.currentengineTorquePercen = w.engineTorquePercent;
}

void CarControl::toggleDriftSystem() {
    TCSSystem* tcs = car->accessories.tcsSystem;
    if (!tcs) return;
    if (tcs->m_TractionControl > 0.0f)
        tcs->deactivateTCS();
    else
        tcs->activateTCS();
}

void CarControl::frontLightsOn() { frontLightsTrigger.invoke(true); }
void CarControl::frontLightsOff() { frontLightsTrigger.invoke(false); }

void CarControl::CapSpeed() {
    // Whole metres per second: a top speed of 100 km/h caps to 27 m/s (97.2 km/h).
    auto capTo = [this](double kmh) {
        const eng::Vec3 v = carBody->velocity();
        const double len = glm::length(v);
        // Rescales the whole velocity, so its direction is kept; the length check avoids dividing
        // by zero.
        if (len > 0.0) carBody->setVelocity(v / len * std::trunc(kmh / 3.6));
    };
    if (speedInKmH > car->MaxSpeed) capTo(car->MaxSpeed);
    Transmission& gearbox = car->transmission;
    // Gear -1 is also held to the speed range of that gear.
    if (gearbox.currentGear == -1 && speedInKmH > static_cast<float>(gearbox.getCurrentGearSpeedRang()))
        capTo(gearbox.getCurrentGearSpeedRang());
}
