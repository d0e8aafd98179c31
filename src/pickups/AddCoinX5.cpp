#include "pickups/AddCoinX5.h"

#include "pickups/CoinX5Control.h"
#include "platform/Object.h"
#include "platform/Scene.h"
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
    if (currentBonusCoin >= static_cast<int>(p_bonusCoin.size())) return;
    const AddControl& s = road::settings(addControl);
    const double d = s.Max_dopDistX5;
    eng::Object* item = p_bonusCoin[static_cast<std::size_t>(currentBonusCoin)];
    road::place(*item, random(), {-16.0, 16.0, 0.0, s.Min_DistRandom + d, s.Max_DistRandom + d}, posPlayer);
    if (auto* c = item->get<CoinX5Control>()) {
        c->NoGoodZoneActivate();
    }
    ++currentBonusCoin;
}
