/*
 * Computes both drags afresh from their start values, so repeated calls do not add up: 10 speed
 * points give 0.1 - 0.018 = 0.082 by default.
 */
#include "windows/CarProgressControl.h"

#include "platform/core/Physics.h"
#include "run/Car.h"

void CarProgressControl::LoadCarProgress(int speedSumm, int controlSumm) {
    if (car) car->drag = startDrag - dragCoeff * static_cast<float>(speedSumm);
    if (body) body->setAngularDrag(static_cast<double>(startAngDrag + angDragCoeff * static_cast<float>(controlSumm)));
}

void CarProgressControl::remapRefs(const eng::RefRemap& r) {
    r(car);
    r(body);
}
