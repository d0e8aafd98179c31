#include "run/CarButtonPosition.h"

#include "platform/Scene.h"

void CarButtonPosition::update() {
    const eng::Object* player = scene().find("Player");
    if (!player) return;
    const double z = player->position().z;
    buttonPositionZ = static_cast<float>(z);
    const eng::Vec3 here = object().position();
    object().setPosition(eng::Vec3(buttonPositionX, here.y, z - kBehindCar));
}
