#include "pickups/AddMagnet.h"

#include "pickups/MagnetControl.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "road/AddControl.h"
#include "road/RoadPlacement.h"

void AddMagnet::start() {
    PosPlayer = road::findPlayer(scene());
    p_magnet = road::buildPool(scene(), magnet, Magnet, magnet_PoolPosition);
}

void AddMagnet::update() {
    if (!PosPlayer) return;
    posPlayer = PosPlayer->position().z;
    MagnetAddUpdatePack();
}

void AddMagnet::MagnetAddUpdatePack() {
    if (currentMagnet >= static_cast<int>(p_magnet.size())) return;
    const AddControl& s = road::settings(addControl);
    const double d = s.Max_dopDistMagnet;
    eng::Object* item = p_magnet[static_cast<std::size_t>(currentMagnet)];
    road::place(*item, random(), {-16.0, 16.0, 0.0, s.Min_DistRandom + d, s.Max_DistRandom + d}, posPlayer);
    if (auto* c = item->get<MagnetControl>()) {
        c->NoGoodZoneActivate();
    }
    ++currentMagnet;
}
