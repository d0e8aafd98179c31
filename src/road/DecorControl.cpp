#include "road/DecorControl.h"

#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "road/AddControl.h"
#include "road/RoadPlacement.h"

namespace {
road::Window replacement(const AddControl* a) {
    const AddControl& s = road::settings(a);
    return {-16.0, 16.0, 0.01, s.Min_DistRandom, s.Max_DistRandom};
}
}  // namespace

void DecorControl::awake() {
    PosPlayer = road::findPlayer(scene());
    noGoodZone = object().findChild("NoGoodZone");
}

void DecorControl::update() {
    if (!PosPlayer) return;
    posPlayer = PosPlayer->position().z;
    MoveDecor();
}

void DecorControl::MoveDecor() {
    road::recycle(object(), random(), replacement(addControl), PosPlayer->position().z, kBehind, kAhead);
}

void DecorControl::NoGoodZoneActivate() {
    if (noGoodZone) noGoodZone->show();
}

void DecorControl::PlacedError() {
    const double p = PosPlayer ? PosPlayer->position().z : posPlayer;
    road::place(object(), random(), replacement(addControl), p);
}
