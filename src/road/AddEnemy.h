#pragma once
// The traffic: six classes of cars for each of the ten maps, all built once.
// Shows the current map's set and places its cars ahead of the player's car,
// one per class per frame, and pins the three opening cars of every run.
#include "platform/core/Component.h"
#include "platform/core/KeptInt.h"
#include "platform/core/Math.h"

#include <array>
#include <vector>

class AddControl;
namespace eng {
class Object;
}

class AddEnemy : public eng::Behaviour<AddEnemy> {
public:
    static constexpr int kMaps = 10;
    static constexpr int kClasses = 6;
    using PoolArray = std::vector<eng::Object*>;

    // enemy[M-1][C-1] is the template enemyM_C of class C on map M.
    std::array<std::array<eng::Object*, kClasses>, kMaps> enemy{};
    // p_enemy[M-1][C-1] is the pool p_enemyM_C of its copies.
    std::array<std::array<PoolArray, kClasses>, kMaps> p_enemy{};
    // The current set p_enemy0_1 .. p_enemy0_6: the six pools of the shown map.
    std::array<PoolArray*, kClasses> p_enemy0{};

    // Counts of classes 1..6 in this order (class 5 takes Big_E6, class 6 Big_E5).
    int Small_E1 = 0;
    int Small_E2 = 0;
    int Middle_E3 = 0;
    int Middle_E4 = 0;
    int Big_E6 = 0;
    int Big_E5 = 0;
    int currentEnemy_Small_E1 = 0;
    int currentEnemy_Small_E2 = 0;
    int currentEnemy_Middle_E3 = 0;
    int currentEnemy_Middle_E4 = 0;
    int currentEnemy_Big_E6 = 0;
    int currentEnemy_Big_E5 = 0;

    // Pool_[M-1] is the group object Pool_M of map M's copies.
    std::array<eng::Object*, kMaps> Pool_{};
    int saveMap = 0;
    // Read every frame: kept until the store changes.
    eng::KeptInt storedMap{"SaveMap"}, resetCurrentEnemy{"ResetCurrentEnemy"};
    AddControl* addControl = nullptr;
    eng::Object* PosPlayer = nullptr;
    double posPlayer = 0.0;  // p of the current frame (double: runs reach z = 10^6)

    // Where the copies of class C (1..6) on map M (1..10) are parked.
    static eng::Vec3 enemyPoolPosition(int map, int cls);
    // Below this p the three opening cars are held on their spots.
    static constexpr double kOpeningUntil = 180.0;

    void start() override;
    void lateUpdate() override;

    void EnemyControl();
    void On_Pool_1() { On_Pool(1); }
    void On_Pool_2() { On_Pool(2); }
    void On_Pool_3() { On_Pool(3); }
    void On_Pool_4() { On_Pool(4); }
    void On_Pool_5() { On_Pool(5); }
    void On_Pool_6() { On_Pool(6); }
    void On_Pool_7() { On_Pool(7); }
    void On_Pool_8() { On_Pool(8); }
    void On_Pool_9() { On_Pool(9); }
    void On_Pool_10() { On_Pool(10); }
    void On_Pool(int map);
    void EnemyAddUpdatePack();
    void EnemyAddStartPack();
    void ResetCurrent();

    int count(int cls) const;     // class 1..6
    int& cursor(int cls);         // class 1..6

private:
    bool validMap_ = false;
};
