/*
 * Works on colliders that stay inside the zone, so a coin already there when magnetOn turns true
 * is still caught.
 */
#include "pickups/MagnetZoneControl.h"

#include "pickups/CoinControl.h"
#include "platform/core/Object.h"
#include "platform/core/Physics.h"

void MagnetZoneControl::onTriggerStay(eng::Collider& other) {
    if (!magnetOn) return;
    eng::Object& o = other.object();
    if (!o.compareTag("Coin1") && !o.compareTag("Coin2")) return;
    if (auto* c = o.getInParent<CoinControl>()) c->MagnetOn();
}
