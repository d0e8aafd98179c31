/*
 * After start has found the car and filled the pool, each update refreshes posPlayer and only then
 * asks for a placement, so the window is measured from this frame's z.
 */
#include "pickups/AddMagnet.h"

#include "pickups/MagnetControl.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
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
    const road::Window w = road::laneWindow(addControl, 0.0, road::settings(addControl).Max_dopDistMagnet);
    // Null means no magnet to activate this frame.
    if (eng::Object* item = road::placeNext(p_magnet, currentMagnet, random(), w, posPlayer))
        if (auto* c = item->get<MagnetControl>()) c->NoGoodZoneActivate();
}
