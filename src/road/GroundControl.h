#pragma once
// One ground tile: the road surface with the scenery of all ten maps as
// children, of which it shows the current map's. It leapfrogs the other tile
// when the car has left it far enough behind.
#include "platform/core/Component.h"

#include <array>

namespace eng {
class Object;
}

class GroundControl : public eng::Behaviour<GroundControl> {
public:
    eng::Object* Map_1 = nullptr;
    eng::Object* Map_2 = nullptr;
    eng::Object* Map_3 = nullptr;
    eng::Object* Map_4 = nullptr;
    eng::Object* Map_5 = nullptr;
    eng::Object* Map_6 = nullptr;
    eng::Object* Map_7 = nullptr;
    eng::Object* Map_8 = nullptr;
    eng::Object* Map_9 = nullptr;
    eng::Object* Map_10 = nullptr;
    int saveMap = 0;
    eng::Object* PosPlayer = nullptr;
    double posPlayer = 0.0;  // p of the current frame (double: runs reach z = 10^6)

    // A tile jumps this far once it is this far behind the car: two tiles
    // 149.5 apart leapfrog by twice the spacing.
    static constexpr double kBehind = 180.0;
    static constexpr double kJump = 299.0;

    void awake() override;
    void update() override;

    void RestartGame();
    void GroundUpdate();
    void MoveGround();
    void On_Map_1() { On_Map(1); }
    void On_Map_2() { On_Map(2); }
    void On_Map_3() { On_Map(3); }
    void On_Map_4() { On_Map(4); }
    void On_Map_5() { On_Map(5); }
    void On_Map_6() { On_Map(6); }
    void On_Map_7() { On_Map(7); }
    void On_Map_8() { On_Map(8); }
    void On_Map_9() { On_Map(9); }
    void On_Map_10() { On_Map(10); }
    // Shows map n's scenery (1..10), hides the other nine and stores n.
    void On_Map(int n);

    std::array<eng::Object*, 10> maps() const {
        return {Map_1, Map_2, Map_3, Map_4, Map_5, Map_6, Map_7, Map_8, Map_9, Map_10};
    }

    void remapRefs(const eng::RefRemap& r) override {
        r(Map_1), r(Map_2), r(Map_3), r(Map_4), r(Map_5), r(Map_6), r(Map_7), r(Map_8), r(Map_9), r(Map_10);
        r(PosPlayer);
    }
};
