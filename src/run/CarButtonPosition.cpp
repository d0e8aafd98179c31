/*
 * Moves the button holder each frame to its fixed x and the player's z minus 38, waiting until a
 * player is found.
 */
#include "run/CarButtonPosition.h"

#include "platform/core/Object.h"
#include "road/RoadPlacement.h"

void CarButtonPosition::update() {
    if (!player_) player_ = road::findPlayer(scene());
    if (!player_) return;
    const double z = player_->position().z;
    buttonPositionZ = static_cast<float>(z);
    const eng::Vec3 here = object().position();
    object().setPosition(eng::Vec3(buttonPositionX, here.y, z - kBehindCar));
}
