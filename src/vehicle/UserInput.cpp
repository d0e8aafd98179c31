/*
 * Reads the controls and hands them to the controller: axes and steering on each physics step, the
 * A key on each frame. Without a controller the values go nowhere.
 */
#include "vehicle/UserInput.h"

#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "run/CarButtonPosition.h"
#include "vehicle/CarControl.h"

void UserInput::awake() { m_Car = object().get<CarControl>(); }

void UserInput::fixedUpdate() {
    if (!buttons_)
        if (const eng::Object* holder = scene().find("CarButtonPosition")) buttons_ = holder->get<CarButtonPosition>();
    if (buttons_) {
        h = buttons_->posH;
    } else {
        // Without the holder there is no steering value: the car drives straight.
        h = 0.0f;
        if (!reportedNoHolder_) log("UserInput: no \"CarButtonPosition\" in the scene; steering is held straight");
        reportedNoHolder_ = true;
    }
    accel = static_cast<float>(input().axis(Vertical_KEY));
    // One axis serves both, so Move receives the same signed value twice.
    brake = accel;
    handbrake = static_cast<float>(input().axis(HANDBRAKE_KEY));
    if (m_Car) m_Car->Move(h, accel, brake, handbrake);
}

void UserInput::update() {
    // Read per frame, since physics steps do not match frames and could miss or repeat the
    // release.
    toggleDriftSystem = input().keyUp(eng::Key::A);
    if (toggleDriftSystem && m_Car) m_Car->toggleDriftSystem();
}

void UserInput::remapRefs(const eng::RefRemap& r) {
    r(m_Car);
}
