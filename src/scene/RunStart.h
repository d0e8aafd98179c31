#pragma once
// Starts the run at the first frame, in the order a run starts: the car is
// released, the chasing wave switched on, run music and engine sound
// started and the race flag set. It stands in for the start screen's start
// action until the start screen exists; the release must wait for the first
// frame because the car's own start step freezes it.
//
// When the scene begins it also wires the player's car to what the builders
// after the car's made (music, coin display, record marker, wave), where
// those builders left the car's references empty.

#include "platform/core/Component.h"

class Car;
class CarAudio;
class EventManager;
class SoundListControl;
class WaveControl;

namespace scene {

class RunStart : public eng::Behaviour<RunStart> {
public:
    Car* car = nullptr;
    EventManager* eventManager = nullptr;
    WaveControl* wave = nullptr;
    SoundListControl* soundListControl = nullptr;
    CarAudio* carAudio = nullptr;
    bool started = false;

    void awake() override;
    void update() override;
    void remapRefs(const eng::RefRemap& r) override;
};

}  // namespace scene
