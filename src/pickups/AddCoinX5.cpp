/*
 * Reads the car's z each frame and offers one lane window at that position to the pool's
 * placement. When a coin comes back, its noGoodZone object is shown.
 */
#include "pickups/AddCoinX5.h"

#include "pickups/CoinX5Control.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "road/AddControl.h"
#include "road/RoadPlacement.h"

void AddCoinX5::start() {
    PosPlayer = road::findPlayer(scene());
    p_bonusCoin = road::buildPool(scene(), bonusCoin, BonusCoin, bonusCoin_PoolPosition);
}

void AddCoinX5::update() {
    if (!PosPlayer) return;
    posPlayer = PosPlayer->position().z;
    bonusCoinAddUpdatePack();
}

void AddCoinX5::bonusCoinAddUpdatePack() {
    // Max_dopDistX5 is also the distance CoinX5Control adds to its recycle limit.
    const road::Window w = road::laneWindow(addControl, 0.0, road::settings(addControl).Max_dopDistX5);
    if (eng::Object* item = road::placeNext(p_bonusCoin, currentBonusCoin, random(), w, posPlayer))
        if (auto* c = item->get<CoinX5Control>()) c->NoGoodZoneActivate();
}
