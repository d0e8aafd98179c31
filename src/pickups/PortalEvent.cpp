#include "pickups/PortalEvent.h"

#include "pickups/PortalControl.h"
#include "pickups/PortalNextMapEffect.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Object.h"
#include "platform/core/Physics.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "road/GroundControl.h"
#include "run/MapManager.h"

#include <string>

namespace {
constexpr int kMaps = 10;
}

void PortalEvent::update() {
    // The tiles are made at run time; look for them until both are known.
    if (!groundControl_0) groundControl_0 = scene().find("Ground_0");
    if (!groundControl_1) groundControl_1 = scene().find("Ground_1");
}

void PortalEvent::onTriggerEnter(eng::Collider& other) {
    eng::Object& o = other.object();
    if (!o.compareTag("Portal")) return;
    if (portalNextMapEffect) portalNextMapEffect->nextMapOn = true;
    startRoutine(WaitRender());
    if (auto* c = o.getInParent<PortalControl>()) c->PickItem();
}

eng::Routine PortalEvent::WaitRender() {
    co_await eng::waitSeconds(kDelay);
    currentMap = store().getInt("SaveMap");
    const int roll = random().rangeInt(1, store().getInt("MaxMap"));
    log("PE: portal rolled " + std::to_string(roll));
    ChooseMap(roll);
}

void PortalEvent::ChooseMap(int roll) {
    randomMap = roll;
    if (roll == currentMap) {
        SelectMap_1();
        return;
    }
    // Any map 1..10 the player owns is a destination, the maps bought last
    // included; a roll outside them changes nothing.
    if (roll >= 1 && roll <= kMaps) Walk(roll, 0);
}

bool PortalEvent::owned(int map) const {
    if (map == 1) return true;  // map 1 is always the player's
    return store().getInt("LockMap_" + std::to_string(map)) == 1;
}

void PortalEvent::Walk(int map, int looked) {
    if (looked >= kMaps) return;  // no other owned map: stay on this one
    if (owned(map) && map != currentMap) {
        randomMap = map;
        SelectMap();
        return;
    }
    Walk(map % kMaps + 1, looked + 1);
}

void PortalEvent::SelectMap() {
    store().setInt("ResetCurrentEnemy", 1);
    store().setInt("SaveMap", randomMap);
    if (mapManager) mapManager->LoadSoundMap();
    for (eng::Object* tile : {groundControl_0, groundControl_1})
        if (tile)
            if (auto* g = tile->get<GroundControl>()) g->GroundUpdate();
}

void PortalEvent::remapRefs(const eng::RefRemap& r) {
    r(mapManager);
    r(portalNextMapEffect);
    r(groundControl_0);
    r(groundControl_1);

}
