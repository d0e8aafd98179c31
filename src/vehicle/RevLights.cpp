/*
 * One event lights the lamp and the other four darken it, so whichever fired last decides.
 */
#include "vehicle/RevLights.h"

#include "vehicle/CarControl.h"

void RevLights::start() {
    lightOff();
    if (!m_car) return;
    listen(m_car->backwardListner, [this] { lightOn(); });
    for (auto* off : {&m_car->brakingListner, &m_car->forwardListner, &m_car->neutralListner, &m_car->stoppedListner})
        listen(*off, [this] { lightOff(); });
}
