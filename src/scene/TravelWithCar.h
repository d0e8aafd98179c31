#pragma once
// Keeps scene furniture with the car along the road: the world's floor (in
// big steps, so the physics world rarely has to move it) and the road-edge
// volumes (every frame). Only z changes; x and y stay as built.

#include "platform/core/Component.h"

namespace scene {

class TravelWithCar : public eng::Behaviour<TravelWithCar> {
public:
    eng::Object* car = nullptr;  // "Player" when left empty
    // 0: the object's z is the car's z every frame. Otherwise the object
    // jumps to the car's z once the car is more than `step` from it.
    double step = 0.0;

    void start() override;
    void update() override;
    void remapRefs(const eng::RefRemap& r) override;
};

}  // namespace scene
