#pragma once
// The brake lamps: lit while the car says it is braking, dark in every other
// status. The status events fire on every physics step, so in play (always
// driving forward) they stay dark.

#include "vehicle/CarLight.h"

class BrakeLight : public eng::Behaviour<BrakeLight, CarLight> {
public:
    // Once before the first frame: off, then listening to the five statuses.
    void start() override;
};
