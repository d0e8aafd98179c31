#pragma once
// The decor of maps 1 and 4: one set per map in six classes, the current
// map's set shown and placed ahead of the player's car.
#include "platform/core/Component.h"
#include "platform/core/KeptInt.h"
#include "platform/core/Math.h"

#include <array>
#include <vector>

class AddControl;
namespace eng {
class Object;
}

class AddDecor : public eng::Behaviour<AddDecor> {
public:
    static constexpr int kClasses = 6;
    using PoolArray = std::vector<eng::Object*>;

    // decor1_[C-1] is the template decor1_C of map 1, decor4_[C-1] decor4_C of map 4.
    std::array<eng::Object*, kClasses> decor1_{};
    std::array<eng::Object*, kClasses> decor4_{};
    // p_decor1_[C-1] is the pool p_decor1_C, and so on; p_decor0_ is the shown set.
    std::array<PoolArray, kClasses> p_decor1_{};
    std::array<PoolArray, kClasses> p_decor4_{};
    std::array<PoolArray*, kClasses> p_decor0_{};
    // Counts of decor classes 1..6, the same for both maps.
    int decor1 = 0;
    int decor2 = 0;
    int decor3 = 0;
    int decor4 = 0;
    int decor5 = 0;
    int decor6 = 0;
    int currentDecor1 = 0;
    int currentDecor2 = 0;
    int currentDecor3 = 0;
    int currentDecor4 = 0;
    int currentDecor5 = 0;
    int currentDecor6 = 0;
    eng::Object* Pool_1 = nullptr;
    eng::Object* Pool_4 = nullptr;
    int saveMap = 0;
    eng::KeptInt storedMap{"SaveMap"};  // read every frame: kept until the store changes
    AddControl* addControl = nullptr;
    eng::Object* PosPlayer = nullptr;
    double posPlayer = 0.0;  // p of the current frame (double: runs reach z = 10^6)

    // Parking of class C (1..6) of map 1 or 4.
    static eng::Vec3 decorPoolPosition(int map, int cls);

    void start() override;
    void update() override;

    void DecorControl();
    void On_Pool_1();
    void On_Pool_4();
    void Off_Pool();
    void DecorAddUpdatePack();

    int count(int cls) const;  // class 1..6
    int& cursor(int cls);      // class 1..6

private:
    void showSet(int map);
    int shownSet_ = 0;  // 1 or 4 while a set is shown, 0 while none is
    bool missingLogged_ = false;  // said once, not every frame
};
