#pragma once
// One pooled bonus pickup, a portal: driving through it moves the run to another owned map.
#include "pickups/BonusPickupControl.h"

class PortalControl : public eng::Behaviour<PortalControl, BonusPickupControl> {
public:
    double extraDistance() const override;
    void update() override {
        readPlayer();
        MovePortal();
    }
    void MovePortal();
};
