/*
 * Starts the magnet bar, switches the coin-pulling zone on and collects the pickup when a collider
 * tagged Magnet enters. The zone is found by name at each pickup instead of being held as a
 * reference, so its object has to be called MagnetZone.
 */
#include "pickups/MagnetEvent.h"

#include "pickups/DisplayBonusControl.h"
#include "pickups/MagnetControl.h"
#include "pickups/MagnetZoneControl.h"
#include "platform/core/Object.h"
#include "platform/core/Physics.h"
#include "platform/core/Scene.h"

void MagnetEvent::onTriggerEnter(eng::Collider& other) {
    eng::Object& o = other.object();
    if (!o.compareTag("Magnet")) return;
    if (displayBonusControl)
        DisplayBonusControl::StartBar(displayBonusControl->Magnet, displayBonusControl->gMagnet,
                                      displayBonusControl->magnetOn);
    if (eng::Object* zone = scene().find("MagnetZone"))
        if (auto* mz = zone->get<MagnetZoneControl>()) mz->magnetOn = true;
    if (auto* c = o.getInParent<MagnetControl>()) c->PickItem();
}

void MagnetEvent::remapRefs(const eng::RefRemap& r) {
    r(displayBonusControl);
}
