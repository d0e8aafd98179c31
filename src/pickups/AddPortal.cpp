#include "pickups/AddPortal.h"

#include "pickups/PortalControl.h"
#include "platform/Object.h"
#include "platform/Scene.h"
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
    if (currentPortal >= static_cast<int>(p_portal.size())) return;
    const AddControl& s = road::settings(addControl);
    const double d = s.Max_dopDistPortal;
    eng::Object* item = p_portal[static_cast<std::size_t>(currentPortal)];
    road::place(*item, random(), {-16.0, 16.0, 2.0, s.Min_DistRandom + d, s.Max_DistRandom + d}, posPlayer);
    if (auto* c = item->get<PortalControl>()) {
        c->NoGoodZoneActivate();
    }
    ++currentPortal;
}
