#pragma once
// A decor piece on or beside the road of maps 1 and 4; recycled like traffic.
#include "platform/core/Component.h"

class AddControl;
namespace eng {
class Object;
}

class DecorControl : public eng::Behaviour<DecorControl> {
public:
    AddControl* addControl = nullptr;
    eng::Object* PosPlayer = nullptr;
    double posPlayer = 0.0;  // p of the current frame (double: runs reach z = 10^6)
    eng::Object* noGoodZone = nullptr;

    static constexpr double kBehind = 50.0;  // B
    static constexpr double kAhead = 500.0;  // F

    void awake() override;
    void update() override;

    void MoveDecor();
    void NoGoodZoneActivate();
    void PlacedError();

    void remapRefs(const eng::RefRemap& r) override {
        r(PosPlayer);
        r(noGoodZone);
    }
};
