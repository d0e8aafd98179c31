#include "pickups/CoinControl.h"

#include "pickups/CoinX5Event.h"
#include "pickups/DisplayBonusControl.h"
#include "platform/core/Audio.h"
#include "platform/core/Object.h"
#include "platform/core/Physics.h"
#include "platform/core/Random.h"
#include "platform/core/Render.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "road/RoadPlacement.h"
#include "run/CoinDisplay.h"

void CoinControl::awake() {
    PosPlayer = road::findPlayer(scene());
    if (eng::Object* ec = scene().find("EventControl")) coinX5Event = ec->get<CoinX5Event>();
    if (eng::Object* db = scene().find("Display_Bonus")) displayBonusControl = db->get<DisplayBonusControl>();
    Body = BodyStatic;
    if (trail) trail->hide();
    if (PosPlayer) {
        posPlayer = PosPlayer->position().z;
        posPlayer_Mg = PosPlayer->position();
    }
}

void CoinControl::update() {
    if (PosPlayer) {
        posPlayer_Mg = PosPlayer->position();
        posPlayer = posPlayer_Mg.z;
        MoveCoin();
    }
    X5Active();
    X5ActiveTimer();
}

void CoinControl::MoveCoin() {
    road::recycle(object(), random(), road::laneWindow(addControl, 0.0), posPlayer, kBehind, kAhead);
}

void CoinControl::X5Active() {
    if (!coinX5Event || !coinX5Event->x5ActiveOn || !_x5ActiveOn || _waitRender) return;
    if (BodyStatic) BodyStatic->hide();
    if (BodyUp) BodyUp->show();
    _x5ActiveOn = false;
    x5CoinTimerOff = true;
    Body = BodyUp;
}

void CoinControl::X5ActiveTimer() {
    if (!displayBonusControl || displayBonusControl->x5CoinOn || !x5CoinTimerOff) return;
    if (coinX5Event) {
        coinX5Event->x5ActiveOn = false;
        if (coinX5Event->coinDisplay) coinX5Event->coinDisplay->x5Coin = 1;
    }
    _x5ActiveOn = true;
    if (BodyStatic) BodyStatic->show();
    if (BodyUp) BodyUp->hide();
    x5CoinTimerOff = false;
    Body = BodyStatic;
}

void CoinControl::PickItem() {
    ++timesPicked;
    if (audio) audio->play();
    if (trail) trail->hide();
    if (Body) Body->hide();
    if (pickItem) {
        pickItem->show();
        if (auto* fx = pickItem->get<eng::ParticleSystem>()) fx->play();
    }
    startRoutine(WaitRender());
}

// A clash reports every physics step while it lasts. A coin already on its
// way back is not sent again: one move per clash, not one per step of the
// half second it waits, which would keep it hopping about the road for good
// wherever clashes are common.
void CoinControl::PlacedError() {
    if (_waitRender) return;
    startRoutine(WaitRender());
}

eng::Routine CoinControl::WaitRender() {
    _waitRender = true;
    co_await eng::waitSeconds(0.5);
    road::place(object(), random(), road::laneWindow(addControl, 0.0), posPlayer);
    co_await eng::waitSeconds(1.0);
    _waitRender = false;
    if (Body) Body->show();
    if (pickItem) pickItem->hide();
    setFirstChildCollider(true);
}

void CoinControl::MagnetOn() {
    if (Body && Body->activeSelf() && trail) trail->show();
    setFirstChildCollider(false);
    eng::Object& me = object();
    me.setPosition(eng::lerp(me.position(), posPlayer_Mg, kPull * time().deltaTime()));
}

void CoinControl::NoGoodZoneActivate() {
    if (noGoodZone) noGoodZone->show();
}

// The first child is the coin's clear zone. A coin in flight to the car
// must not push aside the traffic it passes, so its zone is off until the
// coin is back on the road.
void CoinControl::setFirstChildCollider(bool on) {
    if (eng::Object* first = object().child(0))
        if (auto* sphere = first->get<eng::SphereCollider>()) sphere->setEnabled(on);
}

void CoinControl::remapRefs(const eng::RefRemap& r) {
    r(BodyStatic), r(BodyUp), r(Body), r(pickItem), r(trail), r(audio), r(noGoodZone);
    r(PosPlayer);

}
