/*
 * Finds the controller on its own object when it starts.
 */
#include "vehicle/EPSSystem.h"

#include "platform/core/Object.h"
#include "vehicle/CarControl.h"

void EPSSystem::start() { m_Car = object().get<CarControl>(); }

void EPSSystem::remapRefs(const eng::RefRemap& r) {
    r(m_Car);
}
