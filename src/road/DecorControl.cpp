/*
 * Moves one decor piece ahead again once the player's car has passed it, using the shared lane
 * window. Without a player the piece stays where it is.
 */
#include "road/DecorControl.h"

#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "road/RoadPlacement.h"

void DecorControl::awake() {
    PosPlayer = road::findPlayer(scene());
    noGoodZone = object().findChild("NoGoodZone");
}

void DecorControl::update() {
    if (!PosPlayer) return;
    posPlayer = PosPlayer->position().z;
    MoveDecor();
}

void DecorControl::MoveDecor() {
    road::recycle(object(), random(), road::laneWindow(addControl, 0.01), posPlayer, kBehind, kAhead);
}

void DecorControl::NoGoodZoneActivate() {
    if (noGoodZone) noGoodZone->show();
}

void DecorControl::PlacedError() {
    // Reads the car's position afresh, since this can be called before this frame's update() has
    // refreshed posPlayer.
    const double p = PosPlayer ? PosPlayer->position().z : posPlayer;
    road::place(object(), random(), road::laneWindow(addControl, 0.01), p);
}
