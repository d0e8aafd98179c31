#pragma once
// The car's single sound source: the engine loop, louder the faster the car
// goes, and the explosion at a crash.
#include "platform/core/Audio.h"
#include "platform/core/Component.h"

class CarControl;
class SoundListControl;

class CarAudio : public eng::Behaviour<CarAudio> {
public:
    eng::AudioSource* player = nullptr;  // the car's sound source
    eng::ClipPtr engineLow;
    eng::ClipPtr engineHigh;             // the loop that soundEngine() plays
    eng::ClipPtr explosion;
    CarControl* carControl = nullptr;
    SoundListControl* soundListControl = nullptr;

    void update() override;

    void soundEngine();
    void soundExplosion();
    void soundStop();

    void remapRefs(const eng::RefRemap& r) override;
};
