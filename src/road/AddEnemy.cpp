/*
 * Keeps a pool of cars for each map and class, shows the pools of the stored map and deals their
 * cars out ahead of the player, one per class per frame. The cursors are shared by all maps, and
 * changing the map does not rewind them; only a stored ResetCurrentEnemy of 1 does. The work runs
 * in lateUpdate, in the order show, place, pin the opening cars, rewind.
 */
#include "road/AddEnemy.h"

#include "platform/core/KeyValueStore.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "road/EnemyControl.h"
#include "road/RoadPlacement.h"

eng::Vec3 AddEnemy::enemyPoolPosition(int map, int cls) {
    // Maps park in pairs, 100 apart in x, with odd maps at z 200 and even ones at 180. Class 3 of
    // map 8: pair 4, x = -(400 + 30) = -430, z = 180. Classes span 75 at most, so pairs do not
    // overlap.
    const int pair = (map + 1) / 2;  // ceil(map / 2)
    const double x = -(100.0 * pair + 15.0 * (cls - 1));
    const double z = map % 2 == 1 ? 200.0 : 180.0;
    return {x, 0.0, z};
}

// Must list the classes in the same order as cursor(), since each cursor is compared with the
// count of its class.
int AddEnemy::count(int cls) const {
    switch (cls) {
        case 1: return Small_E1;
        case 2: return Small_E2;
        case 3: return Middle_E3;
        case 4: return Middle_E4;
        case 5: return Big_E6;
        default: return Big_E5;
    }
}

int& AddEnemy::cursor(int cls) {
    switch (cls) {
        case 1: return currentEnemy_Small_E1;
        case 2: return currentEnemy_Small_E2;
        case 3: return currentEnemy_Middle_E3;
        case 4: return currentEnemy_Middle_E4;
        case 5: return currentEnemy_Big_E6;
        default: return currentEnemy_Big_E5;
    }
}

void AddEnemy::start() {
    PosPlayer = road::findPlayer(scene());
    for (int c = 1; c <= kClasses; ++c) {
        const int n = count(c) > 0 ? count(c) : 0;
        for (int m = 1; m <= kMaps; ++m) p_enemy[m - 1][c - 1].assign(static_cast<std::size_t>(n), nullptr);
        for (int i = 0; i < n; ++i) {
            for (int m = 1; m <= kMaps; ++m) {
                const eng::Object* tmpl = enemy[m - 1][c - 1];
                if (!tmpl) continue;
                p_enemy[m - 1][c - 1][static_cast<std::size_t>(i)] =
                    &scene().instantiate(*tmpl, enemyPoolPosition(m, c), eng::Quat(1.0, 0.0, 0.0, 0.0), Pool_[m - 1]);
            }
        }
    }
}

// The whole step runs after every object's frame work: the opening cars are
// pinned after their own recycling has had its say, so they stand on their
// spots when the frame is drawn and when the next physics step runs.
void AddEnemy::lateUpdate() {
    if (!PosPlayer) return;
    posPlayer = PosPlayer->position().z;
    // Set again only by On_Pool. While it stays false ResetCurrent is skipped, so a pending reset
    // waits in the store for a valid map.
    validMap_ = false;
    EnemyControl();
    if (!validMap_) return;  // a stored map outside 1..10 changes nothing this frame
    ResetCurrent();
}

void AddEnemy::EnemyControl() {
    if (storedMap.exists(store())) {
        saveMap = storedMap.get(store());
        if (saveMap >= 1 && saveMap <= kMaps) On_Pool(saveMap);
        return;
    }
    // With no map stored the traffic falls back to map 1; saveMap keeps its earlier value.
    On_Pool_1();
}

void AddEnemy::On_Pool(int map) {
    validMap_ = true;
    for (int m = 1; m <= kMaps; ++m)
        if (m != map && Pool_[m - 1]) Pool_[m - 1]->hide();
    if (Pool_[map - 1]) Pool_[map - 1]->show();
    for (int c = 0; c < kClasses; ++c) p_enemy0[c] = &p_enemy[map - 1][c];
    EnemyAddUpdatePack();
}

void AddEnemy::EnemyAddUpdatePack() {
    const road::Window w = road::laneWindow(addControl, 0.2);
    const double p = PosPlayer->position().z;
    for (int c = 1; c <= kClasses; ++c) {
        int& cur = cursor(c);
        if (cur >= count(c)) continue;
        if (eng::Object* car = road::placeNext(*p_enemy0[c - 1], cur, random(), w, p))
            if (auto* ec = car->get<::EnemyControl>()) ec->NoGoodZoneActivate();
    }
    // Has to follow the loop, which may just have put the first car of a class on a random spot.
    EnemyAddStartPack();
}

void AddEnemy::EnemyAddStartPack() {
    // Pinning repeats each frame because the cars also recycle themselves: the one at z 65 moves
    // off once p passes 110 and is put back here. From 180 on they are ordinary traffic.
    if (PosPlayer->position().z >= kOpeningUntil) return;
    static const eng::Vec3 spots[3] = {{11.0, 0.2, 65.0}, {-11.0, 0.2, 78.0}, {0.0, 0.2, 105.0}};
    for (int c = 0; c < 3; ++c) {
        PoolArray& pool = *p_enemy0[c];
        if (!pool.empty() && pool[0]) pool[0]->setPosition(spots[c]);
    }
}

void AddEnemy::ResetCurrent() {
    // Placing has already run this frame, so the rewound cursors take effect on the next one.
    // Writing 0 makes one request count once.
    if (resetCurrentEnemy.exists(store()) && resetCurrentEnemy.get(store()) == 1) {
        for (int c = 1; c <= kClasses; ++c) cursor(c) = 0;
        store().setInt("ResetCurrentEnemy", 0);
    }
}
