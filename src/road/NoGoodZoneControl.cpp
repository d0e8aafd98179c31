/*
 * Turns contact between clear zones into a new place for the other object: the other zone's parent
 * is sorted by tag, and PlacedError() is called on the matching component. Enter and stay events
 * both lead here, so the call is repeated for as long as stay events arrive.
 */
#include "road/NoGoodZoneControl.h"

#include "pickups/CoinControl.h"
#include "pickups/MagnetControl.h"
#include "pickups/PortalControl.h"
#include "platform/core/Object.h"
#include "platform/core/Physics.h"
#include "road/DecorControl.h"
#include "road/EnemyControl.h"

void NoGoodZoneControl::Clash(eng::Collider& other) {
    eng::Object& zone = other.object();
    if (!zone.compareTag("NoGoodZone")) return;
    eng::Object* owner = zone.parent();
    // The zone is only a child marker; the object to move is its parent, so a zone without one is
    // ignored.
    if (!owner) return;
    if (owner->compareTag("Enemy")) {
        if (auto* c = owner->get<EnemyControl>()) c->PlacedError();
    } else if (owner->compareTag("Coin1") || owner->compareTag("Coin2")) {
        if (auto* c = owner->get<CoinControl>()) c->PlacedError();
    } else if (owner->compareTag("Magnet")) {
        if (auto* c = owner->get<MagnetControl>()) c->PlacedError();
    } else if (owner->compareTag("Decor")) {
        if (auto* c = owner->get<DecorControl>()) c->PlacedError();
    } else if (owner->compareTag("Portal")) {
        if (auto* c = owner->get<PortalControl>()) c->PlacedError();
    }
    // "x5", "Ghost" and anything else: left where it is.
}
