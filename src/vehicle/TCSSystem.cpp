/*
 * Caps each driven wheel's torque share by its desired slip, then has the wheels apply their
 * torque. Switching off keeps the strength in tcsValue and sets it to 0; switching on takes it
 * back from there, so deactivateTCS has to come before activateTCS.
 */
#include "vehicle/TCSSystem.h"

#include "platform/core/Object.h"
#include "platform/core/Physics.h"
#include "run/Car.h"
#include "vehicle/CarControl.h"
#include "vehicle/EPSSystem.h"

void TCSSystem::start() { car = object().get<Car>(); }

void TCSSystem::wheelCurrentTorquePercen(Wheel& w) {
    // A share of 0.5 with a slip of -0.2 becomes 0.3 and fires the event; with a positive slip it
    // is cut back to 0.5 and nothing fires.
    w.currentengineTorquePercen = w.engineTorquePercent + w.desiredSlip;
    if (w.currentengineTorquePercen > w.engineTorquePercent) w.currentengineTorquePercen = w.engineTorquePercent;
    if (w.currentengineTorquePercen != w.engineTorquePercent) w.handleTCS.invoke(w);
}

void TCSSystem::wheelsTractionSystem() {
    for (Wheel* w : car->motorWheels) {
        wheel = w;
        wheelCurrentTorquePercen(*w);
        if (w->currentengineTorquePercen <= 0.0f) {
            w->currentengineTorquePercen = 0.01f;
            if (w->desiredSlip < -0.9f) w->wheelCollider->brakeTorque = w->desiredSlip;
        }
    }
    EPSSystem* eps = car->accessories.epsSystem;
    if (eps && eps->isActiveAndEnabled()) eps->doUpdate();
    // Comes after the loop has settled the shares, because applyMotorTorque reads them.
    for (Wheel* w : car->motorWheels) w->applyMotorTorque();
}

void TCSSystem::deactivateTCS() {
    tcsValue = m_TractionControl;
    m_TractionControl = 0.0f;
    if (auto* control = object().get<CarControl>()) control->giveBackTorque();
    car->accessories.disableEPS();
}

void TCSSystem::activateTCS() {
    m_TractionControl = tcsValue;
    car->accessories.enableEPS();
}

void TCSSystem::remapRefs(const eng::RefRemap& r) {
    r(car);
}
