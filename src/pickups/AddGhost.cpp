/*
 * Finds the car and builds the pool at start, then makes one placement attempt per frame from the
 * car's current z.
 */
#include "pickups/AddGhost.h"

#include "pickups/GhostControl.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "road/AddControl.h"
#include "road/RoadPlacement.h"

void AddGhost::start() {
    PosPlayer = road::findPlayer(scene());
    p_ghost = road::buildPool(scene(), ghost, Ghost, ghost_PoolPosition);
}

void AddGhost::update() {
    // Without a car there is no z to measure from, so nothing is placed.
    if (!PosPlayer) return;
    posPlayer = PosPlayer->position().z;
    ghostAddUpdatePack();
}

void AddGhost::ghostAddUpdatePack() {
    const road::Window w = road::laneWindow(addControl, 0.0, road::settings(addControl).Max_dopDistGhost);
    if (eng::Object* item = road::placeNext(p_ghost, currentghost, random(), w, posPlayer))
        if (auto* c = item->get<GhostControl>()) c->NoGoodZoneActivate();
}
