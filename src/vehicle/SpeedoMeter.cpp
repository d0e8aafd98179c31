#include "vehicle/SpeedoMeter.h"

#include "platform/Object.h"
#include "platform/Ui.h"
#include "vehicle/CarControl.h"

void SpeedoMeter::onEnable() { nitroSlider = object().getInChildren<eng::Slider>(); }

void SpeedoMeter::remapRefs(const eng::RefRemap& r) {
    r(m_Car);
    r(nitroSlider);
}
