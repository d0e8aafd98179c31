#pragma once
// Builds the pool of x5 coins and places them far ahead of the player's car,
// one per frame.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <vector>

class AddControl;
namespace eng {
class Object;
}

class AddCoinX5 : public eng::Behaviour<AddCoinX5> {
public:
    eng::Object* bonusCoin = nullptr;
    int BonusCoin = 0;
    std::vector<eng::Object*> p_bonusCoin;
    int currentBonusCoin = 0;
    eng::Vec3 bonusCoin_PoolPosition{-100.0, 0.0, 130.0};
    AddControl* addControl = nullptr;
    eng::Object* PosPlayer = nullptr;
    double posPlayer = 0.0;

    void start() override;
    void update() override;
    void bonusCoinAddUpdatePack();
};
