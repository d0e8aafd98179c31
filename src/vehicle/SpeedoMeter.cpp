#include "vehicle/SpeedoMeter.h"
#include "platform/Ui.h"
#include "vehicle/CarControl.h"

void SpeedoMeter::remapRefs(const eng::RefRemap& r) {
    r(m_Car);
    r(nitroSlider);
}
