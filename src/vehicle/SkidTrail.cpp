/*
 * Checks its parent once a frame, from the frame after start, and requests the delayed destruction
 * a single time, even if the parent later changes.
 */
#include "vehicle/SkidTrail.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

void SkidTrail::start() { startRoutine(WatchParent()); }

eng::Routine SkidTrail::WatchParent() {
    for (;;) {
        co_await eng::nextFrame();
        const eng::Object* parent = object().parent();
        if (!asked_ && parent && !parent->parent()) {
            asked_ = true;
            scene().destroy(object(), m_PersistTime);
        }
    }
}
