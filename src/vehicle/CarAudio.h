#pragma once
// Skeleton: the sound area completes this class.
#include "platform/Component.h"

class CarAudio : public eng::Behaviour<CarAudio> {
public:
    void soundEngine();
    void soundExplosion();
    void soundStop();
};
