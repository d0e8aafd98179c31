#pragma once
// Components: the behaviour and state attached to scene objects.
//
// Lifecycle of a component (the scene drives it, see Scene.h):
//   awake      once, when its object is first active in the scene (for an
//              object built before the scene begins: when the scene begins,
//              and every awake of the scene runs before any start)
//   onEnable   each time it becomes enabled on an active object
//   start      once, before its first frame or physics step
//   fixedUpdate / update / lateUpdate
//              each physics step / each frame / each frame after all frame
//              work, while enabled on an active object
//   onDisable  each time it stops being enabled on an active object
//   onDestroy  when its object (or the component) is destroyed
// Trigger, contact and pointer callbacks arrive while the object is active.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace eng {

class Object;
class Scene;
class Component;
class Services;
class Collider;
class Routine;
struct Collision;
struct PointerEvent;
class Time;
class Random;
class Input;
class Log;
class KeyValueStore;

// Rewrites references that point inside a copied template so that they point
// into the copy. Components list their object and component references in
// remapRefs(); anything outside the copied hierarchy is left as it is. The
// types pointed to must be complete where remapRefs() is defined.
class RefRemap {
public:
    virtual ~RefRemap() = default;
    virtual Object* map(Object* o) const = 0;
    virtual Component* map(Component* c) const = 0;

    void operator()(Object*& o) const { o = map(o); }
    template <class T>
    void operator()(T*& c) const {
        if constexpr (std::is_base_of_v<Object, T>) {
            c = static_cast<T*>(map(static_cast<Object*>(c)));
        } else {
            c = static_cast<T*>(map(static_cast<Component*>(c)));
        }
    }
    template <class T>
    void operator()(std::vector<T*>& v) const {
        for (auto& p : v) (*this)(p);
    }
};

class Component {
public:
    Component() = default;
    Component(const Component&) = default;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    Object& object() const { return *object_; }
    Scene& scene() const;
    Services& services() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    // Enabled, awake, and its object active in the scene.
    bool isActiveAndEnabled() const;

    // Lifecycle hooks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Physics callbacks: `other` is the other collider of the pair.
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*c*/) {}
    virtual void onCollisionStay(const Collision& /*c*/) {}
    virtual void onCollisionExit(const Collision& /*c*/) {}

    // Which of the physics callbacks above this kind of component overrides:
    // the contact tracker does no work for a pair none of whose receivers
    // listens, and calls a component only for what it listens to.
    enum : unsigned {
        kTriggerEnter = 1u,
        kTriggerStay = 2u,
        kTriggerExit = 4u,
        kCollisionEnter = 8u,
        kCollisionStay = 16u,
        kCollisionExit = 32u,
        kTriggerCallbacks = 7u,
        kCollisionCallbacks = 56u,
        kAllPhysicsCallbacks = 63u,
    };
    unsigned physicsListens() const { return listens_; }

    // Pointer (mouse or finger) pressed and released on this object.
    virtual void onPointerDown(const PointerEvent& /*e*/) {}
    virtual void onPointerUp(const PointerEvent& /*e*/) {}

    virtual std::unique_ptr<Component> clone() const = 0;
    virtual void remapRefs(const RefRemap& /*remap*/) {}
    // Asked once, when the component joins an object (Behaviour answers for
    // its class; anything else is taken to listen to everything).
    virtual unsigned physicsCallbacks() const { return kAllPhysicsCallbacks; }
    // Which of fixedUpdate, update and lateUpdate this kind of component
    // overrides: the frame calls a component only in those phases.
    enum : unsigned { kFixedUpdate = 1u, kUpdate = 2u, kLateUpdate = 4u, kAllPhases = 7u };
    virtual unsigned framePhases() const { return kAllPhases; }

    // A routine owned by this component: it ends when it returns, when the
    // component or its object is destroyed, or on stopRoutines().
    void startRoutine(Routine r);
    void stopRoutines();

    // Shortcuts to the services every behaviour uses.
    Time& time() const;
    Random& random() const;
    Input& input() const;
    KeyValueStore& store() const;
    void log(const std::string& line) const;

private:
    friend class Object;
    friend class Scene;
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not
    bool destroyed_ = false;
    bool startQueued_ = false;
    unsigned listens_ = kAllPhysicsCallbacks;
    unsigned phases_ = kAllPhases;
    // Place in the scene's order (grows with registration), and the frame
    // phases whose call lists hold this component right now.
    std::uint64_t order_ = 0;
    unsigned listed_ = 0;
};

// The physics callbacks T overrides: a member T inherits unchanged still
// has Component's type, one it (or a base on the way) overrides does not.
template <class T>
constexpr unsigned physicsCallbacksOf() {
    using Trigger = void (Component::*)(Collider&);
    using Contact = void (Component::*)(const Collision&);
    return (std::is_same_v<decltype(&T::onTriggerEnter), Trigger> ? 0u : Component::kTriggerEnter) |
           (std::is_same_v<decltype(&T::onTriggerStay), Trigger> ? 0u : Component::kTriggerStay) |
           (std::is_same_v<decltype(&T::onTriggerExit), Trigger> ? 0u : Component::kTriggerExit) |
           (std::is_same_v<decltype(&T::onCollisionEnter), Contact> ? 0u : Component::kCollisionEnter) |
           (std::is_same_v<decltype(&T::onCollisionStay), Contact> ? 0u : Component::kCollisionStay) |
           (std::is_same_v<decltype(&T::onCollisionExit), Contact> ? 0u : Component::kCollisionExit);
}

template <class T>
constexpr unsigned framePhasesOf() {
    using Phase = void (Component::*)();
    return (std::is_same_v<decltype(&T::fixedUpdate), Phase> ? 0u : Component::kFixedUpdate) |
           (std::is_same_v<decltype(&T::update), Phase> ? 0u : Component::kUpdate) |
           (std::is_same_v<decltype(&T::lateUpdate), Phase> ? 0u : Component::kLateUpdate);
}

// CRTP helper that gives a component its copy operation:
//   class Rotate : public eng::Behaviour<Rotate> { ... };
//   class FrontLight : public eng::Behaviour<FrontLight, CarLight> { ... };
template <class T, class Base = Component>
class Behaviour : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
    unsigned physicsCallbacks() const override { return physicsCallbacksOf<T>(); }
    unsigned framePhases() const override { return framePhasesOf<T>(); }
};

}  // namespace eng
