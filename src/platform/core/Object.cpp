/*
 * Keeps one node of a scene's tree: its place, shown state, pose and the components it owns. World
 * poses are not stored but worked out on request by recursing through the parents, while the
 * combined shown state is stored and pushed down to the children. Pose setters write local values
 * and end in touch(), which raises the version and reports watched moves to the scene. Templates
 * skip the scene's indexes, move reports and component registration.
 */
#include "platform/core/Object.h"

#include "platform/core/Scene.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace eng {

Object::Object(Scene& scene, std::uint64_t id, std::string name, bool isTemplate)
    : scene_(&scene), id_(id), name_(std::move(name)), template_(isTemplate) {}

Object::~Object() = default;

void Object::setName(std::string name) {
    if (name == name_) return;
    // The scene is called while name_ still holds the old name and again once it holds the new
    // one, so the old entry goes before the new one is made.
    if (!template_) scene_->indexName(*this, false);
    name_ = std::move(name);
    if (!template_) scene_->indexName(*this, true);
}

void Object::setTag(std::string tag) {
    if (tag == tag_) return;
    if (!template_) scene_->indexTag(*this, false);
    tag_ = std::move(tag);
    if (!template_) scene_->indexTag(*this, true);
}

void Object::setLayer(int layer) {
    layer_ = std::clamp(layer, 0, 31);
    touch();  // colliders must be filed under their new layer
}

void Object::refreshActive() {
    const bool now = active_ && (!parent_ || parent_->activeInHierarchy_);
    // Unchanged here means unchanged below: the children already agree.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (Object* ch : children_) ch->refreshActive();
}

void Object::setActive(bool active) {
    if (active == active_) return;
    // Taken before the flag flips, because the scene is handed the earlier state. Under a hidden
    // parent the scene is still called, though the combined state stays false.
    const bool was = activeInHierarchy();
    active_ = active;
    refreshActive();
    if (!template_) scene_->activationChanged(*this, was);
}

Object* Object::findChild(std::string_view name) const {
    for (auto* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

Object* Object::findDescendant(std::string_view name) const {
    for (auto* c : children_) {
        if (c->name_ == name) return c;
        if (auto* d = c->findDescendant(name)) return d;
    }
    return nullptr;
}

Object* Object::root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

bool Object::isDescendantOf(const Object& other) const {
    for (const Object* o = parent_; o; o = o->parent_)
        if (o == &other) return true;
    return false;
}

void Object::setParent(Object* parent, bool keepWorld) {
    // Parenting to itself or to its own descendant would close a loop, and the walks up parent_
    // would never end.
    if (parent == parent_ || parent == this || (parent && parent->isDescendantOf(*this))) return;
    const bool was = activeInHierarchy();
    // World values come from the parent chain, so they are read before the link changes.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    // Walks up from parent_, so it must run once with the old parent in place and once with the
    // new.
    countWatchersAbove(-1);
    parent_ = parent;
    countWatchersAbove(+1);
    if (parent_) parent_->children_.push_back(this);
    refreshActive();
    ++scene_->hierarchyVersion_;
    if (keepWorld) {
        // With an unrotated new parent at x = 4 and scale 2, an object at world x = 10 with scale
        // 1 gets local x = 3 and scale 0.5.
        localPos_ = parent_ ? parent_->inverseTransformPoint(wp) : wp;
        localRot_ = parent_ ? glm::inverse(parent_->rotation()) * wr : wr;
        localScale_ = parent_ ? ws / parent_->lossyScale() : ws;
    }
    touch();
    if (!template_ && was != activeInHierarchy()) scene_->activationChanged(*this, was);
}

// Calls nest: two with on need two without. A surplus off is ignored, which keeps the unsigned
// counts from wrapping below zero.
void Object::watchMoves(bool on) {
    if (on) {
        ++moveWatchers_;
        for (Object* o = this; o; o = o->parent_) ++o->watchedBelow_;
    } else if (moveWatchers_ > 0) {
        --moveWatchers_;
        for (Object* o = this; o; o = o->parent_) --o->watchedBelow_;
    }
}

// This subtree's watchers join (+) or leave (-) the parents' counts.
void Object::countWatchersAbove(int sign) {
    if (watchedBelow_ == 0) return;
    for (Object* o = parent_; o; o = o->parent_)
        o->watchedBelow_ = sign > 0 ? o->watchedBelow_ + watchedBelow_ : o->watchedBelow_ - watchedBelow_;
}

void Object::touch() {
    ++version_;
    if (moveEpoch_ != scene_->moveEpoch_ && !template_) markMoved();
}

void Object::markMoved() {
    moveEpoch_ = scene_->moveEpoch_;
    if (moveWatchers_) scene_->objectMoved(*this);
    for (Object* ch : children_)
        if (ch->watchedBelow_ && ch->moveEpoch_ != moveEpoch_) ch->markMoved();
}

std::uint64_t Object::worldVersion() const {
    std::uint64_t v = 0;
    // A parent's move shows in the sum without writing to its descendants: 3 + 5 = 8 becomes 9
    // when the parent goes from 5 to 6.
    for (const Object* o = this; o; o = o->parent_) v += o->version_;
    return v;
}

void Object::setLocalPosition(const Vec3& p) {
    localPos_ = p;
    touch();
}
void Object::setLocalRotation(const Quat& q) {
    localRot_ = glm::normalize(q);
    touch();
}
void Object::setLocalScale(const Vec3& s) {
    localScale_ = s;
    touch();
}

Vec3 Object::transformPoint(const Vec3& local) const {
    const Vec3 inParent = localPos_ + localRot_ * (localScale_ * local);
    return parent_ ? parent_->transformPoint(inParent) : inParent;
}

Vec3 Object::inverseTransformPoint(const Vec3& world) const {
    // Undoes transformPoint in reverse: the parents first, then offset, rotation and scale. With
    // offset 4 and scale 2, local 3 maps to 10, and (10 - 4) / 2 gives 3 back.
    const Vec3 inParent = parent_ ? parent_->inverseTransformPoint(world) : world;
    return (glm::inverse(localRot_) * (inParent - localPos_)) / localScale_;
}

Vec3 Object::position() const { return parent_ ? parent_->transformPoint(localPos_) : localPos_; }

void Object::setPosition(const Vec3& p) {
    localPos_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    touch();
}

Quat Object::rotation() const { return parent_ ? parent_->rotation() * localRot_ : localRot_; }

void Object::setRotation(const Quat& q) {
    localRot_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    touch();
}

void Object::setPositionAndRotation(const Vec3& p, const Quat& q) {
    localPos_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    localRot_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    touch();
}

// Multiplies axis by axis and ignores rotation between levels, so a turned child under an unevenly
// scaled parent gets an approximation.
Vec3 Object::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

Mat4 Object::localToWorld() const {
    Mat4 m = glm::translate(Mat4(1.0), localPos_) * glm::mat4_cast(localRot_) * glm::scale(Mat4(1.0), localScale_);
    return parent_ ? parent_->localToWorld() * m : m;
}

void Object::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object_ = this;
    raw->awoken_ = raw->started_ = raw->enabledCalled_ = raw->destroyed_ = raw->startQueued_ = false;
    raw->listed_ = 0;
    raw->listens_ = raw->physicsCallbacks();
    raw->phases_ = raw->framePhases();
    components_.push_back(std::move(c));
    if (template_) return;
    scene_->registerComponent(*raw);
}

void Object::removeComponent(Component& c) {
    if (&c.object() != this || c.destroyed_) return;
    if (template_) {
        components_.erase(std::remove_if(components_.begin(), components_.end(),
                                         [&](const std::unique_ptr<Component>& p) { return p.get() == &c; }),
                          components_.end());
        return;
    }
    // Only queued: c stays in components_ and destroyed_ is not set here, so get() can still find
    // it after this call.
    scene_->componentDestroyList_.push_back(&c);
}

}  // namespace eng
