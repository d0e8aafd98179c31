/*
 * Looks the slider up at each enable, so a changed child is picked up then.
 */
#include "vehicle/SpeedoMeter.h"

#include "platform/core/Object.h"
#include "platform/core/Ui.h"
#include "vehicle/CarControl.h"

void SpeedoMeter::onEnable() { nitroSlider = object().getInChildren<eng::Slider>(); }

void SpeedoMeter::remapRefs(const eng::RefRemap& r) {
    r(m_Car);
    r(nitroSlider);
}
