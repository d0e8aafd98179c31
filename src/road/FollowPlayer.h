#pragma once
// Keeps a trigger volume on the player's car: the pick-up volume
// "EventControl" and the magnet's reach "MagnetZone". The volume keeps the
// road's axes rather than turning with the car, so its reach across the
// road does not change while the car steers.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {
class Object;
}

class FollowPlayer : public eng::Behaviour<FollowPlayer> {
public:
    eng::Object* PosPlayer = nullptr;
    eng::Vec3 offset{0.0};  // from the car's position, in world axes

    void awake() override;
    void fixedUpdate() override { Follow(); }
    void update() override { Follow(); }
    void Follow();

    void remapRefs(const eng::RefRemap& r) override { r(PosPlayer); }
};
