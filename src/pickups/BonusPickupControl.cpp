/*
 * Holds the recycle and return cycle for pickups whose derived class supplies extraDistance().
 * Picking one up and a clash both end in WaitRender, which waits, moves the object and restores
 * its body.
 */
#include "pickups/BonusPickupControl.h"

#include "platform/core/Audio.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Render.h"
#include "platform/core/Scene.h"
#include "road/AddControl.h"

void BonusPickupControl::awake() {
    PosPlayer = road::findPlayer(scene());
    readPlayer();
}

void BonusPickupControl::readPlayer() {
    if (PosPlayer) posPlayer = PosPlayer->position().z;
}

double BonusPickupControl::farLimit() const { return road::settings(addControl).Max_DistRandom + extraDistance(); }

road::Window BonusPickupControl::replacement() const {
    // With Max_DistRandom 100 and an extra distance of 300, the window runs from 150 to 400 ahead,
    // and 400 is also farLimit().
    const AddControl& s = road::settings(addControl);
    return {-16.0, 16.0, 0.0, 1.5 * s.Max_DistRandom, s.Max_DistRandom + extraDistance()};
}

bool BonusPickupControl::recycleStep() {
    return road::recycle(object(), random(), replacement(), posPlayer, kBehind, farLimit());
}

void BonusPickupControl::NoGoodZoneActivate() {
    if (noGoodZone) noGoodZone->show();
}

void BonusPickupControl::PlacedError() {
    // A pick-up sets this flag too, so a clash during its wait starts no second move.
    if (returning_) return;
    startRoutine(WaitRender());
}

void BonusPickupControl::PickItem() {
    ++timesPicked;
    if (audio) audio->play();
    if (Body) Body->hide();
    if (pickItem) {
        pickItem->show();
        if (auto* fx = pickItem->get<eng::ParticleSystem>()) fx->play();
    }
    startRoutine(WaitRender());
}

eng::Routine BonusPickupControl::WaitRender() {
    returning_ = true;
    co_await eng::waitSeconds(1.0);
    // Placed before the body is shown, so it does not reappear at the old spot.
    road::place(object(), random(), replacement(), posPlayer);
    if (Body) Body->show();
    if (pickItem) pickItem->hide();
    returning_ = false;
}

void BonusPickupControl::remapRefs(const eng::RefRemap& r) {
    r(PosPlayer);
    r(noGoodZone);
    r(Body);
    r(pickItem);
    r(audio);
}
