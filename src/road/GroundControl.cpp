/*
 * Keeps the road going by moving its tile forward once the player's car has left it behind, and
 * shows the scenery of the stored map, which awake() has GroundUpdate() read.
 */
#include "road/GroundControl.h"

#include "platform/core/KeyValueStore.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "road/RoadPlacement.h"

void GroundControl::awake() {
    PosPlayer = road::findPlayer(scene());
    GroundUpdate();
}

void GroundControl::update() {
    if (PosPlayer) posPlayer = PosPlayer->position().z;
    MoveGround();
}

void GroundControl::MoveGround() {
    if (!PosPlayer) return;
    const double p = PosPlayer->position().z;
    const double z = object().position().z;
    // Once p passes 180, the tile at z = 0 goes to 299, which is 149.5 beyond the other tile at
    // 149.5.
    if (z < p - kBehind) object().setPosition({0.0, 0.0, z + kJump});
}

// Goes by name, so a tile called anything else stays where it is.
void GroundControl::RestartGame() {
    if (object().name() == "Ground_0") object().setPosition({0.0, 0.0, 0.0});
    if (object().name() == "Ground_1") object().setPosition({0.0, 0.0, 149.5});
}

// A stored number outside 1..10 leaves the scenery as it is. With nothing stored, map 1 is shown
// and also saved, so the key exists afterwards.
void GroundControl::GroundUpdate() {
    if (store().exists("SaveMap")) {
        saveMap = store().getInt("SaveMap");
        if (saveMap >= 1 && saveMap <= 10) On_Map(saveMap);
        return;
    }
    On_Map_1();
}

void GroundControl::On_Map(int n) {
    const auto all = maps();
    for (int i = 0; i < 10; ++i)
        if (all[static_cast<std::size_t>(i)] && i != n - 1) all[static_cast<std::size_t>(i)]->hide();
    if (eng::Object* shown = all[static_cast<std::size_t>(n - 1)]) shown->show();
    store().setInt("SaveMap", n);
}
