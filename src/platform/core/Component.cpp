/*
 * Reaches the scene and its services through the owning object, so those calls need an attached
 * component, and passes a change of the enabled flag to the scene only once the component is live
 * there.
 */
#include "platform/core/Component.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Services.h"

namespace eng {

Scene& Component::scene() const { return object_->scene(); }
Services& Component::services() const { return object_->scene().services(); }

// Follows the announced state, so a true enabled_ alone does not count.
bool Component::isActiveAndEnabled() const { return enabledCalled_ && !destroyed_; }

void Component::setEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    if (!object_ || object_->isTemplate() || destroyed_) return;
    Scene& s = scene();
    // The new flag is kept even when nothing is announced here.
    if (!s.begun() || !awoken_ || !object_->activeInHierarchy()) return;
    if (e)
        s.announceEnabled(*this);
    else
        s.announceDisabled(*this);
}

void Component::startRoutine(Routine r) { services().routines.start(*this, std::move(r)); }
void Component::stopRoutines() { services().routines.stopOwner(*this); }

Time& Component::time() const { return services().time; }
Random& Component::random() const { return services().random; }
Input& Component::input() const { return services().input; }
KeyValueStore& Component::store() const { return services().store(); }
void Component::log(const std::string& line) const { services().log.line(line); }

}  // namespace eng
