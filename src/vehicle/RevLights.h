#pragma once
// The reversing lamps: lit while the car says it is going backwards, dark in
// every other status.

#include "vehicle/CarLight.h"

class RevLights : public eng::Behaviour<RevLights, CarLight> {
public:
    // Once before the first frame: off, then listening to the five statuses.
    void start() override;
};
