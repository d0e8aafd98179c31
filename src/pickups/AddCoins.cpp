#include "pickups/AddCoins.h"

#include "pickups/CoinControl.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "road/AddControl.h"
#include "road/RoadPlacement.h"

void AddCoins::start() {
    PosPlayer = road::findPlayer(scene());
    p_Coin_1 = road::buildPool(scene(), coin1, Coin_1, coin_1PoolPosition);
    p_Coin_2 = road::buildPool(scene(), coin2, Coin_2, coin_2PoolPosition);
}

void AddCoins::update() {
    if (!PosPlayer) return;
    posPlayer = PosPlayer->position().z;
    CoinAddUpdatePack();
}

void AddCoins::CoinAddUpdatePack() {
    const AddControl& s = road::settings(addControl);
    const road::Window w{-16.0, 16.0, 0.0, s.Min_DistRandom, s.Max_DistRandom};
    auto step = [&](std::vector<eng::Object*>& pool, int& cursor) {
        if (cursor >= static_cast<int>(pool.size())) return;
        eng::Object* coin = pool[static_cast<std::size_t>(cursor)];
        road::place(*coin, random(), w, posPlayer);
        if (auto* cc = coin->get<CoinControl>()) cc->NoGoodZoneActivate();
        ++cursor;
    };
    step(p_Coin_1, currentCoin_1);
    step(p_Coin_2, currentCoin_2);
}
