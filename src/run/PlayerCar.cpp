/*
 * Hands the car to the player at awake, then at start hooks the wheels' ABS and TCS events to
 * timed blinks, one per kind of warning however many wheels report.
 */
#include "run/PlayerCar.h"

#include "platform/core/Scene.h"
#include "run/Car.h"
#include "vehicle/CarControl.h"
#include "vehicle/SpeedoMeter.h"
#include "vehicle/UserInput.h"

void PlayerCar::awake() {
    car = object().get<Car>();
    CarControl* control = object().get<CarControl>();
    if (!control) {
        log("PlayerCar: no car controller on \"" + object().name() + "\"");
        return;
    }
    if (!object().get<UserInput>()) object().add<UserInput>();
    control->setEnabled(true);
    // A speedometer anywhere in the scene, shown or not, shows this car.
    for (eng::Component* c : scene().allComponents()) {
        if (auto* meter = dynamic_cast<SpeedoMeter*>(c)) {
            meter->m_Car = control;
            meter->setEnabled(true);
            break;
        }
    }
}

void PlayerCar::start() {
    // awake looks up car before its early return, so the wheels are hooked even without a
    // controller.
    if (!car) return;
    for (Wheel& w : car->wheels) {
        w.brake.onABS_Working.add([this] { handleABS(); });
        w.handleTCS.add([this](Wheel& wheel) { handleTCS(wheel); });
    }
}

void PlayerCar::handleABS() { startBlink(absBlink); }
void PlayerCar::handleTCS(Wheel&) { startBlink(tcsBlink); }

void PlayerCar::startBlink(BlinksWrapper& b) {
    // Events arriving during a blink neither restart nor lengthen it.
    if (b.isRunning) return;
    b.isVisable = true;
    startRoutine(Blink(b, kBlinkStep));
}

eng::Routine PlayerCar::Blink(BlinksWrapper& b, float step) {
    b.isRunning = true;
    while (b.duration > 0.0f && !b.stop) {
        b.duration -= step;
        b.isVisable = !b.isVisable;
        co_await eng::waitSeconds(step);
    }
    // Rearms the wrapper: with duration left at zero or stop still set, the next blink would end
    // before its first flip.
    b.isRunning = false;
    b.isVisable = false;
    b.stop = false;
    b.duration = 1.0f;
}

void PlayerCar::remapRefs(const eng::RefRemap& r) {
    r(car);
}
