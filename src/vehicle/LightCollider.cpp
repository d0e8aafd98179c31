/*
 * Keeps one entry for each car collider that entered the zone and switches the car's front lights
 * by these entries. Entering switches them on at once; leaving goes through letGo, which looks for
 * a remaining entry of the same car in the scene's zones before it switches them off.
 */
#include "vehicle/LightCollider.h"

#include "platform/core/Physics.h"
#include "platform/core/Scene.h"
#include "vehicle/CarControl.h"

#include <algorithm>

CarControl* LightCollider::carOf(const eng::Collider& c) { return c.object().root()->getInChildren<CarControl>(); }

void LightCollider::onTriggerEnter(eng::Collider& other) {
    CarControl* car = carOf(other);
    if (!car) return;
    inside_.push_back({&other, &other.object(), &car->object()});
    car->frontLightsOn();
}

void LightCollider::onTriggerExit(eng::Collider& other) {
    CarControl* car = carOf(other);
    if (!car) return;
    const eng::ObjectRef carObject(&car->object());
    inside_.erase(std::remove_if(inside_.begin(), inside_.end(), [&](const Inside& i) { return i.collider == &other; }),
                  inside_.end());
    letGo(carObject);
}

void LightCollider::onDisable() {
    std::vector<eng::ObjectRef> cars;
    for (const Inside& i : inside_) cars.push_back(i.carObject);
    // Emptied first, so that this zone no longer counts as holding the cars when letGo asks.
    inside_.clear();
    for (const auto& c : cars) letGo(c);
}

bool LightCollider::holds(const CarControl& car) const {
    for (const Inside& i : inside_)
        if (i.colliderObject && i.carObject.get() == &car.object()) return true;
    return false;
}

void LightCollider::letGo(const eng::ObjectRef& carObject) {
    eng::Object* o = carObject.get();
    CarControl* car = o ? o->get<CarControl>() : nullptr;
    if (!car) return;
    for (const LightCollider* zone : scene().findComponents<LightCollider>())
        if (zone != this && zone->holds(*car)) return;
    // Asked apart from the loop, which skips this zone: another collider of the car may still be
    // in here.
    if (holds(*car)) return;
    car->frontLightsOff();
}
