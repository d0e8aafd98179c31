#pragma once
// Builds the two ground tiles, "Ground_0" and "Ground_1", from one template.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <vector>

namespace eng {
class Object;
}

class AddGround : public eng::Behaviour<AddGround> {
public:
    eng::Object* ground_1 = nullptr;  // the tile template
    eng::Object* ground_0 = nullptr;  // the template actually copied: ground_1
    int groundCount = 2;
    std::vector<eng::Object*> p_ground_0;
    eng::Vec3 ground_0_PoolPosition{0.0, 0.0, 0.0};
    eng::Vec3 ground_1_PoolPosition{0.0, 0.0, 149.5};

    void awake() override { ground_0 = ground_1; }
    void start() override;
};
