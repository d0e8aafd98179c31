/*
 * Base for the car's lamps: awake() finds the light and the controller, and listen() records each
 * subscription so that it can be taken back on destruction.
 */
#include "vehicle/CarLight.h"

#include "platform/core/Render.h"
#include "vehicle/CarControl.h"

void CarLight::awake() {
    _light = object().get<eng::Light>();
    m_car = object().getInParent<CarControl>();
    // Kept to tell at teardown whether the controller's object still exists.
    carObject_ = m_car ? &m_car->object() : nullptr;
}

void CarLight::lightOn() {
    if (_light) _light->setEnabled(true);
}

void CarLight::lightOff() {
    if (_light) _light->setEnabled(false);
}

void CarLight::listen(eng::Event<>& event, std::function<void()> handler) {
    // The token from add() is stored with its event, as remove() needs both.
    plain_.emplace_back(&event, event.add(std::move(handler)));
}

void CarLight::listen(eng::Event<bool>& event, std::function<void(bool)> handler) {
    withFlag_.emplace_back(&event, event.add(std::move(handler)));
}

void CarLight::dropSubscriptions() {
    // With the controller's object gone, its events went with it.
    if (carObject_) {
        for (auto& [e, t] : plain_) e->remove(t);
        for (auto& [e, t] : withFlag_) e->remove(t);
    }
    plain_.clear();
    withFlag_.clear();
}

// BrakeLight's handlers capture the lamp, so they must not outlive it.
void CarLight::onDestroy() { dropSubscriptions(); }

void CarLight::remapRefs(const eng::RefRemap& r) {
    r(_light);
    r(m_car);
    // A copy listens to nothing until it starts on its own car.
    plain_.clear();
    // Cleared without remove(), because the copied tokens belong to the original's subscriptions.
    withFlag_.clear();
    carObject_ = m_car ? &m_car->object() : nullptr;
}
