/*
 * Turns a view's turntable about y each frame, with fmod keeping the angle within one turn either
 * way.
 */
#include "platform/core/SceneView.h"

#include "platform/core/Object.h"
#include "platform/core/Time.h"

#include <cmath>

namespace eng {

void SceneView::update() {
    if (!turntable || turnSpeed == 0.0) return;
    const Vec3 e = turntable->localEulerAngles();
    turntable->setLocalEulerAngles({e.x, std::fmod(e.y + turnSpeed * time().deltaTime(), 360.0), e.z});
}

}  // namespace eng
