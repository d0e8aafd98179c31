#pragma once
// Seam for the speedometer display, which a later issue builds. The
// player-car set-up already binds a speedometer found in the scene to the
// car's controller and enables it; until one exists nothing is bound.

#include "platform/Component.h"

namespace eng {
class Slider;
}
class CarControl;

class SpeedoMeter : public eng::Behaviour<SpeedoMeter> {
public:
    CarControl* m_Car = nullptr;
    eng::Slider* nitroSlider = nullptr;
    void remapRefs(const eng::RefRemap& r) override;
};
