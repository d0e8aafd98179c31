#pragma once
// On "MagnetZone", the magnet's reach around the car: while the magnet is
// on, every coin inside flies to the car.
#include "platform/core/Component.h"

class MagnetZoneControl : public eng::Behaviour<MagnetZoneControl> {
public:
    bool magnetOn = false;

    void onTriggerStay(eng::Collider& other) override;
    void MagnetOff() { magnetOn = false; }
};
