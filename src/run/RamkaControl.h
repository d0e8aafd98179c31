#pragma once
// One of the four trigger volumes at the road edges that tell the car where
// it is: "Ramka_RT", "Ramka_LT" (the edge frames) and "RamkaMinMagnet_RT",
// "RamkaMinMagnet_LT" (the snap zones), told apart by their object names.

#include "platform/core/Component.h"

class Car;

class RamkaControl : public eng::Behaviour<RamkaControl> {
public:
    Car* player = nullptr;  // the Car of "Player", looked up at start

    void start() override;
    void onTriggerStay(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;
    void remapRefs(const eng::RefRemap& r) override;

private:
    bool* flag();
};
