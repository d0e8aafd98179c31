#pragma once
// Skeleton: the road area completes this class.
#include "platform/Component.h"

class CarControl;

class WaveControl : public eng::Behaviour<WaveControl> {
public:
    eng::Object* PosPlayer = nullptr;
    CarControl* m_Car = nullptr;
    bool active = false;
    void ActiveOn() { active = true; }
    void ActiveOff() { active = false; }
    void remapRefs(const eng::RefRemap& r) override {
        r(PosPlayer);
        r(m_Car);
    }
};
