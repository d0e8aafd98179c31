#pragma once
// The speedometer's holder: the player-car set-up gives it the car's
// controller, and it takes its nitro slider when it becomes active. It draws
// nothing of its own.

#include "platform/core/Component.h"

namespace eng {
class Slider;
}
class CarControl;

class SpeedoMeter : public eng::Behaviour<SpeedoMeter> {
public:
    CarControl* m_Car = nullptr;
    eng::Slider* nitroSlider = nullptr;  // the first slider among its children

    void onEnable() override;
    void remapRefs(const eng::RefRemap& r) override;
};
