#pragma once
// One pooled bonus pickup, a magnet pickup: picking it up pulls coins to the car for a while.
#include "pickups/BonusPickupControl.h"

class MagnetControl : public eng::Behaviour<MagnetControl, BonusPickupControl> {
public:
    double extraDistance() const override;
    void update() override {
        readPlayer();
        MoveMagnet();
    }
    void MoveMagnet();
};
