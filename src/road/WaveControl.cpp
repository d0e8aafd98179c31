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
