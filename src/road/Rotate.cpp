#include "road/Rotate.h"

#include "platform/Object.h"
#include "platform/Time.h"

void Rotate::awake() { angle = object().localEulerAngles(); }

void Rotate::update() {
    angle.y = eng::wrapDegrees(angle.y + kDegreesPerSecond * time().deltaTime());
    object().setLocalEulerAngles(angle);
}
