#pragma once
// Physics components and the seam to the physics world.
//
// The components hold the state game code reads and writes; the physics
// world (PhysicsWorld, implemented on Bullet) mirrors them. Setting a
// velocity or adding a force takes effect at the next physics step; reading
// a velocity gives the last step's result or the value just set.
//
// Layers: every object has a layer 0..31; a collision switch per pair of
// layers decides whether colliders on them touch (contacts and triggers).

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace eng {

class Rigidbody;
class Scene;

enum class ForceMode {
    Force,           // mass * distance / time^2, applied over the step
    Acceleration,    // distance / time^2, mass ignored
    Impulse,         // mass * distance / time, applied at once
    VelocityChange,  // distance / time, mass ignored
};

// Movement constraints, one bit per axis.
enum Constraint : unsigned {
    kFreezeNone = 0,
    kFreezePositionX = 1u << 0,
    kFreezePositionY = 1u << 1,
    kFreezePositionZ = 1u << 2,
    kFreezeRotationX = 1u << 3,
    kFreezeRotationY = 1u << 4,
    kFreezeRotationZ = 1u << 5,
    kFreezePosition = 7u,
    kFreezeRotation = 7u << 3,
    kFreezeAll = 63u,
};

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center{0.0};  // in the object's own axes

    // The rigid body this collider moves with: on its own object or the
    // nearest parent; nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    // Colliders on hidden objects or disabled colliders take no part.
    bool participates() const { return isActiveAndEnabled(); }

    // Kept by the physics world; not for game code.
    void* backendData = nullptr;
};

class BoxCollider : public Behaviour<BoxCollider, Collider> {
public:
    Vec3 size{1.0};  // full extents in the object's own axes, before its scale
    void remapRefs(const RefRemap&) override { backendData = nullptr; }
};

class SphereCollider : public Behaviour<SphereCollider, Collider> {
public:
    double radius = 0.5;  // before the object's scale (largest axis)
    void remapRefs(const RefRemap&) override { backendData = nullptr; }
};

// Implemented by the physics world for a body it simulates.
class RigidbodyBackend {
public:
    virtual ~RigidbodyBackend() = default;
    virtual Vec3 velocity() const = 0;
    virtual void setVelocity(const Vec3& v) = 0;
    virtual Vec3 angularVelocity() const = 0;
    virtual void setAngularVelocity(const Vec3& w) = 0;
    virtual void addForce(const Vec3& f, ForceMode mode) = 0;
    virtual void addForceAtPosition(const Vec3& f, const Vec3& worldPoint, ForceMode mode) = 0;
    virtual void addTorque(const Vec3& t, ForceMode mode) = 0;
    virtual void settingsChanged() = 0;  // mass, drag, constraints, kinematic
    virtual Vec3 worldCenterOfMass() const = 0;
};

class Rigidbody : public Behaviour<Rigidbody> {
public:
    double mass = 1.0;  // kg
    // Linear and angular drag, per second. Each step the velocity is scaled by
    // max(0, 1 - drag * dt) (the form mainstream engines use), so a drag of
    // 0.01 removes about 1 % of the speed per second.
    double drag = 0.0;
    double angularDrag = 0.05;
    bool useGravity = true;
    bool isKinematic = false;  // moved by setting its pose; pushes others
    // Without a custom centre of mass the world puts it at the volume-weighted
    // centre of the body's colliders. A custom one is in metres along the
    // body's own axes from its object's origin (not scaled with the object).
    bool useCustomCenterOfMass = false;
    Vec3 centerOfMass{0.0};
    // The fields above may be set directly; the world reads them every step.

    unsigned constraints() const { return constraints_; }
    void setConstraints(unsigned c);
    void setDrag(double d);
    void setAngularDrag(double d);
    void setMass(double m);

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& w);
    // Velocity in the body's own axes (x right, y up, z forward).
    Vec3 localVelocity() const;

    void addForce(const Vec3& f, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const Vec3& localF, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vec3& f, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& t, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const Vec3& localT, ForceMode mode = ForceMode::Force);
    // Velocity of a world point moving with the body.
    Vec3 pointVelocity(const Vec3& worldPoint) const;
    Vec3 worldCenterOfMass() const;

    void remapRefs(const RefRemap&) override { backend_ = nullptr; }

    // The physics world attaches itself here; without one (tests of pure game
    // logic) the body keeps the values it is given and never moves.
    void setBackend(RigidbodyBackend* b) { backend_ = b; }
    RigidbodyBackend* backend() const { return backend_; }

private:
    unsigned constraints_ = kFreezeNone;
    Vec3 velocity_{0.0};
    Vec3 angularVelocity_{0.0};
    RigidbodyBackend* backend_ = nullptr;
};

// Friction curve of a tyre: force factor by slip, rising from (0, 0) to the
// extremum, then falling to the asymptote, scaled by stiffness. The defaults
// are those mainstream engines document for their wheel colliders.
struct WheelFrictionCurve {
    double extremumSlip = 0.4;
    double extremumValue = 1.0;
    double asymptoteSlip = 0.8;
    double asymptoteValue = 0.5;
    double stiffness = 1.0;
    double evaluate(double slip) const;  // slip may be negative: odd function
    double slope(double slip) const;     // d evaluate / d slip (an even function)
};

// The suspension carries its share of the body's weight (its sprung mass)
// and the spring and damper work around the rest point, so a car stands at
// the target position whatever it weighs.
struct JointSpring {
    double spring = 35000.0;       // N/m
    double damper = 4500.0;        // N*s/m
    double targetPosition = 0.5;   // rest point along the travel: 1 fully extended, 0 fully compressed
};

struct WheelHit {
    Vec3 point{0.0};
    Vec3 normal{0.0, 1.0, 0.0};
    Vec3 forwardDir{0.0, 0.0, 1.0};
    Vec3 sidewaysDir{1.0, 0.0, 0.0};
    double force = 0.0;          // suspension force, N
    double forwardSlip = 0.0;    // (spin * radius - forward speed) / max(|forward speed|, 1 m/s)
    double sidewaysSlip = 0.0;   // slip angle, radians, positive when sliding to the right
    Collider* collider = nullptr;
};

// A physics wheel: a suspension ray cast down the wheel's axis and a tyre
// model, on the rigid body of a parent object. The wheel's own object gives
// the suspension's mounting point (plus `center`, the top of the travel) and
// its axes (normally the body's): the ray points down its up axis for
// suspensionDistance + radius, the tyre rolls along its forward axis turned
// by steerAngle. The ray ignores triggers and the body's own colliders and
// hits the layers the wheel object's layer collides with. Radius and travel
// scale with the wheel object's height scale (a smaller car keeps its wheels
// in proportion). A wheel on a hidden object, or on a kinematic or hidden
// body, does not simulate.
class WheelCollider : public Behaviour<WheelCollider> {
public:
    double radius = 0.5;                 // m
    double mass = 20.0;                  // kg
    double wheelDampingRate = 0.25;      // rolling resistance on the spin
    double suspensionDistance = 0.3;     // m of travel
    double forceAppPointDistance = 0.0;  // m above the hit where tyre forces act
    Vec3 center{0.0};
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction{0.4, 1.0, 0.8, 0.5, 1.0};
    WheelFrictionCurve sidewaysFriction{0.2, 1.0, 0.5, 0.75, 1.0};

    double motorTorque = 0.0;  // N*m, positive drives forward
    double brakeTorque = 0.0;  // N*m, >= 0
    double steerAngle = 0.0;   // degrees, positive to the right

    double rpm() const { return rpm_; }
    bool isGrounded() const { return grounded_; }
    bool getGroundHit(WheelHit& hit) const {
        if (grounded_) hit = hit_;
        return grounded_;
    }
    // Pose of the visible wheel: suspension compression, steer and spin.
    void getWorldPose(Vec3& pos, Quat& rot) const;
    Rigidbody* attachedRigidbody() const;
    // Suspension travel compressed in the last step, metres: 0 = fully extended.
    double compression() const { return compression_; }

    void remapRefs(const RefRemap&) override { grounded_ = false; }

    // Written by the physics world each step.
    void setSimState(double rpm, bool grounded, const WheelHit& hit, double compression, double spinAngleDeg) {
        rpm_ = rpm;
        grounded_ = grounded;
        hit_ = hit;
        compression_ = compression;
        spinAngle_ = spinAngleDeg;
    }
    double spinAngle() const { return spinAngle_; }
    // Free for the physics world's per-wheel state.
    double simScratch[8] = {};

private:
    double rpm_ = 0.0;
    bool grounded_ = false;
    WheelHit hit_;
    double compression_ = 0.0;
    double spinAngle_ = 0.0;
};

struct RaycastHit {
    Vec3 point{0.0};
    Vec3 normal{0.0};
    double distance = 0.0;
    Collider* collider = nullptr;
};

// What a contact callback receives: the other collider and where they met.
struct Collision {
    Collider* collider = nullptr;  // the other one
    Vec3 point{0.0};
    Vec3 normal{0.0};              // pointing towards the receiver
    Vec3 relativeVelocity{0.0};
    Object& gameObject() const { return collider->object(); }
    Rigidbody* rigidbody() const { return collider->attachedRigidbody(); }
};

// One pair the physics world found touching in a step. The scene turns the
// list into enter, stay and exit callbacks (see ContactTracker).
struct PairReport {
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;  // at least one of the two is a trigger
    Vec3 point{0.0};
    Vec3 normal{0.0};  // from b towards a
    Vec3 relativeVelocity{0.0};  // a's velocity minus b's
    // The bodies the two move with, when the world knows them (it saves the
    // tracker a search up the hierarchy for every pair in every step).
    bool bodiesKnown = false;
    Rigidbody* bodyA = nullptr;
    Rigidbody* bodyB = nullptr;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    virtual ~PhysicsWorld() = default;

    // Advances the world by one fixed step and reports every touching pair.
    virtual void step(Scene& scene, double dt, std::vector<PairReport>& touching) = 0;
    virtual bool raycast(const Vec3& origin, const Vec3& dir, double maxDistance, RaycastHit& hit,
                         std::uint32_t layerMask = 0xFFFFFFFFu) = 0;

    // Collision switch between two layers (symmetric); all on at start.
    void setLayerCollision(int a, int b, bool collide);
    void ignoreLayerCollision(int a, int b, bool ignore = true) { setLayerCollision(a, b, !ignore); }
    bool layersCollide(int a, int b) const;
    std::uint32_t layerMask(int layer) const { return matrix_[static_cast<std::size_t>(layer & 31)]; }
    std::uint64_t layerMatrixVersion() const { return matrixVersion_; }

    Vec3 gravity{0.0, -9.81, 0.0};

private:
    std::array<std::uint32_t, 32> matrix_{};
    std::uint64_t matrixVersion_ = 1;
};

// A world with nothing in it: bodies keep their state, nothing touches.
class NullPhysics : public PhysicsWorld {
public:
    void step(Scene&, double, std::vector<PairReport>&) override {}
    bool raycast(const Vec3&, const Vec3&, double, RaycastHit&, std::uint32_t) override { return false; }
};

// Turns the touching pairs of successive steps into enter, stay and exit
// callbacks. A pair whose collider left the world (hidden or disabled) exits
// in the next step; a destroyed collider's pairs are forgotten at once,
// without an exit, since its object is gone.
class ContactTracker {
public:
    void dispatch(Scene& scene, const std::vector<PairReport>& touching);
    void forget(const Collider& c);  // the collider is going away
    std::size_t activePairs() const { return index_.size(); }
    enum class Phase { Enter, Stay, Exit };

private:
    struct Key {
        const Collider* a;
        const Collider* b;
        bool operator==(const Key& o) const { return a == o.a && b == o.b; }
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<const void*>{}(k.a) * 31u ^ std::hash<const void*>{}(k.b);
        }
    };
    struct Slot {
        Key key{nullptr, nullptr};
        PairReport report;
        std::uint64_t seen = 0;
        bool used = false;
    };
    void release(std::size_t slot);

    // Pairs live in slots that keep their place, so that hundreds of pairs
    // staying every step cost no reshuffling; exits go in slot order.
    std::vector<Slot> slots_;
    std::vector<std::size_t> free_;
    std::unordered_map<Key, std::size_t, KeyHash> index_;  // the pairs in use and their slots
    std::vector<std::pair<const PairReport*, Phase>> calls_;
    std::vector<PairReport> exits_;
    std::uint64_t stepNo_ = 0;
};

}  // namespace eng
