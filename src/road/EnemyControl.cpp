#include "road/EnemyControl.h"

#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "road/AddControl.h"
#include "road/RoadPlacement.h"

namespace {
road::Window replacement(const AddControl* a) {
    const AddControl& s = road::settings(a);
    return {-16.0, 16.0, 0.2, s.Min_DistRandom, s.Max_DistRandom};
}
}  // namespace

void EnemyControl::awake() {
    PosPlayer = road::findPlayer(scene());
    noGoodZone = object().findChild("NoGoodZone");
}

void EnemyControl::update() {
    if (!PosPlayer) return;
    posPlayer = PosPlayer->position().z;
    MoveEnemy();
}

void EnemyControl::MoveEnemy() {
    road::recycle(object(), random(), replacement(addControl), PosPlayer->position().z, kBehind, kAhead);
}

void EnemyControl::NoGoodZoneActivate() {
    if (noGoodZone) noGoodZone->show();
}

void EnemyControl::PlacedError() {
    const double p = PosPlayer ? PosPlayer->position().z : posPlayer;
    road::place(object(), random(), replacement(addControl), p);
}
