#pragma once
// Skeleton: the sound area completes this class.
#include "platform/Component.h"

class SoundListControl : public eng::Behaviour<SoundListControl> {
public:
    void soundMenu();
    void soundAmbient();
    void soundStop();
};
