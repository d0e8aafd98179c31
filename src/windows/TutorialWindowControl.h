#pragma once
// The start screen the lobby's run button opens before a run. Its start
// button (SkipWindow) sets the run going: the car released, the chasing wave
// on, run music and engine sound started, the race flag set, in that order;
// then the screen hides itself.

#include "platform/core/Component.h"

class Car;
class CarAudio;
class EventManager;
class SoundListControl;
class WaveControl;

class TutorialWindowControl : public eng::Behaviour<TutorialWindowControl> {
public:
    Car* car = nullptr;
    WaveControl* waveControl = nullptr;
    SoundListControl* soundListControl = nullptr;
    CarAudio* carAudio = nullptr;
    EventManager* eventManager = nullptr;

    void SkipWindow();
    void remapRefs(const eng::RefRemap& r) override;
};
