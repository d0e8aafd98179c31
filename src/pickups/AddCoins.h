#pragma once
// Builds the two coin pools (kind 1 worth 5, kind 2 worth 15) and places
// them ahead of the player's car, one coin per kind per frame.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <vector>

class AddControl;
namespace eng {
class Object;
}

class AddCoins : public eng::Behaviour<AddCoins> {
public:
    eng::Object* coin1 = nullptr;
    eng::Object* coin2 = nullptr;
    int Coin_1 = 0;
    int Coin_2 = 0;
    std::vector<eng::Object*> p_Coin_1;
    std::vector<eng::Object*> p_Coin_2;
    int currentCoin_1 = 0;
    int currentCoin_2 = 0;
    eng::Vec3 coin_1PoolPosition{-100.0, 0.0, 150.0};
    eng::Vec3 coin_2PoolPosition{-115.0, 0.0, 150.0};
    AddControl* addControl = nullptr;
    eng::Object* PosPlayer = nullptr;
    double posPlayer = 0.0;

    void start() override;
    void update() override;
    void CoinAddUpdatePack();
};
