/*
 * Recycles one traffic car around the player's position every frame, and redraws its spot on
 * request through PlacedError. Without a player no recycling happens.
 */
#include "road/EnemyControl.h"

#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "road/RoadPlacement.h"

void EnemyControl::awake() {
    PosPlayer = road::findPlayer(scene());
    noGoodZone = object().findChild("NoGoodZone");
}

void EnemyControl::update() {
    if (!PosPlayer) return;
    posPlayer = PosPlayer->position().z;
    MoveEnemy();
}

void EnemyControl::MoveEnemy() {
    road::recycle(object(), random(), road::laneWindow(addControl, 0.2), posPlayer, kBehind, kAhead);
}

// AddEnemy calls this right after placing the car, so the zone comes on at the new spot.
void EnemyControl::NoGoodZoneActivate() {
    if (noGoodZone) noGoodZone->show();
}

void EnemyControl::PlacedError() {
    const double p = PosPlayer ? PosPlayer->position().z : posPlayer;
    road::place(object(), random(), road::laneWindow(addControl, 0.2), p);
}
