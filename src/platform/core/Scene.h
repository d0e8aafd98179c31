#pragma once
// The scene owns every object and drives the lifecycle phases.
//
// Phase rules (the order of one frame is written down in Engine.cpp):
// - begin(): every awake (then onEnable) of the objects built so far, in
//   scene order, before any start.
// - Objects created, copied, shown or given components after begin() are
//   awoken at once; their start runs before their first physics step or
//   frame.
// - Per-step and per-frame calls go in scene order (creation order of the
//   objects, then component order) to enabled components on active objects.
// - destroy() takes effect at the end of the frame; until then the object is
//   still found and still gets its calls.
// Templates are objects that never live: no phases, not found by name or tag,
// invisible to backends. They exist only to be copied by instantiate().

#include "platform/core/Object.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

class Services;

// Backends (physics, renderer, sound) keep their own registries of the
// components they mirror; the scene tells them what comes and goes.
class SceneObserver {
public:
    virtual ~SceneObserver() = default;
    virtual void componentAdded(Component& c) = 0;
    virtual void componentRemoved(Component& c) = 0;
    // Only for objects a backend watches (Object::watchMoves): the object,
    // or something above it, moved; reported once per move epoch.
    virtual void objectMoved(Object&) {}
    // A component of a watched object began or stopped taking part.
    virtual void componentToggled(Component&) {}
};

class Scene {
public:
    explicit Scene(Services& services);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Services& services() const { return services_; }

    // Building.
    Object& create(std::string name, Object* parent = nullptr);
    Object& createTemplate(std::string name, Object* parent = nullptr);
    // Copies a template (or a live object) with all its children and
    // components at a world position and rotation. References inside the copy
    // that pointed into the original now point into the copy.
    Object& instantiate(const Object& original, const Vec3& position, const Quat& rotation,
                        Object* parent = nullptr);
    Object& instantiate(const Object& original, const Vec3& position) {
        return instantiate(original, position, Quat(1.0, 0.0, 0.0, 0.0));
    }
    // Takes effect at the end of this frame, or `delay` seconds of game time
    // later. Children go with their parent.
    void destroy(Object& o, double delay = 0.0);

    // Finding: live objects that are active in the scene.
    Object* find(std::string_view name) const;
    Object* findWithTag(std::string_view tag) const;
    std::vector<Object*> findAllWithTag(std::string_view tag) const;
    // Looked up through a list per kind, brought up to date on each ask with
    // the components that joined since: asking every frame costs a walk over
    // that kind alone, not a cast of every component in the scene.
    template <class T>
    T* findComponent() const {
        for (const auto& m : kindOf<T>().members)
            if (!m.c->destroyed_ && m.c->object_->activeInHierarchy()) return static_cast<T*>(m.as);
        return nullptr;
    }
    template <class T>
    std::vector<T*> findComponents() const {
        std::vector<T*> out;
        for (const auto& m : kindOf<T>().members)
            if (!m.c->destroyed_ && m.c->object_->activeInHierarchy()) out.push_back(static_cast<T*>(m.as));
        return out;
    }
    Object* lookup(std::uint64_t id) const;

    // Every live (non-template) object, in scene order, hidden ones included.
    std::size_t objectCount() const { return liveCount_; }
    // Grows whenever an object is moved under another parent: backends that
    // cache what lies above an object (its body) look again only then.
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    template <class F>
    void forEachObject(F&& f) const {
        for (auto& o : objects_)
            if (o && !o->template_) f(*o);
    }
    // Every live component, in scene order, whatever its state.
    const std::vector<Component*>& allComponents() const { return components_; }

    // Phases, called by the engine's frame (Engine.cpp).
    void begin();
    bool begun() const { return begun_; }
    void runPendingStarts();
    void fixedUpdate();
    void update();
    void lateUpdate();
    void endFrame();  // destroys that are due

    void addObserver(SceneObserver* o);
    void removeObserver(SceneObserver* o);
    // A backend that has taken the moves reported so far starts a new epoch:
    // objects moved from now on are reported again.
    void newMoveEpoch() { ++moveEpoch_; }

private:
    friend class Object;
    friend class Component;
    // Every live component of one kind (T or derived from it), in scene order.
    struct Kind {
        void* (*cast)(Component*);  // the component as that kind, or null
        struct Member {
            Component* c;
            void* as;
        };
        std::vector<Member> members;
        std::uint64_t seenUpTo = 0;  // components of a lower order are in
    };
    void catchUp(Kind& k) const;
    static std::size_t newKindSlot();
    template <class T>
    static std::size_t kindSlot() {
        static const std::size_t slot = newKindSlot();
        return slot;
    }
    template <class T>
    Kind& kindOf() const {
        const std::size_t slot = kindSlot<T>();
        if (slot >= kinds_.size()) kinds_.resize(slot + 1);
        if (!kinds_[slot]) {
            kinds_[slot] = std::make_unique<Kind>();
            kinds_[slot]->cast = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
        }
        Kind& k = *kinds_[slot];
        if (k.seenUpTo != nextOrder_) catchUp(k);
        return k;
    }
    Object& makeObject(std::string name, Object* parent, bool isTemplate);
    Object& copyTree(const Object& src, Object* parent,
                     std::unordered_map<const Object*, Object*>& objMap,
                     std::unordered_map<const Component*, Component*>& compMap);
    void registerComponent(Component& c);
    void awakeObject(Object& o);
    void activationChanged(Object& o, bool wasActive);
    void objectMoved(Object& o);
    void componentToggled(Component& c);
    void announceEnabled(Component& c);
    void announceDisabled(Component& c);
    void queueStart(Component& c);
    void indexName(Object& o, bool add);
    void indexTag(Object& o, bool add);
    void destroyNow(Object& o);
    void destroyComponentNow(Component& c);
    void enterSceneOrder(Component& c);
    void refreshPhases(Component& c);
    template <class F>
    void runPhase(int list, F&& f);

    Services& services_;
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Component*> components_;  // scene order; nulls are compacted at endFrame
    std::vector<Component*> pendingStarts_;
    // Per phase (fixedUpdate, update, lateUpdate), in scene order: just the
    // components that override it and are started, enabled on an active
    // object and not destroyed, so a frame never looks at the thousands
    // that sit idle in pools and hidden windows.
    std::vector<Component*> phaseLists_[3];
    std::uint64_t phaseListEdits_ = 0;
    std::uint64_t nextOrder_ = 1;
    mutable std::vector<std::unique_ptr<Kind>> kinds_;  // by kindSlot, made on first ask
    std::unordered_map<std::uint64_t, Object*> byId_;
    std::unordered_multimap<std::string, Object*> byName_;
    std::unordered_multimap<std::string, Object*> byTag_;
    struct PendingDestroy {
        ObjectRef ref;
        double due;
    };
    std::vector<PendingDestroy> delayedDestroys_;
    std::vector<Object*> destroyNowList_;
    std::vector<Component*> componentDestroyList_;
    std::vector<SceneObserver*> observers_;
    std::uint64_t nextId_ = 1;
    std::size_t liveCount_ = 0;
    std::uint64_t hierarchyVersion_ = 0;
    std::uint64_t moveEpoch_ = 1;
    bool begun_ = false;
    bool compactNeeded_ = false;
};

}  // namespace eng
