/*
 * Carries objects and components from creation through awake, enable, start and phase calls to
 * destruction. Objects are built by makeObject, either directly or through copyTree. Once the
 * scene has begun, active ones are awoken at once, and enabling a component queues its start.
 * runPendingStarts then lets the component into the phase lists that runPhase walks. The order_
 * number given by enterSceneOrder keeps components_, the phase lists and the kind lists in one
 * order. destroy() only notes a request; endFrame carries it out and then closes the gaps left in
 * the vectors.
 */
#include "platform/core/Scene.h"

#include "platform/core/Services.h"

#include <algorithm>

namespace eng {

// Keeps the scene and an id instead of the pointer, so get() gives null once the object is
// destroyed. The scene itself must outlive the reference. Templates are not in byId_, so a
// reference to one also gives null.
ObjectRef::ObjectRef(Object* o) : scene_(o ? &o->scene() : nullptr), id_(o ? o->id() : 0) {}

Object* ObjectRef::get() const { return scene_ ? scene_->lookup(id_) : nullptr; }

Scene::Scene(Services& services) : services_(services) {}

// Teardown ends routines but announces no onDisable or onDestroy. The services must still exist
// here.
Scene::~Scene() {
    // Routines hold pointers into components: end them before anything goes.
    for (auto* c : components_)
        if (c) services_.routines.stopOwner(*c);
}

// A template takes an id and a slot in objects_ but stays out of byId_ and both indexes, which is
// what hides it from lookup and the find calls.
Object& Scene::makeObject(std::string name, Object* parent, bool isTemplate) {
    auto obj = std::unique_ptr<Object>(new Object(*this, nextId_++, std::move(name), isTemplate));
    // The reference stays good while objects_ grows, because the vector moves the owning pointers
    // and not the objects.
    Object& o = *obj;
    objects_.push_back(std::move(obj));
    if (!isTemplate) {
        byId_[o.id_] = &o;
        indexName(o, true);
        indexTag(o, true);
        ++liveCount_;
    }
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
        o.refreshActive();
    }
    return o;
}

Object& Scene::create(std::string name, Object* parent) {
    Object& o = makeObject(std::move(name), parent, false);
    // makeObject adds no components, so this marks the object awoken, and registerComponent then
    // wakes each component as it is added. Before begin() the object just waits for it.
    if (begun_ && o.activeInHierarchy()) awakeObject(o);
    return o;
}

Object& Scene::createTemplate(std::string name, Object* parent) { return makeObject(std::move(name), parent, true); }

Object* Scene::lookup(std::uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

namespace {

// Name and tag indexes: an object is entered once under its key and left by
// its own entry, since other objects can share the key.
void reindex(std::unordered_multimap<std::string, Object*>& index, const std::string& key, Object& o, bool add) {
    if (add) {
        index.emplace(key, &o);
        return;
    }
    auto [b, e] = index.equal_range(key);
    for (auto it = b; it != e; ++it)
        if (it->second == &o) {
            index.erase(it);
            return;
        }
}

// The oldest shown object under a key, so that a lookup does not hang on the
// index's order.
Object* firstShown(const std::unordered_multimap<std::string, Object*>& index, std::string_view key) {
    Object* best = nullptr;
    // The map is keyed by std::string and has no lookup by view, so a temporary string is made.
    auto [b, e] = index.equal_range(std::string(key));
    for (auto it = b; it != e; ++it) {
        Object* o = it->second;
        // Ids grow with creation, so the lowest is the oldest: with shown objects 7 and 4 under
        // one key, 4 is returned.
        if (o->activeInHierarchy() && (!best || o->id() < best->id())) best = o;
    }
    return best;
}

}  // namespace

// The entry is found through the current name, so a rename has to take the old entry out before
// name_ changes and add the new one after.
void Scene::indexName(Object& o, bool add) { reindex(byName_, o.name_, o, add); }

void Scene::indexTag(Object& o, bool add) { reindex(byTag_, o.tag_, o, add); }

Object* Scene::find(std::string_view name) const { return firstShown(byName_, name); }

Object* Scene::findWithTag(std::string_view tag) const { return firstShown(byTag_, tag); }

std::vector<Object*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    auto [b, e] = byTag_.equal_range(std::string(tag));
    for (auto it = b; it != e; ++it)
        if (it->second->activeInHierarchy()) out.push_back(it->second);
    // The multimap promises no useful order among equal keys; sorting by id gives creation order.
    std::sort(out.begin(), out.end(), [](const Object* a, const Object* c) { return a->id_ < c->id_; });
    return out;
}

// The counter is shared by all scenes, so a kind has the same slot in each. A scene's kinds_ can
// therefore hold empty slots for kinds asked for only elsewhere.
std::size_t Scene::newKindSlot() {
    static std::size_t next = 0;
    return next++;
}

// Orders only grow, so adding at the end keeps components_ sorted. listed_ is cleared because the
// component is in no phase list yet, whatever a copy brought along.
void Scene::enterSceneOrder(Component& c) {
    c.order_ = nextOrder_++;
    c.listed_ = 0;
    components_.push_back(&c);
}

// The scene order is the order of components_, so the ones not yet seen are
// at its end (with the slots of any destroyed since).
void Scene::catchUp(Kind& k) const {
    // Steps back to the first unseen component. With seenUpTo 8 and orders 3, 7, null, 9, 12 it
    // passes 12, 9 and the null, stops at 7, and the loop below looks at the last three slots.
    std::size_t i = components_.size();
    while (i > 0 && (!components_[i - 1] || components_[i - 1]->order_ >= k.seenUpTo)) --i;
    for (; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && !c->destroyed_)
            if (void* as = k.cast(c)) k.members.push_back({c, as});
    }
    // nextOrder_ is the order the next component will get, so everything entered so far lies below
    // it. kindOf() compares the two to skip this work.
    k.seenUpTo = nextOrder_;
}

// Brings the phase lists in line with the component's state, so it must be called after started_,
// enabledCalled_ or destroyed_ changes. Bits 0, 1 and 2 stand for fixedUpdate, update and
// lateUpdate. If want is binary 110 and listed_ is 010, only the lateUpdate list is touched.
void Scene::refreshPhases(Component& c) {
    const unsigned want = c.started_ && c.enabledCalled_ && !c.destroyed_ ? (c.phases_ & Component::kAllPhases) : 0u;
    if (want == c.listed_) return;
    const auto before = [](const Component* a, const Component* b) { return a->order_ < b->order_; };
    for (int i = 0; i < 3; ++i) {
        const unsigned bit = 1u << i;
        if ((want & bit) == (c.listed_ & bit)) continue;
        auto& list = phaseLists_[i];
        // Orders are unique, so this finds either the component itself or the one place where it
        // fits.
        auto at = std::lower_bound(list.begin(), list.end(), &c, before);
        if (want & bit)
            list.insert(at, &c);
        else if (at != list.end() && *at == &c)
            list.erase(at);
    }
    c.listed_ = want;
    // Tells a runPhase in progress that its index may no longer be right.
    ++phaseListEdits_;
}

void Scene::registerComponent(Component& c) {
    enterSceneOrder(c);
    for (auto* ob : observers_) ob->componentAdded(c);
    Object& o = *c.object_;
    // If the object is hidden or not yet awoken, the component waits for awakeObject, which wakes
    // it when the object is next shown.
    if (begun_ && o.awoken_ && o.activeInHierarchy()) {
        c.awoken_ = true;
        c.awake();
        // Checked again, since awake() may have disabled the component or hidden its object.
        if (c.enabled_ && !c.destroyed_ && o.activeInHierarchy()) announceEnabled(c);
    }
}

// The flag keeps a component in the queue at most once, and destroyComponentNow relies on it to
// know whether there is an entry to remove.
void Scene::queueStart(Component& c) {
    if (c.startQueued_ || c.started_) return;
    c.startQueued_ = true;
    pendingStarts_.push_back(&c);
}

void Scene::objectMoved(Object& o) {
    for (auto* ob : observers_) ob->objectMoved(o);
}

void Scene::componentToggled(Component& c) {
    if (c.object_->moveWatchers_ == 0) return;
    for (auto* ob : observers_) ob->componentToggled(c);
}

// enabledCalled_ makes onEnable and onDisable alternate, and it is set before the callback so that
// a nested call returns at once. A component that has already started rejoins its phase lists here
// without a second start.
void Scene::announceEnabled(Component& c) {
    if (c.enabledCalled_ || c.destroyed_) return;
    c.enabledCalled_ = true;
    refreshPhases(c);
    componentToggled(c);
    c.onEnable();
    if (!c.started_) queueStart(c);
}

// A component whose onEnable never ran gets no onDisable. A start still queued is left there;
// runPendingStarts passes over it if the component is still off.
void Scene::announceDisabled(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    refreshPhases(c);
    componentToggled(c);
    c.onDisable();
}

// Wakes an object that has just become active in the scene, and its active
// children, parents first.
void Scene::awakeObject(Object& o) {
    if (!o.awoken_) {
        // Set before the loop, so a component added by an awake is woken by registerComponent at
        // once and then skipped here. The loops go by index because such additions can grow the
        // vector.
        o.awoken_ = true;
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            if (c.destroyed_ || c.awoken_) continue;
            c.awoken_ = true;
            c.awake();
            if (!o.activeInHierarchy()) return;  // the awake hid its own object
        }
        // A second pass, so that every onEnable finds the object's other components already
        // awoken.
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            if (c.enabled_ && c.awoken_) announceEnabled(c);
            if (!o.activeInHierarchy()) return;
        }
    } else {
        // The object was awoken before: this enables its components again and wakes those added
        // while it was hidden or left over when an earlier awake hid it.
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            if (!c.awoken_ && !c.destroyed_) {
                c.awoken_ = true;
                c.awake();
            }
            if (c.enabled_ && c.awoken_) announceEnabled(c);
            if (!o.activeInHierarchy()) return;
        }
    }
    // Children are copied: an awake may add children or reparent.
    const auto children = o.children_;
    for (Object* ch : children)
        if (ch->parent_ == &o && ch->active_ && o.activeInHierarchy()) awakeObject(*ch);
}

// wasActive must be read before the change. The two states are equal when, for example, an object
// is switched on under a hidden parent, and then nothing is announced.
void Scene::activationChanged(Object& o, bool wasActive) {
    if (!begun_) return;
    const bool now = o.activeInHierarchy();
    if (now == wasActive) return;
    if (now) {
        awakeObject(o);
        return;
    }
    // Going inactive: announce for the whole subtree that was active.
    struct Walk {
        Scene& s;
        void operator()(Object& ob) {
            for (std::size_t i = 0; i < ob.components_.size(); ++i) s.announceDisabled(*ob.components_[i]);
            const auto children = ob.children_;
            for (Object* ch : children)
                if (ch->active_) (*this)(*ch);
        }
    };
    Walk{*this}(o);
}

void Scene::begin() {
    if (begun_) return;
    // Set first, so that objects created inside an awake are awoken by create() itself.
    begun_ = true;
    // Every awake before any start: starts only run from runPendingStarts().
    std::vector<Object*> roots;
    // Roots are gathered beforehand because awakes may add to objects_. Children are reached
    // through awakeObject.
    for (auto& o : objects_)
        if (o && !o->template_ && !o->parent_) roots.push_back(o.get());
    for (Object* r : roots)
        if (r->active_) awakeObject(*r);
}

void Scene::runPendingStarts() {
    // A start may enable other components and queue more starts, so batches are taken until none
    // is left.
    while (!pendingStarts_.empty()) {
        auto batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (Component* c : batch) {
            c->startQueued_ = false;
            if (c->destroyed_ || c->started_) continue;
            if (!c->isActiveAndEnabled()) continue;  // queued again when next enabled
            // Marked and listed before the call, so start() runs once and the component is already
            // in its phases if start() changes others.
            c->started_ = true;
            refreshPhases(*c);
            c->start();
        }
    }
}

// A call may show, hide, enable or disable others: after any change to the
// lists the walk finds its place again by scene order, so a component ahead
// of it that became ready is still called this time, and one that stopped is
// not, just as if every component were looked at in turn.
template <class F>
void Scene::runPhase(int which, F&& f) {
    const auto& list = phaseLists_[which];
    std::uint64_t edits = phaseListEdits_;
    // Orders begin at 1, so 0 lies before every component.
    std::uint64_t last = 0;
    std::size_t i = 0;
    for (;;) {
        // Say the list holds orders 2, 5, 9 and the call to 5 removes 2 and adds 7. The search for
        // the first order above 5 lands on 7, where the old index would have skipped it. One added
        // with order 3 waits for the next pass.
        if (edits != phaseListEdits_) {
            edits = phaseListEdits_;
            i = static_cast<std::size_t>(
                std::upper_bound(list.begin(), list.end(), last,
                                 [](std::uint64_t o, const Component* c) { return o < c->order_; }) -
                list.begin());
        }
        if (i >= list.size()) break;
        Component* c = list[i++];
        last = c->order_;
        f(*c);
    }
}

void Scene::fixedUpdate() {
    runPhase(0, [](Component& c) { c.fixedUpdate(); });
}
void Scene::update() {
    runPhase(1, [](Component& c) { c.update(); });
}
void Scene::lateUpdate() {
    runPhase(2, [](Component& c) { c.lateUpdate(); });
}

// ----- copying -----

namespace {
// Turns pointers to originals into pointers to their copies. Anything outside the copied tree,
// null included, comes back unchanged, so the copy shares it with the original.
class MapRemap : public RefRemap {
public:
    MapRemap(const std::unordered_map<const Object*, Object*>& o,
             const std::unordered_map<const Component*, Component*>& c)
        : objs_(o), comps_(c) {}
    Object* map(Object* o) const override {
        auto it = objs_.find(o);
        return it == objs_.end() ? o : it->second;
    }
    Component* map(Component* c) const override {
        auto it = comps_.find(c);
        return it == comps_.end() ? c : it->second;
    }

private:
    const std::unordered_map<const Object*, Object*>& objs_;
    const std::unordered_map<const Component*, Component*>& comps_;
};
}  // namespace

// Copies parents before children and fills both maps. References still point at the originals
// afterwards, since their targets may not have been copied yet.
Object& Scene::copyTree(const Object& src, Object* parent, std::unordered_map<const Object*, Object*>& objMap,
                        std::unordered_map<const Component*, Component*>& compMap) {
    Object& dst = makeObject(src.name_, parent, false);
    objMap[&src] = &dst;
    dst.setTag(src.tag_);
    dst.layer_ = src.layer_;
    dst.active_ = src.active_;
    dst.refreshActive();
    dst.localPos_ = src.localPos_;
    dst.localRot_ = src.localRot_;
    dst.localScale_ = src.localScale_;
    for (auto& c : src.components_) {
        if (c->destroyed_) continue;
        auto copy = c->clone();
        Component* raw = copy.get();
        raw->object_ = &dst;
        // The source may be a live component, so the copy's lifecycle flags are cleared to let it
        // go through awake and start itself.
        raw->awoken_ = raw->started_ = raw->enabledCalled_ = raw->destroyed_ = raw->startQueued_ = false;
        dst.components_.push_back(std::move(copy));
        compMap[c.get()] = raw;
    }
    for (Object* ch : src.children_) copyTree(*ch, &dst, objMap, compMap);
    return dst;
}

Object& Scene::instantiate(const Object& original, const Vec3& position, const Quat& rotation, Object* parent) {
    std::unordered_map<const Object*, Object*> objMap;
    std::unordered_map<const Component*, Component*> compMap;
    // Copied without the parent and attached later: if the parent were inside the original,
    // attaching first would add the copy to the very children being walked.
    Object& root = copyTree(original, nullptr, objMap, compMap);
    MapRemap remap(objMap, compMap);
    // Register in scene order: objects in copy order, each with its components.
    struct Reg {
        Scene& s;
        MapRemap& r;
        void operator()(Object& o) {
            for (auto& c : o.components_) {
                // Done only now that both maps are full, so a first child that refers to a second
                // child also gets the copy.
                c->remapRefs(r);
                s.enterSceneOrder(*c);
            }
            for (Object* ch : o.children_) (*this)(*ch);
        }
    };
    Reg{*this, remap}(root);
    if (parent) {
        root.parent_ = parent;
        root.countWatchersAbove(+1);
        parent->children_.push_back(&root);
        root.refreshActive();
    }
    // Set after the parent is linked, because the place is given in world terms, and before
    // backends and awakes can look at it.
    root.setPositionAndRotation(position, rotation);
    // Backends hear of the copy's components in scene order, so that what they
    // report (touching pairs, for one) comes in the same order every run.
    struct Announce {
        Scene& s;
        void operator()(Object& o) {
            for (auto& c : o.components_)
                for (auto* ob : s.observers_) ob->componentAdded(*c);
            for (Object* ch : o.children_) (*this)(*ch);
        }
    };
    Announce{*this}(root);
    // Comes last, so awakes see a copy with its references, place and backends ready.
    if (begun_ && root.activeInHierarchy()) awakeObject(root);
    return root;
}

// ----- destroying -----

void Scene::destroy(Object& o, double delay) {
    // destroyPending_ keeps an object from being listed twice. A delayed request does not set it,
    // so an earlier destroy can still take the object.
    if (o.template_ || o.destroyPending_) return;
    if (delay > 0.0) {
        // Held as an ObjectRef because the object may go before the delay is over; endFrame then
        // finds null and drops the entry.
        delayedDestroys_.push_back({ObjectRef(&o), services_.time.time() + delay});
        return;
    }
    o.destroyPending_ = true;
    destroyNowList_.push_back(&o);
}

void Scene::destroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    announceDisabled(c);
    // A component that was never awoken hears nothing of its end.
    if (c.awoken_) c.onDestroy();
    services_.routines.stopOwner(c);
    for (auto* ob : observers_) ob->componentRemoved(c);
    if (c.startQueued_) {
        pendingStarts_.erase(std::remove(pendingStarts_.begin(), pendingStarts_.end(), &c), pendingStarts_.end());
        c.startQueued_ = false;
    }
    c.destroyed_ = true;
    refreshPhases(c);
    // The kind lists hold raw pointers, so the entry has to leave before the component's memory is
    // freed.
    for (auto& k : kinds_) {
        if (!k) continue;
        auto& m = k->members;
        m.erase(std::remove_if(m.begin(), m.end(), [&](const Kind::Member& x) { return x.c == &c; }), m.end());
    }
    auto it = std::find(components_.begin(), components_.end(), &c);
    // The slot is emptied and not erased, so the others keep their positions until endFrame closes
    // the gaps.
    if (it != components_.end()) *it = nullptr;
    compactNeeded_ = true;
}

void Scene::destroyNow(Object& o) {
    // Children first go down with the parent; announce parents first.
    for (auto& c : o.components_) destroyComponentNow(*c);
    // Copied because each child takes itself out of children_ while it is destroyed.
    const auto children = o.children_;
    for (Object* ch : children) destroyNow(*ch);
    if (o.parent_) {
        auto& sib = o.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &o), sib.end());
        // Has to run while parent_ is still set; it undoes the +1 made when a copy is attached.
        o.countWatchersAbove(-1);
        o.parent_ = nullptr;
    }
    o.children_.clear();
    // The indexes are searched by the object's own name and tag, so this must come before the
    // object is freed.
    indexName(o, false);
    indexTag(o, false);
    byId_.erase(o.id_);
    --liveCount_;
    // Emptying the slot frees the object and its components, so o must not be used after this
    // loop.
    for (auto& slot : objects_)
        if (slot.get() == &o) {
            slot.reset();
            break;
        }
    compactNeeded_ = true;
}

void Scene::endFrame() {
    if (!delayedDestroys_.empty()) {
        const double now = services_.time.time();
        std::vector<PendingDestroy> keep;
        for (auto& d : delayedDestroys_) {
            Object* o = d.ref.get();
            if (!o) continue;
            // The tolerance absorbs rounding in summed frame times: ten frames of 0.1 add up to
            // slightly under 1.0, yet a destroy due at 1.0 still happens on the tenth.
            if (now + 1e-9 >= d.due)
                destroy(*o);
            else
                keep.push_back(d);
        }
        delayedDestroys_ = std::move(keep);
    }
    // The list is taken out first, so a component destroy asked for by a callback waits for the
    // next endFrame. Components go before objects, because an object's end frees its components.
    auto comps = std::move(componentDestroyList_);
    componentDestroyList_.clear();
    for (Component* c : comps) {
        if (c->destroyed_) continue;
        Object& o = *c->object_;
        // Must come before the erase below, which frees the component.
        destroyComponentNow(*c);
        auto& v = o.components_;
        v.erase(std::remove_if(v.begin(), v.end(), [&](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                v.end());
    }
    auto list = std::move(destroyNowList_);
    destroyNowList_.clear();
    for (Object* o : list) {
        // A parent destroyed earlier in the list already took this one with it.
        if (byId_.count(o->id_) && byId_[o->id_] == o) destroyNow(*o);
    }
    // Removing nulls keeps the remaining order, so components_ stays sorted by order_.
    if (compactNeeded_) {
        components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
        objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
        compactNeeded_ = false;
    }
}

// Observers are not owned and must be removed before they go away. A new one is not told of
// components already present; it can read those from allComponents().
void Scene::addObserver(SceneObserver* o) { observers_.push_back(o); }
void Scene::removeObserver(SceneObserver* o) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), o), observers_.end());
}

}  // namespace eng
