/*
 * Runs two independent coin pools through the same steps each frame: read the car's z, build one
 * lane window, then try a placement per pool. Each coin returned has its noGoodZone shown.
 */
#include "pickups/AddCoins.h"

#include "pickups/CoinControl.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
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
    const road::Window w = road::laneWindow(addControl, 0.0);
    // The cursor is a reference, so each pool keeps its own place between frames.
    auto step = [&](const std::vector<eng::Object*>& pool, int& cursor) {
        if (eng::Object* coin = road::placeNext(pool, cursor, random(), w, posPlayer))
            if (auto* cc = coin->get<CoinControl>()) cc->NoGoodZoneActivate();
    };
    step(p_Coin_1, currentCoin_1);
    step(p_Coin_2, currentCoin_2);
}
