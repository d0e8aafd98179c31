#pragma once
// A trigger zone in which cars drive with their front lights on: a car whose
// controller sits on the root of the entering collider, or on one of that
// root's children, is told frontLightsOn(); when it leaves, frontLightsOff().
// Anything else (traffic, pickups) passes through unnoticed.
//
// A car is told to switch off only when none of its colliders is left in any
// light zone: zones that touch or overlap (one per ground tile, say) and a
// car that changes its body while inside (the garage swaps the model, and so
// the collider) would otherwise put the lights out while the car is still
// in the dark. A zone that goes away (hidden with its map) lets go of the
// cars inside it in the same way.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <vector>

namespace eng {
class Collider;
}
class CarControl;

class LightCollider : public eng::Behaviour<LightCollider> {
public:
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;
    void onDisable() override;

    // The controller of the car a collider belongs to, if it is a car's.
    static CarControl* carOf(const eng::Collider& c);
    // Some collider of this car is inside this zone.
    bool holds(const CarControl& car) const;

    void remapRefs(const eng::RefRemap&) override { inside_.clear(); }

private:
    struct Inside {
        const eng::Collider* collider;
        eng::ObjectRef colliderObject;  // notices a collider destroyed without leaving
        eng::ObjectRef carObject;       // the object that carries the controller
    };
    void letGo(const eng::ObjectRef& carObject);
    std::vector<Inside> inside_;
};
