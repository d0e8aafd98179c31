/*
 * Starts the lamp dark, then subscribes it to the car's status events; without a controller it
 * stays dark.
 */
#include "vehicle/BrakeLight.h"

#include "vehicle/CarControl.h"

void BrakeLight::start() {
    lightOff();
    if (!m_car) return;
    listen(m_car->brakingListner, [this] { lightOn(); });
    for (auto* off : {&m_car->forwardListner, &m_car->backwardListner, &m_car->neutralListner, &m_car->stoppedListner})
        listen(*off, [this] { lightOff(); });
}
