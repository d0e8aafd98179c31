#include "pickups/AddGhost.h"

#include "pickups/GhostControl.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "road/AddControl.h"
#include "road/RoadPlacement.h"

void AddGhost::start() {
    PosPlayer = road::findPlayer(scene());
    p_ghost = road::buildPool(scene(), ghost, Ghost, ghost_PoolPosition);
}

void AddGhost::update() {
    if (!PosPlayer) return;
    posPlayer = PosPlayer->position().z;
    ghostAddUpdatePack();
}

void AddGhost::ghostAddUpdatePack() {
    if (currentghost >= static_cast<int>(p_ghost.size())) return;
    const AddControl& s = road::settings(addControl);
    const double d = s.Max_dopDistGhost;
    eng::Object* item = p_ghost[static_cast<std::size_t>(currentghost)];
    road::place(*item, random(), {-16.0, 16.0, 0.0, s.Min_DistRandom + d, s.Max_DistRandom + d}, posPlayer);
    if (auto* c = item->get<GhostControl>()) {
        c->NoGoodZoneActivate();
    }
    ++currentghost;
}
