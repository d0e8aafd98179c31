#pragma once
// One pooled bonus pickup, a ghost pickup: picking it up lets the car pass through traffic for a while.
#include "pickups/BonusPickupControl.h"

class GhostControl : public eng::Behaviour<GhostControl, BonusPickupControl> {
public:
    double extraDistance() const override;
    void update() override {
        readPlayer();
        MoveGhost();
    }
    void MoveGhost();
};
