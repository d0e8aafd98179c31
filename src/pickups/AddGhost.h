#pragma once
// Builds the pool of ghost pickups and places them far ahead of the player's car,
// one per frame.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <vector>

class AddControl;
namespace eng {
class Object;
}

class AddGhost : public eng::Behaviour<AddGhost> {
public:
    eng::Object* ghost = nullptr;
    int Ghost = 0;
    std::vector<eng::Object*> p_ghost;
    int currentghost = 0;
    eng::Vec3 ghost_PoolPosition{-100.0, 0.0, 130.0};
    AddControl* addControl = nullptr;
    eng::Object* PosPlayer = nullptr;
    double posPlayer = 0.0;

    void start() override;
    void update() override;
    void ghostAddUpdatePack();
};
