#pragma once
// A lamp that follows the controller's front-lights switch: the headlights,
// and the tail lamps that come on with them as on any car.

#include "vehicle/CarLight.h"

class FrontLight : public eng::Behaviour<FrontLight, CarLight> {
public:
    // Once before the first frame: off, then listening to the switch.
    void start() override;
    void lightsHandler(bool isOn);
};
