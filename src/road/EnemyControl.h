#pragma once
// A traffic car: stands where it was placed and moves itself ahead again
// once the player's car has left it behind (or it lies too far ahead).
#include "platform/core/Component.h"

class AddControl;
namespace eng {
class Object;
}

class EnemyControl : public eng::Behaviour<EnemyControl> {
public:
    AddControl* addControl = nullptr;
    eng::Object* PosPlayer = nullptr;
    double posPlayer = 0.0;  // p of the current frame (double: runs reach z = 10^6)
    eng::Object* noGoodZone = nullptr;

    static constexpr double kBehind = 45.0;  // B
    static constexpr double kAhead = 500.0;  // F

    void awake() override;
    void update() override;

    void MoveEnemy();
    void NoGoodZoneActivate();
    void PlacedError();

    void remapRefs(const eng::RefRemap& r) override {
        r(PosPlayer);
        r(noGoodZone);
    }
};
