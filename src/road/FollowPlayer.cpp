/*
 * Sets its object to the player's position plus the offset on waking, in each physics step and in
 * each frame.
 */
#include "road/FollowPlayer.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "road/RoadPlacement.h"

void FollowPlayer::awake() {
    if (!PosPlayer) PosPlayer = road::findPlayer(scene());
    Follow();
}

void FollowPlayer::Follow() {
    if (PosPlayer) object().setPosition(PosPlayer->position() + offset);
}
