#include "road/WaveControl.h"

#include "platform/Object.h"
#include "platform/Time.h"
#include "vehicle/CarControl.h"

void WaveControl::update() {
    if (!PosPlayer) return;
    eng::Object& me = object();
    const eng::Vec3 own = me.position();
    const double p = PosPlayer->position().z;
    posWaveNew = {own.x, own.y, p - kNear};
    startWavePos = {own.x, own.y, p - kFar};
    // A run started over puts the car back at the start, far behind a wave
    // that chased it down the road. Drifting back, the wave would sweep
    // through the car and crash the new run at once: it is put behind the
    // car instead. In a chase the wave is always behind the car, so this
    // happens only after a new game or a restart.
    if (own.z > p) {
        me.setPosition(startWavePos);
        return;
    }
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
