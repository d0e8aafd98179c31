/*
 * Keeps its own copy of the angles and advances only y, scaled by frame time so the frame rate
 * does not change the speed.
 */
#include "road/Rotate.h"

#include "platform/core/Object.h"
#include "platform/core/Time.h"

void Rotate::awake() { angle = object().localEulerAngles(); }

void Rotate::update() {
    angle.y = eng::wrapDegrees(angle.y + kDegreesPerSecond * time().deltaTime());
    object().setLocalEulerAngles(angle);
}
