#pragma once
// A scene object: name, tag, physics layer, shown/hidden state, place in the
// hierarchy, transform and components.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// A reference that notices when its object has been destroyed.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(Object* o);  // NOLINT: implicit on purpose, like a pointer
    Object* get() const;
    explicit operator bool() const { return get() != nullptr; }
    Object* operator->() const { return get(); }

private:
    Scene* scene_ = nullptr;
    std::uint64_t id_ = 0;
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    Scene& scene() const { return *scene_; }
    std::uint64_t id() const { return id_; }
    bool isTemplate() const { return template_; }
    bool isDestroyed() const { return destroyPending_; }

    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int layer);  // 0..31

    // Shown/hidden. Hiding an object hides its whole subtree: hidden objects
    // get no frame or physics calls and their colliders leave the world.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    void show() { setActive(true); }
    void hide() { setActive(false); }

    // Hierarchy.
    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Object* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    Object* findChild(std::string_view name) const;       // direct children only
    Object* findDescendant(std::string_view name) const;  // depth first, self excluded
    Object* root();
    // Moves this object under `parent` (nullptr: top level). With
    // keepWorld the world pose is kept, else the local pose.
    void setParent(Object* parent, bool keepWorld = true);
    bool isDescendantOf(const Object& other) const;

    // Transform: local values relative to the parent; world values derived.
    const Vec3& localPosition() const { return localPos_; }
    void setLocalPosition(const Vec3& p);
    const Quat& localRotation() const { return localRot_; }
    void setLocalRotation(const Quat& q);
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s);
    void setLocalScale(double uniform) { setLocalScale(Vec3(uniform)); }

    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    void setPositionAndRotation(const Vec3& p, const Quat& q);
    // Euler angles in degrees, each read back in [0, 360).
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const Vec3& deg) { setRotation(quatFromEuler(deg)); }
    Vec3 localEulerAngles() const { return eulerFromQuat(localRot_); }
    void setLocalEulerAngles(const Vec3& deg) { setLocalRotation(quatFromEuler(deg)); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    Mat4 localToWorld() const;
    Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

    // Grows whenever this object's own transform or parent changes. The
    // world version sums the chain up to the root, so it grows whenever the
    // world pose may have changed: backends compare it to skip unmoved objects.
    std::uint64_t version() const { return version_; }
    std::uint64_t worldVersion() const;
    // A backend that mirrors this object's pose counts itself in here; the
    // scene then tells its observers when the object or anything above it
    // moves, so the backend keeps a list of what moved instead of looking
    // at everything it mirrors each step.
    void watchMoves(bool on);

    // Components.
    template <class T, class... Args>
    T& add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    // Deferred to the end of the frame, like destroying an object.
    void removeComponent(Component& c);

    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Self first, then the subtree depth first. Hidden children are skipped
    // unless includeHidden.
    template <class T>
    T* getInChildren(bool includeHidden = false) const {
        if (auto* t = get<T>()) return t;
        for (auto* ch : children_) {
            if (!includeHidden && !ch->active_) continue;
            if (auto* t = ch->getInChildren<T>(includeHidden)) return t;
        }
        return nullptr;
    }
    template <class T>
    void getAllInChildren(std::vector<T*>& out, bool includeHidden = false) const {
        for (auto* t : getAll<T>()) out.push_back(t);
        for (auto* ch : children_) {
            if (!includeHidden && !ch->active_) continue;
            ch->getAllInChildren<T>(out, includeHidden);
        }
    }
    // Self first, then each parent up to the root.
    template <class T>
    T* getInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (auto* t = o->get<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Component;
    Object(Scene& scene, std::uint64_t id, std::string name, bool isTemplate);
    void attach(std::unique_ptr<Component> c);
    void touch();
    void markMoved();
    void refreshActive();
    void countWatchersAbove(int sign);

    Scene* scene_;
    std::uint64_t id_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    // Kept up to date whenever this object or one above it is shown, hidden
    // or moved under another parent: the frame asks it far more often than
    // anything is toggled.
    bool activeInHierarchy_ = true;
    bool template_ = false;
    bool awoken_ = false;
    bool destroyPending_ = false;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPos_{0.0};
    Quat localRot_{1.0, 0.0, 0.0, 0.0};
    Vec3 localScale_{1.0};
    std::uint64_t version_ = 1;
    // Move epoch in which this subtree was last reported as moved: a whole
    // subtree is marked at once, so a second move in the same epoch stops
    // at once.
    std::uint64_t moveEpoch_ = 0;
    std::uint32_t moveWatchers_ = 0;
    // Watchers here and anywhere below: a move is passed down only into the
    // children that have some (the car's body moves every step, and most of
    // its parts are looks nobody mirrors).
    std::uint32_t watchedBelow_ = 0;
};

}  // namespace eng
