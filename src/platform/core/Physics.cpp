/*
 * Passes a body's settings, velocities and forces to the physics backend when one is attached, and
 * falls back on plain stored values when none is. Wheel friction and the visible wheel's pose are
 * computed here from stored parameters and the last simulated state. A symmetric bit matrix
 * decides which layers touch. The contact tracker compares each step's touching pairs with those
 * it remembers, then sends enter, stay and exit calls to the components on each collider's object
 * and on its body's object.
 */
#include "platform/core/Physics.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace eng {

// Searches upwards from the collider's own object on every call, with nothing cached. Bodies
// already marked destroyed are skipped, but a disabled one is still found.
Rigidbody* Collider::attachedRigidbody() const { return object().getInParent<Rigidbody>(); }

// ----- Rigidbody -----

void Rigidbody::setConstraints(unsigned c) {
    // The mask drops bits outside the six axis flags.
    constraints_ = c & kFreezeAll;
    if (backend_) backend_->settingsChanged();
}
void Rigidbody::setDrag(double d) {
    drag = d;
    if (backend_) backend_->settingsChanged();
}
void Rigidbody::setAngularDrag(double d) {
    angularDrag = d;
    if (backend_) backend_->settingsChanged();
}
void Rigidbody::setMass(double m) {
    mass = m;
    if (backend_) backend_->settingsChanged();
}

// While a backend is attached it holds the velocity and velocity_ is left untouched, so the two
// can differ.
Vec3 Rigidbody::velocity() const { return backend_ ? backend_->velocity() : velocity_; }
void Rigidbody::setVelocity(const Vec3& v) {
    if (backend_)
        backend_->setVelocity(v);
    else
        velocity_ = v;
}
Vec3 Rigidbody::angularVelocity() const { return backend_ ? backend_->angularVelocity() : angularVelocity_; }
void Rigidbody::setAngularVelocity(const Vec3& w) {
    if (backend_)
        backend_->setAngularVelocity(w);
    else
        angularVelocity_ = w;
}
Vec3 Rigidbody::localVelocity() const { return object().inverseTransformDirection(velocity()); }

// Without a world, the instantaneous kinds still change the velocity so that
// game logic can be checked; continuous forces need a world to integrate them.
void Rigidbody::addForce(const Vec3& f, ForceMode mode) {
    if (backend_) {
        backend_->addForce(f, mode);
        return;
    }
    // The mass check avoids a division by zero. An impulse of 10 on a mass of 2 adds 5 to the
    // velocity.
    if (mode == ForceMode::Impulse && mass > 0.0) velocity_ += f / mass;
    if (mode == ForceMode::VelocityChange) velocity_ += f;
}
void Rigidbody::addRelativeForce(const Vec3& localF, ForceMode mode) {
    addForce(object().transformDirection(localF), mode);
}
void Rigidbody::addForceAtPosition(const Vec3& f, const Vec3& worldPoint, ForceMode mode) {
    // Without a backend the point of application is ignored: the force acts as if central and adds
    // no spin.
    if (backend_)
        backend_->addForceAtPosition(f, worldPoint, mode);
    else
        addForce(f, mode);
}
void Rigidbody::addTorque(const Vec3& t, ForceMode mode) {
    // Unlike addForce, this has no fallback: without a backend every mode is dropped.
    if (backend_) backend_->addTorque(t, mode);
}
void Rigidbody::addRelativeTorque(const Vec3& localT, ForceMode mode) {
    addTorque(object().transformDirection(localT), mode);
}
Vec3 Rigidbody::worldCenterOfMass() const {
    if (backend_) return backend_->worldCenterOfMass();
    // The custom centre is rotated but not scaled, hence no transformPoint here. Without one, the
    // object's origin is used.
    return object().position() + object().rotation() * (useCustomCenterOfMass ? centerOfMass : Vec3(0.0));
}
Vec3 Rigidbody::pointVelocity(const Vec3& worldPoint) const {
    // Adds the spin's share, w x r, with r measured from the centre of mass. For w = (0, 2, 0) and
    // r = (1, 0, 0) that is (0, 0, -2).
    return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

// ----- wheel -----

double WheelFrictionCurve::evaluate(double slip) const {
    const double s = std::abs(slip);
    double v;
    if (s <= extremumSlip && extremumSlip > 0.0) {
        // Rises with a finite slope at zero slip (the tyre's cornering
        // stiffness) and flattens out at the extremum.
        const double t = s / extremumSlip;
        // Reaches exactly extremumValue with zero slope at t = 1, so it joins the next branch
        // without a kink. With the default curve a slip of 0.2 gives t = 0.5 and 0.6875.
        v = extremumValue * (1.5 * t - 0.5 * t * t * t);
    } else if (s < asymptoteSlip && asymptoteSlip > extremumSlip) {
        const double t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        // Smoothstep is flat at both ends. With the default curve a slip of 0.6 gives t = 0.5 and
        // a value of 0.75.
        const double smooth = t * t * (3.0 - 2.0 * t);
        v = extremumValue + (asymptoteValue - extremumValue) * smooth;
    } else {
        v = asymptoteValue;
    }
    v *= stiffness;
    return slip < 0.0 ? -v : v;
}

// Differentiates evaluate branch by branch, so a change to either function must be mirrored in the
// other. No sign is restored because the derivative of an odd function is even. The default curve
// gives 3.75 at zero slip and -1.875 at 0.6.
double WheelFrictionCurve::slope(double slip) const {
    const double s = std::abs(slip);
    double k;
    if (s <= extremumSlip && extremumSlip > 0.0) {
        const double t = s / extremumSlip;
        k = extremumValue * 1.5 * (1.0 - t * t) / extremumSlip;
    } else if (s < asymptoteSlip && asymptoteSlip > extremumSlip) {
        const double span = asymptoteSlip - extremumSlip;
        const double t = (s - extremumSlip) / span;
        k = (asymptoteValue - extremumValue) * 6.0 * t * (1.0 - t) / span;
    } else {
        k = 0.0;
    }
    return k * stiffness;
}

Rigidbody* WheelCollider::attachedRigidbody() const { return object().getInParent<Rigidbody>(); }

void WheelCollider::getWorldPose(Vec3& pos, Quat& rot) const {
    const Object& o = object();
    const Vec3 mount = o.transformPoint(center);
    const Vec3 down = -o.up();
    const double travel = suspensionDistance * std::abs(o.lossyScale().y);  // compression is in world metres
    // The wheel hangs by the travel left over: 0.3 of travel compressed by 0.1 puts it 0.2 below
    // the mount. The clamp keeps it from rising above the mount.
    pos = mount + down * std::max(0.0, travel - compression_);
    // Read right to left: spin about the axle first, then steer, then the object's rotation.
    // Swapping the last two factors would leave the axle unsteered.
    rot = o.rotation() * glm::angleAxis(steerAngle * kDegToRad, kUp) * glm::angleAxis(spinAngle_ * kDegToRad, kRight);
}

// ----- world -----

PhysicsWorld::PhysicsWorld() { matrix_.fill(0xFFFFFFFFu); }

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    a &= 31;
    b &= 31;
    const bool now = layersCollide(a, b);
    // Returning early keeps matrixVersion_ unchanged unless the matrix really changes.
    if (now == collide) return;
    auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
    if (collide) {
        // Both rows are written because layersCollide reads only the row of its first argument.
        matrix_[ua] |= 1u << b;
        matrix_[ub] |= 1u << a;
    } else {
        matrix_[ua] &= ~(1u << b);
        matrix_[ub] &= ~(1u << a);
    }
    ++matrixVersion_;
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    return (matrix_[static_cast<std::size_t>(a & 31)] >> (b & 31)) & 1u;
}

// ----- contact tracking -----

namespace {

// The second entry stays null when the body sits on the collider's own object, so its components
// are not called twice.
void receivers(Collider& c, Rigidbody* rb, Object* out[2]) {
    out[0] = &c.object();
    out[1] = nullptr;
    if (rb && &rb->object() != out[0]) out[1] = &rb->object();
}

// Components are walked by index: a callback may add components (the vector
// may grow), while removals wait for the end of the frame.
template <class F>
void deliver(Object* targets[2], F&& f) {
    for (int i = 0; i < 2; ++i) {
        Object* o = targets[i];
        if (!o) continue;
        // The count is taken up front, so components added by a callback don't receive the current
        // event.
        const std::size_t n = o->components().size();
        for (std::size_t k = 0; k < n && k < o->components().size(); ++k) {
            Component* c = o->components()[k].get();
            if (c->isActiveAndEnabled()) f(*c);
        }
    }
}

using Phase = ContactTracker::Phase;

void send(const PairReport& r, Phase phase) {
    Object* ta[2];
    Object* tb[2];
    // Both receiver lists are settled before the first callback, so a callback that moves objects
    // in the hierarchy can't change who is told.
    receivers(*r.a, r.bodiesKnown ? r.bodyA : r.a->attachedRigidbody(), ta);
    receivers(*r.b, r.bodiesKnown ? r.bodyB : r.b->attachedRigidbody(), tb);
    if (r.trigger) {
        deliver(ta, [&](Component& c) {
            if (phase == Phase::Enter) c.onTriggerEnter(*r.b);
            if (phase == Phase::Stay) c.onTriggerStay(*r.b);
            if (phase == Phase::Exit) c.onTriggerExit(*r.b);
        });
        deliver(tb, [&](Component& c) {
            if (phase == Phase::Enter) c.onTriggerEnter(*r.a);
            if (phase == Phase::Stay) c.onTriggerStay(*r.a);
            if (phase == Phase::Exit) c.onTriggerExit(*r.a);
        });
        return;
    }
    // The reported normal points from b towards a, so it suits a's side as it is and is negated
    // for b's.
    const Collision forA{r.b, r.point, r.normal, r.relativeVelocity};
    const Collision forB{r.a, r.point, -r.normal, -r.relativeVelocity};
    deliver(ta, [&](Component& c) {
        if (phase == Phase::Enter) c.onCollisionEnter(forA);
        if (phase == Phase::Stay) c.onCollisionStay(forA);
        if (phase == Phase::Exit) c.onCollisionExit(forA);
    });
    deliver(tb, [&](Component& c) {
        if (phase == Phase::Enter) c.onCollisionEnter(forB);
        if (phase == Phase::Stay) c.onCollisionStay(forB);
        if (phase == Phase::Exit) c.onCollisionExit(forB);
    });
}

}  // namespace

// The slot is marked free rather than erased, since index_ refers to other slots by position.
void ContactTracker::release(std::size_t slot) {
    Slot& s = slots_[slot];
    index_.erase(s.key);
    s.used = false;
    free_.push_back(slot);
}

// Bookkeeping comes first and callbacks last. calls_ points into `touching`, which must stay
// unchanged until this returns, and a callback must not call dispatch again, as that would clear
// the lists being walked.
void ContactTracker::dispatch(Scene&, const std::vector<PairReport>& touching) {
    ++stepNo_;
    calls_.clear();
    exits_.clear();
    for (const PairReport& r : touching) {
        if (!r.a || !r.b || r.a == r.b) continue;
        // Ordering the two pointers gives (a, b) and (b, a) the same key. The report keeps its own
        // order, which its normal depends on.
        const Key k = r.a < r.b ? Key{r.a, r.b} : Key{r.b, r.a};
        auto it = index_.find(k);
        if (it == index_.end()) {
            std::size_t slot;
            if (free_.empty()) {
                slot = slots_.size();
                slots_.emplace_back();
            } else {
                slot = free_.back();
                free_.pop_back();
            }
            slots_[slot] = Slot{k, r, stepNo_, true};
            index_.emplace(k, slot);
            calls_.push_back({&r, Phase::Enter});
        } else {
            Slot& s = slots_[it->second];
            if (s.seen == stepNo_) continue;  // reported twice in one step
            s.seen = stepNo_;
            // Keeps the latest contact data, which the exit call will carry once the pair parts.
            s.report = r;
            calls_.push_back({&r, Phase::Stay});
        }
    }
    // Pairs not stamped with this step's number have stopped touching. This must follow the loop
    // above, which does the stamping.
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].used && slots_[i].seen != stepNo_) {
            exits_.push_back(slots_[i].report);
            // A body named steps ago may be gone by now (its component
            // removed); look the bodies up again.
            exits_.back().bodiesKnown = false;
            release(i);
        }

    // Slots are already up to date here, so a callback that leads to forget doesn't disturb the
    // loops over them.
    for (auto& [r, phase] : calls_) send(*r, phase);
    for (auto& r : exits_) send(r, Phase::Exit);
}

void ContactTracker::forget(const Collider& c) {
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].used && (slots_[i].key.a == &c || slots_[i].key.b == &c)) release(i);
}

}  // namespace eng
