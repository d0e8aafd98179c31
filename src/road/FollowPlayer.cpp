#include "road/FollowPlayer.h"

#include "platform/Object.h"
#include "platform/Scene.h"
#include "road/RoadPlacement.h"

void FollowPlayer::awake() {
    if (!PosPlayer) PosPlayer = road::findPlayer(scene());
    Follow();
}

void FollowPlayer::Follow() {
    if (PosPlayer) object().setPosition(PosPlayer->position() + offset);
}
