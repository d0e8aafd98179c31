/*
 * Looks up the car in start if none was set, then copies its z onto the owning object in update,
 * idling without one.
 */
#include "scene/TravelWithCar.h"

#include "platform/core/Scene.h"

#include <cmath>

namespace scene {

void TravelWithCar::start() {
    if (!car) car = scene().find("Player");
}

void TravelWithCar::update() {
    if (!car) return;
    const double z = car->position().z;
    eng::Vec3 p = object().position();
    if (step > 0.0 && std::fabs(z - p.z) <= step) return;
    p.z = z;
    object().setPosition(p);
}

void TravelWithCar::remapRefs(const eng::RefRemap& r) { r(car); }

}  // namespace scene
