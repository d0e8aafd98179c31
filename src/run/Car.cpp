/*
 * Ties the player's car to the run: it keeps the wheel lists, resets the car for a new game,
 * handles the crash and guides the car at the road's edges. awake() links the wheels and builds
 * the lists; start() then calls the car manager and freezes the body, which PausedGameOff()
 * releases. While driving, update() straightens the car and pulls it to an edge line, and
 * fixedUpdate() limits its yaw. Hitting traffic or the wave leads to crash(), which opens the
 * crash window after a short delay.
 */
#include "run/Car.h"

#include "platform/core/KeyValueStore.h"
#include "platform/core/Physics.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "road/WaveControl.h"
#include "vehicle/CarControl.h"
#include "run/CarManager.h"
#include "run/CoinDisplay.h"
#include "run/MenuButtonControl.h"
#include "run/MeterDisplay.h"
#include "run/RecordControl.h"
#include "run/SoundListControl.h"
#include "vehicle/CarAudio.h"
#include "vehicle/EPSSystem.h"
#include "vehicle/Nitro.h"
#include "vehicle/Steering.h"
#include "vehicle/TCSSystem.h"
#include "vehicle/Wings.h"
#include "windows/CrashWindowControl.h"

#include <string>

void Car::awake() {
    steering = object().get<Steering>();
    // The back-references first: a wheel's brake reads the car's ABS switch.
    for (Wheel& w : wheels) w.car = this;
    rebuildWheelLists(true);
}

// The lists hold pointers into this car's own wheels, so a copied car needs them rebuilt. With
// callOnStart true, each wheel is also started with the brake torque of its axle.
void Car::rebuildWheelLists(bool callOnStart) {
    motorWheels.clear();
    for (Wheel& w : wheels)
        if (w.isMotor) motorWheels.push_back(&w);
    motorWheelsCount = static_cast<int>(motorWheels.size());
    frontWheels.clear();
    backWheels.clear();
    for (Wheel& w : wheels) {
        if (callOnStart) w.onStart(w.isFront ? frontBrakeTorque : backBrakeTorque);
        (w.isFront ? frontWheels : backWheels).push_back(&w);
    }
    // A wrong wheel set is only logged; the car carries on with the lists as built.
    if (callOnStart && (frontWheels.size() != 2 || backWheels.size() != 2 || motorWheels.empty()))
        log("Car: the wheel set needs two front and two back wheels and at least one driven wheel");
}

void Car::start() {
    if (carManager)
        carManager->On_Save_Car();
    else
        log("Car: no car manager; the saved car model is not put on the road");
    accessories.car = this;
    accessories.OnEnabled();
    // Must be fetched before PausedGameOn(), which does nothing while body is null.
    body = object().get<eng::Rigidbody>();
    PausedGameOn();
}

void Car::PausedGameOn() {
    if (body) body->setConstraints(eng::kFreezeAll);
}

void Car::PausedGameOff() {
    if (body) body->setConstraints(eng::kFreezeNone);
    SetLocaleScale();
}

// Works the size out afresh from the store, so it also undoes the shrinking done by crash().
void Car::SetLocaleScale() {
    int owned = 0;
    for (int n = 1; n <= 10; ++n)
        if (store().getInt("LockCar_" + std::to_string(n)) == 1) ++owned;
    // Owning more cars makes the car smaller: 0.96 with two, 0.8 with all ten.
    const double size = owned <= 1 ? 1.0 : 1.0 - scaleCoeff * owned;
    object().setLocalScale(size);
}

void Car::NewGame() {
    if (coinDisplay) coinDisplay->levelCoinCount = 0;
    store().setInt("PlayerLevelScore", 0);
    // WaveOn() on the crash window takes precedence; the wave is switched on directly only when
    // there is no such window.
    if (crashWindowControl)
        crashWindowControl->WaveOn();
    else if (waveControl)
        waveControl->ActiveOn();
    if (soundListControl) soundListControl->soundAmbient();
    if (carAudio) carAudio->soundEngine();
    if (recordControl) recordControl->UpdateRecord();
    destroyWeelEffect = true;
    restartWeelEffect = true;
    if (fireCar) fireCar->hide();
    if (deadCar) deadCar->setPosition(startDeadCar);
    SetLocaleScale();
    object().setPosition(kStartPosition);
    object().setEulerAngles(eng::Vec3(0.0));
}

// Only puts the car back at the start; score, wave, sound and wreck are left alone, unlike in
// NewGame().
void Car::RestartGame() {
    object().setPosition(kStartPosition);
    object().setEulerAngles(eng::Vec3(0.0));
}

// Points the four wheel records at the manager's current wheels. Index 0..3 has to mean the same
// wheel in both places.
void Car::WeelUpdate() {
    if (!carManager) return;
    for (int i = 0; i < 4; ++i) {
        Wheel& w = wheels[static_cast<std::size_t>(i)];
        w.wheelTransform = carManager->currentVisibleWheel(i);
        w.wheelCollider = carManager->currentPhysicsWheel(i);
    }
}

void Car::update() {
    eng::Object& o = object();
    const double dt = time().deltaTime();
    const eng::Vec3 e = o.eulerAngles();
    noWRotate = e;
    moVRotateR = eng::Vec3(e.x, 0.0, e.z);
    // Aims at 360 and not 0, so that turning back from a yaw of 330 rises through 345 instead of
    // sweeping down through 180.
    moVRotateL = eng::Vec3(e.x, 360.0, e.z);
    const double yaw = e.y;
    // The flag latches: a turn-back begun at a yaw of 40 goes on below 30 and ends under 10.
    // Losing the edge trigger only suspends it, since the flag stays set.
    if (ramkaTriggerR && yaw > 30.0 && yaw < 90.0) rotateLerpR = true;
    if (ramkaTriggerL && yaw > 270.0 && yaw < 330.0) rotateLerpL = true;

    // Turn-back at an edge frame: parallel to the road, pulled to the edge line.
    if (rotateLerpR && ramkaTriggerR) {
        // Covers a fraction of the remaining angle each frame, so the turn eases out; the 10
        // degree test below ends it without waiting for exactly 0.
        o.setEulerAngles(eng::lerp(noWRotate, moVRotateR, timeRotate * dt));
        const eng::Vec3 p = o.position();
        // The pull uses plain dt: a frame of 0.02 s closes 2 percent of the gap in x and height.
        // Keeping p.z leaves the forward travel untouched.
        o.setPosition(eng::lerp(p, eng::Vec3(kRightEdge, kEdgeHeight, p.z), dt));
        if (o.eulerAngles().y < 10.0) rotateLerpR = false;
    }
    if (rotateLerpL && ramkaTriggerL) {
        // Mirror case: yaw climbs towards 360, and the turn is over past 350.
        o.setEulerAngles(eng::lerp(noWRotate, moVRotateL, timeRotate * dt));
        const eng::Vec3 p = o.position();
        o.setPosition(eng::lerp(p, eng::Vec3(kLeftEdge, kEdgeHeight, p.z), dt));
        if (o.eulerAngles().y > 350.0) rotateLerpL = false;
    }

    // Snap: a car running almost straight in a snap zone, last steered to
    // that side, is pulled to the edge line and straightened.
    if (ramkaTriggerMinMagnetL && fixedFrameL) {
        const double y = o.eulerAngles().y;
        if (y > 0.0 && y < 3.0) {
            const eng::Vec3 p = o.position();
            // Keeps the car's own height, unlike the turn-back above, which also pulls towards
            // kEdgeHeight.
            o.setPosition(eng::lerp(p, eng::Vec3(kLeftEdge, p.y, p.z), dt));
            o.setEulerAngles(moVRotateL);
        }
    }
    if (ramkaTriggerMinMagnetR && fixedFrameR) {
        const double y = o.eulerAngles().y;
        // Yaw wraps at 360, so nearly straight takes two ranges: 358 and 2 both count.
        if ((y > 357.0 && y < 360.0) || (y > 0.0 && y < 3.0)) {
            const eng::Vec3 p = o.position();
            o.setPosition(eng::lerp(p, eng::Vec3(kRightEdge, p.y, p.z), dt));
            o.setEulerAngles(moVRotateR);
        }
    }
}

// Caps the heading on both sides of straight ahead. With a right limit of 35, for example, a yaw
// of 50 is set to 35; yaws from 90 to 270 are not touched.
void Car::fixedUpdate() {
    eng::Object& o = object();
    eng::Vec3 e = o.eulerAngles();
    if (e.y > yRotationFrizeR && e.y < 90.0) o.setEulerAngles(eng::Vec3(e.x, yRotationFrizeR, e.z));
    e = o.eulerAngles();
    if (e.y > 270.0 && e.y < yRotationFrizeL) o.setEulerAngles(eng::Vec3(e.x, yRotationFrizeL, e.z));
}

void Car::onCollisionEnter(const eng::Collision& c) {
    if (!c.collider) return;
    const eng::Object& other = c.collider->object();
    if (other.compareTag("Enemy") || other.compareTag("Wave")) crash();
}

void Car::crash() {
    ++crashCount;
    if (carAudio) carAudio->soundExplosion();
    unParrentWeelEffect = true;
    if (deadCar) deadCar->setPosition(object().position());
    if (fireCar) fireCar->show();
    // The car is shrunk, not hidden; SetLocaleScale() brings it back to size.
    object().setLocalScale(eng::Vec3(0.01, 0.3, 0.01));
    if (body) body->setConstraints(eng::kFreezeAll);
    // The save is requested now, ahead of the crash window that displays the best distance.
    eng::Object* events = scene().find("EventControl");
    MeterDisplay* meter = events ? events->get<MeterDisplay>() : nullptr;
    if (meter)
        meter->SaveRecord();
    else
        log("Car: no \"EventControl\" with a distance display at the crash; the best distance is not saved");
    // Run as a routine so that the wait does not hold up the collision callback.
    startRoutine(ShowCrashWindow());
}

eng::Routine Car::ShowCrashWindow() {
    co_await eng::waitSeconds(0.5);
    if (menuButtonControl && menuButtonControl->windowCrash) menuButtonControl->windowCrash->show();
    if (crashWindowControl) crashWindowControl->CrashNow();
}

void Car::remapRefs(const eng::RefRemap& r) {
    r(coinDisplay);
    r(crashWindowControl);
    r(menuButtonControl);
    r(recordControl);
    r(soundListControl);
    r(carAudio);
    r(carManager);
    r(fireCar);
    r(deadCar);
    r(steering);
    r(body);
    r(waveControl);
    // The nested records carry pointers of their own, so each has to be remapped as well.
    r(engine.m_Car);
    r(transmission.m_Car);
    r(handBrake.m_Car);
    r(accessories.tcsSystem);
    r(accessories.epsSystem);
    r(accessories.nitro);
    r(accessories.wings);
    accessories.car = this;
    // The copied records still point into the original car.
    for (Wheel& w : wheels) {
        r(w.wheelCollider);
        r(w.wheelTransform);
        r(w.m_Car);
        r(w.brake.m_Car);
        // These two point at members of this very car, so they are set directly and not remapped.
        w.car = this;
        w.brake.wheel = &w;
    }
    // Passing false renews the pointer lists without running onStart() on the wheels.
    rebuildWheelLists(false);
}
