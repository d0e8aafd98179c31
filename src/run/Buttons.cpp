#include "run/Buttons.h"

#include "platform/core/Input.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Scene.h"
#include "run/Car.h"
#include "run/CarButtonPosition.h"

namespace {

CarButtonPosition* holder(const eng::Scene& s) {
    eng::Object* o = s.find("CarButtonPosition");
    return o ? o->get<CarButtonPosition>() : nullptr;
}

// -1 left, +1 right, 0 release: the steering value and the side flags.
void steer(const eng::Scene& s, int side) {
    eng::Object* player = s.find("Player");
    if (!player) return;
    if (CarButtonPosition* h = holder(s)) h->posH = static_cast<float>(side);
    // A release leaves both side flags as they were, so Car::update() still knows the last side
    // when it snaps the car to an edge.
    if (side == 0) return;
    if (Car* car = player->get<Car>()) {
        car->fixedFrameL = side < 0;
        car->fixedFrameR = side > 0;
    }
}

}  // namespace

void Buttons::onPointerDown(const eng::PointerEvent&) {
    const std::string& n = object().name();
    if (n == "ButtonLeft")
        steer(scene(), -1);
    else if (n == "ButtonRight")
        steer(scene(), +1);
}

void Buttons::onPointerUp(const eng::PointerEvent&) {
    // Letting go of either button straightens, even if the other is held.
    steer(scene(), 0);
}

void Buttons::awake() {
    // A saved name this build does not know keeps the arrow.
    eng::Key k;
    if (store().exists("SettingsKeyLeft") && eng::Input::keyFromName(store().getString("SettingsKeyLeft"), k)) keyLeft = k;
    if (store().exists("SettingsKeyRight") && eng::Input::keyFromName(store().getString("SettingsKeyRight"), k)) keyRight = k;
}

void Buttons::update() {
    const eng::Input& in = input();
    // The keyboard's keys as the settings chose them, and the gamepad's own.
    for (eng::Key k : {keyLeft, eng::Key::PadLeft}) {
        if (in.keyDown(k)) steer(scene(), -1);
        if (in.keyUp(k)) steer(scene(), 0);
    }
    for (eng::Key k : {keyRight, eng::Key::PadRight}) {
        if (in.keyDown(k)) steer(scene(), +1);
        if (in.keyUp(k)) steer(scene(), 0);
    }
}
