/*
 * Once started, it reads the car's z each frame and makes one attempt to place a pooled portal
 * ahead of it.
 */
#include "pickups/AddPortal.h"

#include "pickups/PortalControl.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "road/AddControl.h"
#include "road/RoadPlacement.h"

void AddPortal::start() {
    PosPlayer = road::findPlayer(scene());
    p_portal = road::buildPool(scene(), portal, Portal, portal_PoolPosition);
}

void AddPortal::update() {
    if (!PosPlayer) return;
    posPlayer = PosPlayer->position().z;
    PortalAddUpdatePack();
}

void AddPortal::PortalAddUpdatePack() {
    // The 2.0 matches the y of portal_PoolPosition; the other pickup placers pass 0.0 here.
    const road::Window w = road::laneWindow(addControl, 2.0, road::settings(addControl).Max_dopDistPortal);
    if (eng::Object* item = road::placeNext(p_portal, currentPortal, random(), w, posPlayer))
        if (auto* c = item->get<PortalControl>()) c->NoGoodZoneActivate();
}
