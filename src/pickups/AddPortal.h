#pragma once
// Builds the pool of portals and places them far ahead of the player's car,
// one per frame.
// It starts switched off (disabled) in the scene; GenerateControl switches it
// on once portals are unlocked, and only then is its pool built.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <vector>

class AddControl;
namespace eng {
class Object;
}

class AddPortal : public eng::Behaviour<AddPortal> {
public:
    eng::Object* portal = nullptr;
    int Portal = 0;
    std::vector<eng::Object*> p_portal;
    int currentPortal = 0;
    eng::Vec3 portal_PoolPosition{-100.0, 2.0, 130.0};
    AddControl* addControl = nullptr;
    eng::Object* PosPlayer = nullptr;
    double posPlayer = 0.0;

    void start() override;
    void update() override;
    void PortalAddUpdatePack();
};
