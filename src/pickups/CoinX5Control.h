#pragma once
// One pooled bonus pickup, an x5 coin: picking it up multiplies coins by 5 for a while.
#include "pickups/BonusPickupControl.h"

class CoinX5Control : public eng::Behaviour<CoinX5Control, BonusPickupControl> {
public:
    double extraDistance() const override;
    void update() override {
        readPlayer();
        MoveBonusCoin();
    }
    void MoveBonusCoin();
};
