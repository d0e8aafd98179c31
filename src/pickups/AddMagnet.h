#pragma once
// Builds the pool of magnets and places them far ahead of the player's car,
// one per frame.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <vector>

class AddControl;
namespace eng {
class Object;
}

class AddMagnet : public eng::Behaviour<AddMagnet> {
public:
    eng::Object* magnet = nullptr;
    int Magnet = 0;
    std::vector<eng::Object*> p_magnet;
    int currentMagnet = 0;
    eng::Vec3 magnet_PoolPosition{-100.0, 0.0, 130.0};
    AddControl* addControl = nullptr;
    eng::Object* PosPlayer = nullptr;
    double posPlayer = 0.0;

    void start() override;
    void update() override;
    void MagnetAddUpdatePack();
};
