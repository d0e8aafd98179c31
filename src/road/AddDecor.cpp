/*
 * Builds both sets of decor pieces up front, then every frame picks a set from the stored map
 * number and deals its pieces out ahead of the player's car, at most one per class per frame. The
 * two sets share one cursor per class, so the cursors are rewound whenever a different set comes
 * on. Once a piece has been dealt out, its own component keeps moving it forward. start() must
 * have filled the pools before update() runs.
 */
#include "road/AddDecor.h"

#include "platform/core/KeyValueStore.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "road/AddControl.h"
#include "road/DecorControl.h"
#include "road/RoadPlacement.h"

eng::Vec3 AddDecor::decorPoolPosition(int map, int cls) {
    // Classes stand 15 apart, and all copies of a class share one spot. Class 3 of map 4 gets x =
    // -(200 + 30) = -230. Map 1 ends at -175, so the two rows never meet.
    const double base = map == 4 ? 200.0 : 100.0;
    return {-(base + 15.0 * (cls - 1)), 0.0, 230.0};
}

int AddDecor::count(int cls) const {
    switch (cls) {
        case 1: return decor1;
        case 2: return decor2;
        case 3: return decor3;
        case 4: return decor4;
        case 5: return decor5;
        default: return decor6;
    }
}

int& AddDecor::cursor(int cls) {
    switch (cls) {
        case 1: return currentDecor1;
        case 2: return currentDecor2;
        case 3: return currentDecor3;
        case 4: return currentDecor4;
        case 5: return currentDecor5;
        default: return currentDecor6;
    }
}

void AddDecor::start() {
    PosPlayer = road::findPlayer(scene());
    for (int c = 1; c <= kClasses; ++c) {
        // A negative count is taken as zero. Slots begin as null and stay so when a class has no
        // template; placeNext steps over them.
        const int n = count(c) > 0 ? count(c) : 0;
        p_decor1_[c - 1].assign(static_cast<std::size_t>(n), nullptr);
        p_decor4_[c - 1].assign(static_cast<std::size_t>(n), nullptr);
        for (int i = 0; i < n; ++i) {
            const eng::Quat none(1.0, 0.0, 0.0, 0.0);
            if (decor1_[c - 1])
                p_decor1_[c - 1][static_cast<std::size_t>(i)] =
                    &scene().instantiate(*decor1_[c - 1], decorPoolPosition(1, c), none, Pool_1);
            if (decor4_[c - 1])
                p_decor4_[c - 1][static_cast<std::size_t>(i)] =
                    &scene().instantiate(*decor4_[c - 1], decorPoolPosition(4, c), none, Pool_4);
        }
    }
}

void AddDecor::update() {
    if (!PosPlayer) return;
    posPlayer = PosPlayer->position().z;
    DecorControl();
}

void AddDecor::DecorControl() {
    if (!storedMap.exists(store())) {
        Off_Pool();
        if (!missingLogged_) log("AD: no SaveMap stored, decor hidden");
        missingLogged_ = true;
        return;
    }
    missingLogged_ = false;
    saveMap = storedMap.get(store());
    switch (saveMap) {
        case 1: On_Pool_1(); break;
        case 4: On_Pool_4(); break;
        // Maps 8 to 10 have no decor either: hiding it there keeps map 1's
        // or 4's pieces from lingering on a road they do not belong to.
        case 2: case 3: case 5: case 6: case 7: case 8: case 9: case 10: Off_Pool(); break;
        // Another number leaves the shown set as it is, but no further pieces are dealt out.
        default: break;
    }
}

void AddDecor::On_Pool_1() { showSet(1); }
void AddDecor::On_Pool_4() { showSet(4); }

void AddDecor::showSet(int map) {
    eng::Object* shown = map == 1 ? Pool_1 : Pool_4;
    eng::Object* other = map == 1 ? Pool_4 : Pool_1;
    if (shown) shown->show();
    if (other) other->hide();
    auto& set = map == 1 ? p_decor1_ : p_decor4_;
    // DecorAddUpdatePack reads the pools through these pointers, so they must be set before it is
    // called.
    for (int c = 0; c < kClasses; ++c) p_decor0_[c] = &set[c];
    // Each time a set comes onto the road it is laid out afresh, like the
    // traffic after a map change, instead of trickling in from its parking
    // spot with its clear zones still hidden.
    if (shownSet_ != map)
        for (int c = 1; c <= kClasses; ++c) cursor(c) = 0;
    shownSet_ = map;
    DecorAddUpdatePack();
}

void AddDecor::Off_Pool() {
    if (Pool_1) Pool_1->hide();
    if (Pool_4) Pool_4->hide();
    // Forgetting the set makes a return to the same map count as a change: going 1, 2, 1 rewinds
    // the cursors and lays map 1 out again.
    shownSet_ = 0;
}

void AddDecor::DecorAddUpdatePack() {
    const AddControl& s = road::settings(addControl);
    // Used for the first placing only, and reaches 28 to each side; later moves by the piece
    // itself use the lane window, 16 to each side.
    const road::Window first{-28.0, 28.0, 0.01, s.Min_DistRandom, s.Max_DistRandom};
    const double p = PosPlayer->position().z;
    for (int c = 1; c <= kClasses; ++c) {
        int& cur = cursor(c);
        // A class with 3 copies is done after three frames and then rests until its cursor is
        // rewound.
        if (cur >= count(c)) continue;
        if (eng::Object* piece = road::placeNext(*p_decor0_[c - 1], cur, random(), first, p))
            if (auto* dc = piece->get<::DecorControl>()) dc->NoGoodZoneActivate();
    }
}
