#include "road/WaveControl.h"

#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "vehicle/CarControl.h"

// A run started over puts the car back at the start: far behind a wave
// that chased it down the road, or just ahead of the tail of one that waited
// at the wreck (its front reaches 22 ahead of its position). Either way the
// wave would crash the new run at once: it is put behind the car instead.
// The car never runs backwards this fast, and in a chase the wave is always
// behind it, so this happens only after a new game or a restart. It is
// looked at before each physics step too: a new game started by a button
// puts the car back before the frame's physics, which would otherwise find
// the car inside the wave.
bool WaveControl::startOverIfCarPutBack() {
    const double p = PosPlayer->position().z;
    const bool jumpedBack = hasLastCarZ_ && p < lastCarZ_ - kJumpBack;
    lastCarZ_ = p;
    hasLastCarZ_ = true;
    eng::Object& me = object();
    const eng::Vec3 own = me.position();
    if (own.z <= p && !jumpedBack) return false;
    me.setPosition({own.x, own.y, p - kFar});
    return true;
}

void WaveControl::fixedUpdate() {
    if (PosPlayer) startOverIfCarPutBack();
}

void WaveControl::update() {
    if (!PosPlayer) return;
    if (startOverIfCarPutBack()) return;
    eng::Object& me = object();
    const eng::Vec3 own = me.position();
    const double p = PosPlayer->position().z;
    posWaveNew = {own.x, own.y, p - kNear};
    startWavePos = {own.x, own.y, p - kFar};
    const double t = kRate * time().deltaTime();
    if (!active) {
        me.setPosition(eng::lerp(own, startWavePos, t));
        return;
    }
    const int s = m_Car ? static_cast<int>(m_Car->speedInKmH) : 0;
    eng::Vec3 pos = own;
    if (s < kSlowKmH) pos = eng::lerp(pos, posWaveNew, t);
    if (s > kSlowKmH || p < kOpening) pos = eng::lerp(pos, startWavePos, t);
    me.setPosition(pos);
}

void WaveControl::remapRefs(const eng::RefRemap& r) {
    r(PosPlayer);
    r(m_Car);
}
