/*
 * Stores the chosen map, has both ground tiles update, and picks one of two music numbers from the
 * map number. The tiles are looked up by name in update(), so a choice made before they are found
 * still reaches the store but skips their update.
 */
#include "run/MapManager.h"

#include "platform/core/KeyValueStore.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "road/GroundControl.h"
#include "run/SoundListControl.h"

void MapManager::start() {
    store().setInt("MaxMap", kMaxMap);
    LoadSoundMap();
}

void MapManager::update() {
    // The tiles are made at run time; look for them until both are known.
    if (!groundControl_0)
        if (eng::Object* t = scene().find("Ground_0")) groundControl_0 = t->get<GroundControl>();
    if (!groundControl_1)
        if (eng::Object* t = scene().find("Ground_1")) groundControl_1 = t->get<GroundControl>();
}

void MapManager::On_Map(int n) {
    // Both keys are written before the tiles update, so a read during GroundUpdate() finds the new
    // map.
    store().setInt("ResetCurrentEnemy", 1);
    store().setInt("SaveMap", n);
    if (groundControl_0) groundControl_0->GroundUpdate();
    if (groundControl_1) groundControl_1->GroundUpdate();
    LoadSoundMap();
}

void MapManager::LoadSoundMap() {
    if (!store().exists("SaveMap")) return;
    const int map = store().getInt("SaveMap");
    if (map < 1 || map > 10) return;
    // Odd maps get 1 and even maps 2: map 7 gives 1, map 8 gives 2.
    store().setInt("AmbientNumber", map % 2 == 1 ? 1 : 2);
    if (soundListControl) soundListControl->soundAmbient();
}

void MapManager::remapRefs(const eng::RefRemap& r) {
    r(groundControl_0);
    r(groundControl_1);
    r(soundListControl);

}
