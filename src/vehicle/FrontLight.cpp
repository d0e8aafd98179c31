/*
 * Starts dark, then sets the lamp to whatever flag the front-lights event last carried.
 */
#include "vehicle/FrontLight.h"

#include "vehicle/CarControl.h"

void FrontLight::start() {
    lightOff();
    if (m_car) listen(m_car->frontLightsTrigger, [this](bool isOn) { lightsHandler(isOn); });
}

void FrontLight::lightsHandler(bool isOn) {
    if (isOn)
        lightOn();
    else
        lightOff();
}
