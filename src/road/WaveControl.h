#pragma once
// The chasing wave: follows the player's car from behind along the road,
// closing in while the car is slow and dropping back while it is fast.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class CarControl;
namespace eng {
class Object;
}

class WaveControl : public eng::Behaviour<WaveControl> {
public:
    eng::Object* PosPlayer = nullptr;
    CarControl* m_Car = nullptr;
    eng::Vec3 posWaveNew{0.0};    // near target: 20 behind the car
    eng::Vec3 startWavePos{0.0};  // far target: 65 behind the car
    bool active = false;

    static constexpr double kNear = 20.0;
    static constexpr double kFar = 65.0;
    static constexpr int kSlowKmH = 50;    // below this the wave closes in
    static constexpr double kOpening = 60.0;  // over the first 60 of the road it holds back
    static constexpr double kRate = 0.5;  // fraction of the gap per second of frame

    void ActiveOn() { active = true; }
    void ActiveOff() { active = false; }
    void fixedUpdate() override;
    void update() override;

    void remapRefs(const eng::RefRemap& r) override;

private:
    bool startOverIfCarPutBack();
    static constexpr double kJumpBack = 5.0;  // units in one frame: the car put back, not driven
    double lastCarZ_ = 0.0;
    bool hasLastCarZ_ = false;
};
