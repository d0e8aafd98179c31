#include "platform/physics/BulletPhysics.h"

#include "platform/core/Object.h"
#include "platform/physics/WheelSim.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <typeinfo>

namespace eng {

namespace bulletdetail {
struct BodyRec;
}
using bulletdetail::BodyRec;

namespace {

btVector3 bt(const Vec3& v) { return btVector3(btScalar(v.x), btScalar(v.y), btScalar(v.z)); }
Vec3 vec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
// The component order differs between the two libraries: Bullet's constructor takes x, y, z, w,
// while Quat takes w first, as the way back below shows.
btQuaternion bt(const Quat& q) { return btQuaternion(btScalar(q.x), btScalar(q.y), btScalar(q.z), btScalar(q.w)); }
Quat quat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// Contacts count while the shapes are at most this far apart (metres), the
// usual contact offset of mainstream engines; triggers need a real overlap.
constexpr double kContactOffset = 0.01;
// Bullet's default collision margin, kept smaller for thin boxes.
constexpr btScalar kMargin = btScalar(0.04);
// Surface friction of every collider (mainstream engines' default material).
constexpr btScalar kFriction = btScalar(0.6);
constexpr double kOriginGrid = 64.0;

// Tells which record a Proxy belongs to before it is cast down: Static and Trigger are
// ColliderRec, Body is BodyRec. Static means a solid collider that is its own object in the world;
// the game may still move it.
enum class Kind { Static, Trigger, Body };

// What every collision object in the world points to.
struct Proxy {
    Kind kind = Kind::Static;
    std::uint32_t layerBits = 1u;      // the layers of its colliders
    std::uint32_t collideMask = ~0u;   // the layers those collide with
    std::uint64_t movedStep = 0;       // step in which it was last moved or added
    const BodyRec* owner = nullptr;    // the body it belongs to (a body: itself)
    bool dynamic = false;              // a dynamic (not kinematic) body
    bool heard = true;                 // a component its pairs would reach listens to triggers
};

// The user pointer is a void*, so it has to be stored as a Proxy*, which putOwn and BodyRec's
// constructor do with a cast. BodyRec has a second base with virtual methods, so its own address
// and that of its Proxy may differ.
Proxy* proxyOf(const btCollisionObject* o) { return o ? static_cast<Proxy*>(o->getUserPointer()) : nullptr; }
Proxy* proxyOf(const btBroadphaseProxy* p) {
    return p ? proxyOf(static_cast<const btCollisionObject*>(p->m_clientObject)) : nullptr;
}

// Which pairs the world looks at: layers that collide; triggers with
// anything but their own body; other pairs only with a dynamic body in them.
bool wants(const Proxy& a, const Proxy& b) {
    // Both sides must agree. A collider on layer 0 (bits 1) meets one on layer 3 (bits 8) when the
    // first mask contains 8 and the second contains 1.
    if (!(a.collideMask & b.layerBits) || !(b.collideMask & a.layerBits)) return false;
    // The owner has to be non-null before the comparison: two colliders without a body both have a
    // null owner and would otherwise pass for parts of one body.
    if (a.kind == Kind::Trigger || b.kind == Kind::Trigger) return !(a.owner && a.owner == b.owner);
    return a.dynamic || b.dynamic;
}

// Hundreds of pooled volumes lie in the ground and in each other, most of
// them with nobody to tell. Such a pair still has its place in the pair
// list and a contact record, made when it begins and let go when it ends
// as for any other (their order decides the order of every callback and
// of the solver's contacts), but between two standing objects nothing is
// ever computed for it, and it is never reported.
bool unheard(const Proxy& a, const Proxy& b) {
    return (a.kind == Kind::Trigger || b.kind == Kind::Trigger) && !a.heard && !b.heard;
}

// Whether the contact tracker would call a component of `o` for a trigger
// pair: it asks every component, enabled or not.
bool listensToTriggers(const Object& o) {
    for (const auto& c : o.components())
        if (c->physicsListens() & Component::kTriggerCallbacks) return true;
    return false;
}

// One record per collider, owned by Impl::colliders, with the component's backendData pointing
// back at it. The fields under "What the world last saw of it" are copies of what was last handed
// to Bullet; syncCollider compares the component with them to choose between leaving it, moving it
// and placing it again.
struct ColliderRec : Proxy {
    Collider* c = nullptr;
    BoxCollider* box = nullptr;
    SphereCollider* sphere = nullptr;
    // Index in Impl::colliders, kept right by eraseSlot and sortBySceneOrder. syncColliders also
    // uses it as the sort key for scene order.
    std::size_t slot = 0;

    enum class Place { Out, Own, Member };  // out of the world, its own object, part of a body's compound
    Place place = Place::Out;
    BodyRec* body = nullptr;                 // the body it moves with (member or trigger under a body)
    // Bullet's object and the body's compound hold plain pointers to this shape, so whatever
    // replaces or frees it has to deal with them first; see takeOut and buildShape.
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // when Own
    int childIndex = -1;                     // when Member

    bool queued = false;          // in the list of colliders to look at in the next step

    // What the world last saw of it.
    bool resolve = true;          // find its body again before anything else
    std::uint64_t version = 0;    // world version (static), or version below its body (under a body)
    // The body's objVersion when this collider was last posed. It matters for a trigger under a
    // body, which is its own object and has to follow by hand whenever the body moves.
    std::uint64_t bodyVersion = 0;
    const Object* parent = nullptr;
    bool trigger = false;
    int layer = 0;
    Vec3 center{0.0}, size{0.0}, scale{1.0};
    double radius = 0.0;

    // Must cover the same fields as takeSettings, or a change would go unnoticed. The comparison
    // is exact, so the smallest edit counts. Scale is not part of it.
    bool settingsDiffer(const Object& o) const {
        if (c->isTrigger != trigger || c->center != center || o.layer() != layer) return true;
        if (box) return box->size != size;
        return sphere->radius != radius;
    }
    void takeSettings(const Object& o) {
        trigger = c->isTrigger;
        center = c->center;
        layer = o.layer();
        if (box) size = box->size;
        if (sphere) radius = sphere->radius;
    }
};

struct WheelRec {
    WheelCollider* w = nullptr;
    std::size_t slot = 0;
    // The body above it, found again only when parents or bodies changed.
    Rigidbody* rb = nullptr;
    std::uint64_t seenHierarchy = ~std::uint64_t(0), seenBodies = ~std::uint64_t(0);
    double spin = 0.0;      // rad/s
    double spinDeg = 0.0;
    bool live = false;
    // Filled per step.
    btVector3 mount, up, forward;
    double bodyX = 0.0, bodyZ = 0.0;  // mount from the centre of mass, in the body's axes
    double sprungMass = 0.0;
    bool grounded = false;
    btVector3 point, normal;
    double travel = 0.0;    // hit distance from the mount
    double scale = 1.0;     // of the wheel object: radius and travel grow with it
    ColliderRec* groundCollider = nullptr;
};

}  // namespace

namespace bulletdetail {

// One record per Rigidbody, serving as the backend the component calls between steps. The Bullet
// body lives as long as the record, while its compound shape is replaced on each rebuild. Its
// origin in Bullet is the centre of mass, not the object's origin; bodyPose and writeBack convert
// between the two.
struct BodyRec : Proxy, RigidbodyBackend {
    BulletPhysics::Impl* world = nullptr;
    Rigidbody* rb = nullptr;
    std::size_t slot = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRec*> members;  // compound children in child order
    bool inWorld = false;
    // Set when members, scale, kinematic state or centre of mass settings change, and while the
    // body is out of the world. syncBodiesAfter then calls rebuildBody, which clears it.
    bool rebuild = true;
    bool kinematic = false;
    std::uint64_t objVersion = 0;      // the body object's world version this step
    // While it equals objVersion the object stands where the body stands. A difference means the
    // game moved the object, and the body is teleported after it.
    std::uint64_t writtenVersion = 0;  // ... as the world last set or read it
    Vec3 com{0.0};                     // centre of mass in the body's axes from the object's origin, metres
    Vec3 scale{1.0};
    bool customCom = false;
    Vec3 customComValue{0.0};
    // The Rigidbody's mass as last handed to Bullet, which syncMass compares with; -1 for a
    // kinematic body.
    double mass = 0.0;
    // The start value is that of a solid cube with sides of 1 m: (1 + 1) / 12 = 1/6 about each
    // axis. rebuildBody uses the same for a body without colliders.
    btVector3 inertiaPerKg{btScalar(1.0 / 6.0), btScalar(1.0 / 6.0), btScalar(1.0 / 6.0)};
    unsigned constraints = 0;
    bool gravity = true;
    // Motion just before Bullet solves the step. report needs it for the speed at which things
    // met, and writeBack to tell a body that has been at rest throughout.
    btVector3 preVel{0, 0, 0}, preAng{0, 0, 0}, preCom{0, 0, 0};
    std::vector<WheelRec*> stepWheels;

    BodyRec() {
        kind = Kind::Body;
        owner = this;
        compound = std::make_unique<btCompoundShape>(true, 0);
        // Mass 1 and the empty compound only make a valid body to start with; rebuildBody sets the
        // real ones. Because the body exists from the beginning, velocities can be set before the
        // first step puts it into the world.
        btRigidBody::btRigidBodyConstructionInfo info(1.0, nullptr, compound.get(), btVector3(1, 1, 1));
        info.m_friction = kFriction;
        body = std::make_unique<btRigidBody>(info);
        body->setUserPointer(static_cast<Proxy*>(this));
        body->setDamping(0, 0);  // drag is ours, see applyDrag
        body->setSleepingThresholds(0, 0);
    }

    // The floor keeps the inverse mass finite when the component's mass is zero or negative.
    double bodyMass() const { return std::max(rb->mass, 1e-6); }
    btVector3 factorLinear() const { return body->getLinearFactor(); }
    btVector3 factorAngular() const { return body->getAngularFactor(); }
    btVector3 toWorld(const Vec3& p) const;
    // Turns the diagonal inverse inertia from the body's axes into world axes as R * D * R^T;
    // scaled() multiplies the columns of R, which gives R * D.
    btMatrix3x3 invInertiaWorld() const {
        const btMatrix3x3& B = body->getWorldTransform().getBasis();
        return B.scaled(body->getInvInertiaDiagLocal()) * B.transpose();
    }

    Vec3 velocity() const override { return vec(body->getLinearVelocity()); }
    void setVelocity(const Vec3& v) override {
        // The factor is 0 on a frozen axis, so a velocity set by the game cannot break a freeze. A
        // kinematic body takes its velocity from the motion of its object instead.
        if (!kinematic) body->setLinearVelocity(bt(v) * factorLinear());
    }
    Vec3 angularVelocity() const override { return vec(body->getAngularVelocity()); }
    void setAngularVelocity(const Vec3& w) override {
        if (!kinematic) body->setAngularVelocity(bt(w) * factorAngular());
    }
    // Acceleration and VelocityChange are per kilogram; Impulse and
    // VelocityChange act at once, the other two over the step.
    btVector3 massScaled(const Vec3& f, ForceMode mode) const {
        // Bullet wants newtons or newton seconds, so per-kilogram modes are multiplied by the
        // mass. A VelocityChange of 2 on a body of 1000 kg becomes an impulse of 2000, which
        // Bullet divides back to 2 m/s.
        const bool perKg = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
        return perKg ? bt(f) * btScalar(bodyMass()) : bt(f);
    }
    static bool atOnce(ForceMode mode) { return mode == ForceMode::Impulse || mode == ForceMode::VelocityChange; }

    void addForce(const Vec3& f, ForceMode mode) override {
        if (kinematic) return;
        // Has to come before massScaled: the scaling uses the component's current mass, and Bullet
        // must divide by the same one.
        syncMass();
        const btVector3 v = massScaled(f, mode);
        if (atOnce(mode))
            body->applyCentralImpulse(v);
        else
            body->applyCentralForce(v);
    }
    void addForceAtPosition(const Vec3& f, const Vec3& worldPoint, ForceMode mode) override {
        if (kinematic) return;
        syncMass();
        // The lever arm is measured from the centre of mass, so the body has to stand where its
        // object is now before the arm is taken.
        catchUp();
        const btVector3 rel = toWorld(worldPoint) - body->getCenterOfMassPosition();
        const btVector3 v = massScaled(f, mode);
        if (atOnce(mode))
            body->applyImpulse(v, rel);
        else
            body->applyForce(v, rel);
    }
    void addTorque(const Vec3& t, ForceMode mode) override {
        if (kinematic) return;
        syncMass();
        const btVector3 v = bt(t);
        switch (mode) {
            case ForceMode::Force: body->applyTorque(v); break;
            case ForceMode::Acceleration: {
                // Bullet takes a torque and divides by the inertia, so the wanted angular
                // acceleration is first multiplied by the inertia tensor in world axes, R * I *
                // R^T. An axis whose inverse inertia is 0 gets 0 here rather than a division by
                // zero.
                const btMatrix3x3& B = body->getWorldTransform().getBasis();
                const btVector3 inv = body->getInvInertiaDiagLocal();
                const btVector3 I(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                                  inv.z() > 0 ? 1 / inv.z() : 0);
                body->applyTorque(B.scaled(I) * B.transpose() * v);
                break;
            }
            case ForceMode::Impulse: body->applyTorqueImpulse(v); break;
            case ForceMode::VelocityChange:
                // A change of velocity needs no inertia, so it is added directly. The factor keeps
                // frozen axes still.
                body->setAngularVelocity(body->getAngularVelocity() + v * factorAngular());
                break;
        }
    }
    void settingsChanged() override;
    Vec3 worldCenterOfMass() const override;
    // The game may have moved the body's object since the last step (a new run
    // puts the car back at the start): pushes at a point and the centre of
    // mass must use where it is now, and its wheels' ground hits are stale.
    void catchUp();

    // Mass may change between steps; impulses must already use the new one.
    void syncMass() {
        if (kinematic || rb->mass == mass) return;
        mass = rb->mass;
        const double m = bodyMass();
        // The inertia grows in step with the mass, as the shape has not changed. The world tensor
        // is refreshed right after, since torque impulses use it at once and not only in the next
        // step.
        body->setMassProps(btScalar(m), inertiaPerKg * btScalar(m));
        body->updateInertiaTensor();
    }
};

}  // namespace bulletdetail

namespace {

// Ray casts are ours: Bullet's convex ray test loses its accuracy on long
// boxes (a ground tile kilometres long), and every shape here is a box or a
// sphere, which have exact answers. Bullet's broadphase still picks the
// candidates. Works in the world's own coordinates, in double.
struct RayCast : btBroadphaseRayCallback {
    Vec3 from, dir;
    double length;
    std::uint32_t mask;
    const Proxy* ignore;
    bool hitFromInside;  // a ray starting inside a shape hits it at once (wheels)
    // Starts at the ray's length, so it is both the limit and the nearest distance so far.
    double best;
    Vec3 normal{0.0, 1.0, 0.0};
    ColliderRec* rec = nullptr;

    RayCast(const Vec3& origin, const Vec3& unitDir, double len, std::uint32_t layerMask, const Proxy* ign,
            bool inside)
        : from(origin), dir(unitDir), length(len), mask(layerMask), ignore(ign), hitFromInside(inside), best(len) {
        // Bullet's broadphase reads the inverse direction, the signs and the maximum distance to
        // test bounding boxes, and the caller has to fill them. A large number stands for 1/0 on
        // an axis the ray does not move along.
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = unitDir[i] == 0.0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0 / unitDir[i]);
            m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
        }
        m_lambda_max = btScalar(len);
    }

    bool process(const btBroadphaseProxy* p) override {
        Proxy* pr = proxyOf(p);
        // A body's layerBits join those of its members, so this passes a body when one member may
        // match; test() then checks each member on its own. Returning true lets the search go on,
        // since boxes do not arrive in order of distance.
        if (!pr || pr->kind == Kind::Trigger || pr == ignore || !(pr->layerBits & mask)) return true;
        const auto* co = static_cast<const btCollisionObject*>(p->m_clientObject);
        if (pr->kind == Kind::Body) {
            // Child transforms are relative to the centre of mass, which is the body's origin in
            // Bullet, so the product is each member's pose in the world.
            const auto* b = static_cast<const BodyRec*>(pr);
            for (std::size_t i = 0; i < b->members.size(); ++i)
                test(b->members[i], co->getWorldTransform() * b->compound->getChildTransform(static_cast<int>(i)));
        } else {
            test(static_cast<ColliderRec*>(pr), co->getWorldTransform());
        }
        return true;
    }

    void test(ColliderRec* r, const btTransform& t) {
        if (!(r->layerBits & mask)) return;
        double at;
        Vec3 n;
        const bool hit = r->shape->getShapeType() == BOX_SHAPE_PROXYTYPE
                             ? againstBox(static_cast<const btBoxShape&>(*r->shape), t, at, n)
                             : againstSphere(static_cast<const btSphereShape&>(*r->shape), t, at, n);
        // The strict comparison means that a hit exactly at the full length does not count, and
        // that of two equally near shapes the one tested first stays.
        if (hit && at < best) {
            best = at;
            normal = n;
            rec = r;
        }
    }

    // Cuts the ray with the three pairs of parallel faces and keeps the stretch inside all of
    // them: the latest entry and the earliest exit. For half extents of 0.5 at the origin and a
    // ray from (0, 2, 0) straight down, the y faces give 2.5 and 1.5; swapped, the entry is 1.5
    // and the normal +y.
    bool againstBox(const btBoxShape& box, const btTransform& t, double& at, Vec3& n) const {
        const btMatrix3x3& B = t.getBasis();
        const Vec3 c = vec(t.getOrigin());
        Vec3 axes[3];
        for (int i = 0; i < 3; ++i) axes[i] = vec(B.getColumn(i));
        const Vec3 h = vec(box.getHalfExtentsWithMargin());
        double tmin = -1e300, tmax = 1e300;
        int enter = -1;
        double enterSign = 1.0;
        for (int i = 0; i < 3; ++i) {
            const double o = glm::dot(from - c, axes[i]);
            const double d = glm::dot(dir, axes[i]);
            // The ray runs parallel to this pair of faces: outside them it can never hit, between
            // them they set no limit.
            if (std::abs(d) < 1e-15) {
                if (std::abs(o) > h[i]) return false;
                continue;
            }
            double t1 = (-h[i] - o) / d, t2 = (h[i] - o) / d;
            double sign = -1.0;  // entering through the face on the negative side
            if (t1 > t2) {
                std::swap(t1, t2);
                sign = 1.0;
            }
            if (t1 > tmin) {
                tmin = t1;
                enter = i;
                enterSign = sign;
            }
            tmax = std::min(tmax, t2);
            if (tmin > tmax || tmax < 0.0) return false;
        }
        // Entry lies behind the start and exit ahead of it, so the ray begins inside the box.
        // Wheels take this as a hit at distance 0 whose normal points back along the ray; others
        // see nothing.
        if (tmin < 0.0) {
            if (!hitFromInside) return false;
            at = 0.0;
            n = -dir;
            return true;
        }
        if (tmin > length || enter < 0) return false;
        at = tmin;
        n = axes[enter] * enterSign;
        return true;
    }

    // Solves |m + t * dir| = r for the nearer t, which relies on dir having length 1. With radius
    // 1 at the origin and a ray from (0, 3, 0) straight down, b = -3, cc = 8 and disc = 1, so the
    // hit is at 3 - 1 = 2.
    bool againstSphere(const btSphereShape& sphere, const btTransform& t, double& at, Vec3& n) const {
        const Vec3 c = vec(t.getOrigin());
        const double r = sphere.getRadius();
        const Vec3 m = from - c;
        const double b = glm::dot(m, dir);
        const double cc = glm::dot(m, m) - r * r;
        // Starting outside the sphere and heading away from its centre, so there is nothing ahead.
        if (cc > 0.0 && b > 0.0) return false;
        const double disc = b * b - cc;
        if (disc < 0.0) return false;
        const double hit = -b - std::sqrt(disc);
        // A start outside has been handled above, so a negative distance means that the ray begins
        // inside the sphere.
        if (hit < 0.0) {
            if (!hitFromInside) return false;
            at = 0.0;
            n = -dir;
            return true;
        }
        if (hit > length) return false;
        at = hit;
        n = (from + dir * hit - c) / r;
        return true;
    }
};

// A pair the near callback looked at in this step.
struct Processed {
    btCollisionAlgorithm* algorithm;
    Proxy* a;
    Proxy* b;
};

// Bullet joins bodies into islands by walking every pair in the list each
// step for the few whose two objects both merge islands (two dynamic
// bodies). The dispatcher, which walks the list anyway, copies those, in
// list order, and while the islands are made the list shows only them.
struct PairCache : btHashedOverlappingPairCache {
    btBroadphasePairArray merging;
    bool islands = false;
    btBroadphasePair* getOverlappingPairArrayPtr() override {
        if (!islands) return btHashedOverlappingPairCache::getOverlappingPairArrayPtr();
        return merging.size() ? &merging[0] : nullptr;
    }
    const btBroadphasePair* getOverlappingPairArrayPtr() const override {
        if (!islands) return btHashedOverlappingPairCache::getOverlappingPairArrayPtr();
        return merging.size() ? &merging[0] : nullptr;
    }
    int getNumOverlappingPairs() const override {
        return islands ? merging.size() : btHashedOverlappingPairCache::getNumOverlappingPairs();
    }
};

struct World : btDiscreteDynamicsWorld {
    PairCache& cache;
    World(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c, PairCache& pc)
        : btDiscreteDynamicsWorld(d, b, s, c), cache(pc) {}
    void calculateSimulationIslands() override {
        cache.islands = true;
        btDiscreteDynamicsWorld::calculateSimulationIslands();
        cache.islands = false;
        islandTags.clear();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            const int tag = m_nonStaticRigidBodies[i]->getIslandTag();
            if (tag >= 0 && std::find(islandTags.begin(), islandTags.end(), tag) == islandTags.end()) islandTags.push_back(tag);
        }
    }
    std::vector<int> islandTags;  // of the last step's islands
};

// What a pair nobody hears holds in place of Bullet's own algorithm: only
// its contact record, made when the pair is first seen and let go when the
// pair ends, as every algorithm for these shapes does, so the list of
// records changes exactly as it would; nothing is ever computed for it.
struct SilentAlgorithm : btCollisionAlgorithm {
    btPersistentManifold* manifold;
    SilentAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObject* a, const btCollisionObject* b)
        : btCollisionAlgorithm(ci), manifold(m_dispatcher->getNewManifold(a, b)) {}
    ~SilentAlgorithm() override { m_dispatcher->releaseManifold(manifold); }
    void processCollision(const btCollisionObjectWrapper*, const btCollisionObjectWrapper*, const btDispatcherInfo&,
                          btManifoldResult*) override {}
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return btScalar(1);
    }
    void getAllContactManifolds(btManifoldArray& out) override { out.push_back(manifold); }
};

struct Dispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    std::uint64_t step = 0;
    std::vector<Processed> processed;  // the pairs looked at in this step
    // Bullet would skip pairs of two resting objects; which pairs count is
    // ours to say (a static trigger meets a static collider).
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        const Proxy* pa = proxyOf(a);
        const Proxy* pb = proxyOf(b);
        if (pa && pb) return wants(*pa, *pb);
        return btCollisionDispatcher::needsCollision(a, b);
    }
    // The pair list in its own order, as Bullet walks it, without two calls
    // through pointers for each of the hundreds of pairs that need nothing.
    void dispatchAllCollisionPairs(btOverlappingPairCache* cache, const btDispatcherInfo& info, btDispatcher*) override {
        btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
        btBroadphasePairArray& merging = static_cast<PairCache*>(cache)->merging;
        merging.resize(0);
        for (int i = 0; i < pairs.size(); ++i) {
            btBroadphasePair& p = pairs[i];
            if (p.m_internalTmpValue == kSettled) continue;  // standing objects, which merge nothing
            near(p, info);
            const auto* o0 = static_cast<const btCollisionObject*>(p.m_pProxy0->m_clientObject);
            const auto* o1 = static_cast<const btCollisionObject*>(p.m_pProxy1->m_clientObject);
            if (o0 && o1 && o0->mergesSimulationIslands() && o1->mergesSimulationIslands()) merging.push_back(p);
        }
    }
    // Marks a pair that holds a SilentAlgorithm, in the pair itself (Bullet
    // clears the field when it makes a pair and leaves it alone after), so
    // that walking past it touches nothing else.
    static constexpr int kSettled = 1;
    void silence(btBroadphasePair& pair, const btCollisionObject* a, const btCollisionObject* b) {
        btCollisionAlgorithmConstructionInfo ci(this, 1);
        pair.m_algorithm = new (allocateCollisionAlgorithm(sizeof(SilentAlgorithm))) SilentAlgorithm(ci, a, b);
        pair.m_internalTmpValue = kSettled;
    }
    // The pair is heard now: it gets Bullet's algorithm when next looked at.
    void unsilence(btBroadphasePair& pair) {
        pair.m_algorithm->~btCollisionAlgorithm();
        freeCollisionAlgorithm(pair.m_algorithm);
        pair.m_algorithm = nullptr;
        pair.m_internalTmpValue = 0;
    }
    void near(btBroadphasePair& pair, const btDispatcherInfo& info);

    // What the solver's islands are built from: Bullet walks every contact
    // record each step and keeps those with an awake object in them, which
    // here means a body; standing colliders and triggers always rest. So it
    // is shown only the records with a body in them, in their order in the
    // full list (where they stand in it is kept by Bullet as it swaps).
    mutable std::vector<btPersistentManifold*> moving;
    mutable bool movingChanged = false;
    static bool withBody(const btCollisionObject* a, const btCollisionObject* b) {
        const Proxy* pa = proxyOf(a);
        const Proxy* pb = proxyOf(b);
        return !pa || !pb || pa->kind == Kind::Body || pb->kind == Kind::Body;
    }
    btPersistentManifold* getNewManifold(const btCollisionObject* a, const btCollisionObject* b) override {
        btPersistentManifold* m = btCollisionDispatcher::getNewManifold(a, b);
        if (withBody(a, b)) {
            moving.push_back(m);
            movingChanged = true;
        }
        return m;
    }
    void releaseManifold(btPersistentManifold* m) override {
        auto it = std::find(moving.begin(), moving.end(), m);
        if (it != moving.end()) moving.erase(it);
        btCollisionDispatcher::releaseManifold(m);
        movingChanged = true;  // the last record of the full list took this one's place
    }
    int getNumManifolds() const override {
        if (movingChanged) {
            std::sort(moving.begin(), moving.end(),
                      [](const btPersistentManifold* x, const btPersistentManifold* y) { return x->m_index1a < y->m_index1a; });
            movingChanged = false;
        }
        return static_cast<int>(moving.size());
    }
    btPersistentManifold* getManifoldByIndexInternal(int i) override { return moving[static_cast<std::size_t>(i)]; }
    int allManifolds() const { return btCollisionDispatcher::getNumManifolds(); }
};

// Pairs of two static colliders or triggers are looked at only when one of
// them moved (what they found the last time still holds, and hundreds of
// pooled objects stand still), and never if nobody hears of them. A pair
// with a body in it is looked at every step.
void Dispatcher::near(btBroadphasePair& pair, const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const Proxy* a = proxyOf(o0);
    const Proxy* b = proxyOf(o1);
    const bool standing = a && b && a->kind != Kind::Body && b->kind != Kind::Body;
    const bool silent = a && b && unheard(*a, *b);
    if (standing && silent && !pair.m_algorithm) {
        silence(pair, o0, o1);
        return;
    }
    if (pair.m_algorithm && standing && a->movedStep != step && b->movedStep != step) return;
    btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1, -1);
    btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1, -1);
    if (!pair.m_algorithm) pair.m_algorithm = findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (!pair.m_algorithm) return;
    btManifoldResult result(&w0, &w1);
    pair.m_algorithm->processCollision(&w0, &w1, info, &result);
    if (!silent) processed.push_back({pair.m_algorithm, proxyOf(o0), proxyOf(o1)});
}

struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Proxy* a = proxyOf(p0);
        const Proxy* b = proxyOf(p1);
        return a && b && wants(*a, *b);
    }
};

// Colliders of one body may lie on different layers: each child pair is
// checked on its own.
bool childPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    // Shapes carry the ColliderRec itself, unlike collision objects, which carry a Proxy. A shape
    // without a record, such as a compound, is let through.
    const auto* a = static_cast<const ColliderRec*>(s0->getUserPointer());
    const auto* b = static_cast<const ColliderRec*>(s1->getUserPointer());
    if (!a || !b) return true;
    return (a->collideMask & b->layerBits) && (b->collideMask & a->layerBits);
}

// Finds the collider behind one side of a contact. An object that is a collider itself ignores the
// index; for a body it counts the compound's children, which stand in the order of members. An
// index outside the list, such as -1, falls back to the first member.
ColliderRec* colliderAt(Proxy* p, int childIndex) {
    if (!p) return nullptr;
    if (p->kind != Kind::Body) return static_cast<ColliderRec*>(p);
    auto* b = static_cast<BodyRec*>(p);
    if (b->members.empty()) return nullptr;
    if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= b->members.size()) childIndex = 0;
    return b->members[static_cast<std::size_t>(childIndex)];
}

double volumeOf(const ColliderRec& r) {
    if (r.shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const btVector3 h = static_cast<btBoxShape*>(r.shape.get())->getHalfExtentsWithMargin();
        return 8.0 * h.x() * h.y() * h.z();
    }
    const double rad = static_cast<btSphereShape*>(r.shape.get())->getRadius();
    return 4.0 / 3.0 * kPi * rad * rad * rad;
}

// Inertia per kilogram of one collider about its own centre, in its own axes.
btVector3 inertiaPerKgOf(const ColliderRec& r) {
    if (r.shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        // Doubled to full side lengths: a box of 2 by 1 by 1 m gives (1 + 1) / 12 = 1/6 about x
        // and (4 + 1) / 12 = 5/12 about y and z.
        const btVector3 h = static_cast<btBoxShape*>(r.shape.get())->getHalfExtentsWithMargin() * 2;
        return btVector3(h.y() * h.y() + h.z() * h.z(), h.x() * h.x() + h.z() * h.z(),
                         h.x() * h.x() + h.y() * h.y()) /
               12;
    }
    const btScalar rad = static_cast<btSphereShape*>(r.shape.get())->getRadius();
    return btVector3(1, 1, 1) * (btScalar(0.4) * rad * rad);
}

}  // namespace

// ----------------------------------------------------------------------------

struct BulletPhysics::Impl {
    BulletPhysics& self;
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
    PairCache pairCache;
    btDbvtBroadphase broadphase{&pairCache};
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &config, pairCache};
    PairFilter filter;

    std::vector<std::unique_ptr<ColliderRec>> colliders;
    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::vector<std::unique_ptr<WheelRec>> wheels;
    // Colliders to look at in the next step: added, moved (they or anything
    // above them), shown, hidden, enabled or disabled since the last one, and
    // those still waiting for their body. The rest stand as they stood.
    std::vector<ColliderRec*> dirty;
    // Changes places with dirty at the start of syncColliders, so a collider queued again during
    // the pass waits for the next step.
    std::vector<ColliderRec*> work;
    std::size_t ownCount = 0;  // colliders that are their own objects in the world

    Vec3 origin{0.0};
    double rebaseDistance = 256.0;
    int wheelSubsteps = 10;
    std::uint64_t step = 0;
    std::uint64_t matrixVersion = 0;
    // Starts at a value no early version will have, so the first step treats the hierarchy as
    // changed.
    std::uint64_t hierarchyVersion = ~std::uint64_t(0);
    std::array<std::uint32_t, 32> matrix{};
    Vec3 gravity{0.0};
    bool gravitySet = false;
    // Set when a body comes or goes. Colliders anywhere in the scene may then have a new body
    // above them, so each one looks for it again in the next step.
    bool resolveAll = false;
    // True within the step in which the origin shifted: objects that did not move in the scene
    // still need new coordinates in Bullet.
    bool moveAll = false;
    bool unsorted = false;
    Stats stats;
    // What touching pairs of two unmoved static colliders or triggers
    // reported: they are not looked at again until one of them moves, and
    // reading hundreds of untouched contact manifolds each step is slow.
    struct StaticPair {
        Proxy* a;
        Proxy* b;
        PairReport report;
    };
    std::vector<StaticPair> staticPairs;
    btManifoldArray manifoldScratch;

    explicit Impl(BulletPhysics& s) : self(s) {
        matrix.fill(~0u);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false);
        world.setInternalTickCallback(&Impl::preTick, this, true);
        world.getSolverInfo().m_splitImpulse = 1;
        gCompoundChildShapePairCallback = &childPairAllowed;
        gCompoundCompoundChildShapePairCallback = &childPairAllowed;
    }

    ~Impl() {
        for (auto& r : colliders)
            if (r->place == ColliderRec::Place::Own) removeOwn(*r->object);
        for (auto& b : bodies)
            if (b->inWorld) world.removeRigidBody(b->body.get());
    }

    // Joins the matrix rows of the given layers: bits 5, layers 0 and 2, give matrix[0] |
    // matrix[2].
    std::uint32_t maskOf(std::uint32_t bits) const {
        std::uint32_t m = 0;
        for (int l = 0; l < 32; ++l)
            if (bits & (1u << l)) m |= matrix[static_cast<std::size_t>(l)];
        return m;
    }
    static int group(const Proxy& p) { return static_cast<int>(p.layerBits); }
    static int mask(const Proxy& p) { return static_cast<int>(p.collideMask); }

    btVector3 toWorld(const Vec3& p) const { return bt(p - origin); }

    // Static colliders and triggers live in the broadphase only, not in the
    // world's list of objects: Bullet walks that list several times a step
    // (bounds, islands, kinematic state), and hundreds of pooled objects
    // standing still need none of it. They meet, and are met, exactly as
    // objects the world holds (the same bounds, filter and proxy order).
    void addOwn(btCollisionObject& o, int groupBits, int maskBits) {
        btVector3 lo, hi;
        o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
        o.setBroadphaseHandle(broadphase.createProxy(lo, hi, o.getCollisionShape()->getShapeType(), &o, groupBits,
                                                     maskBits, &dispatcher));
    }
    void removeOwn(btCollisionObject& o) {
        btBroadphaseProxy* p = o.getBroadphaseHandle();
        if (!p) return;
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(p, &dispatcher);
        broadphase.destroyProxy(p, &dispatcher);
        o.setBroadphaseHandle(nullptr);
    }
    Vec3 toScene(const btVector3& p) const { return vec(p) + origin; }

    // ----- registry -----

    void add(Component& c) {
        if (auto* col = dynamic_cast<Collider*>(&c)) {
            if (col->backendData) return;
            auto r = std::make_unique<ColliderRec>();
            r->c = col;
            r->box = dynamic_cast<BoxCollider*>(col);
            r->sphere = dynamic_cast<SphereCollider*>(col);
            if (!r->box && !r->sphere) return;  // a kind of collider this world does not know
            if (typeid(*col) != typeid(BoxCollider) && typeid(*col) != typeid(SphereCollider)) plainKinds = false;
            r->slot = colliders.size();
            col->backendData = r.get();
            col->object().watchMoves(true);
            queue(*r);
            colliders.push_back(std::move(r));
            unsorted = true;
        } else if (auto* rb = dynamic_cast<Rigidbody*>(&c)) {
            if (rb->backend()) return;
            auto b = std::make_unique<BodyRec>();
            b->world = this;
            b->rb = rb;
            b->slot = bodies.size();
            rb->setBackend(b.get());
            bodies.push_back(std::move(b));
            ++bodiesVersion;
            resolveAll = true;
            unsorted = true;
        } else if (auto* w = dynamic_cast<WheelCollider*>(&c)) {
            for (auto& wr : wheels)
                if (wr->w == w) return;
            auto wr = std::make_unique<WheelRec>();
            wr->w = w;
            wr->slot = wheels.size();
            wheels.push_back(std::move(wr));
            unsorted = true;
        } else if ((c.physicsListens() & Component::kTriggerCallbacks) && inWorld(c.object())) {
            listenersGained = true;
        }
    }

    // Whether a collider or body of `o` already stands in the world, its
    // pairs found without the listener just added.
    bool inWorld(const Object& o) const {
        for (const auto& c : o.components()) {
            if (auto* col = dynamic_cast<const Collider*>(c.get())) {
                const auto* r = static_cast<const ColliderRec*>(col->backendData);
                if (r && r->c == col && r->place != ColliderRec::Place::Out) return true;
            } else if (auto* rb = dynamic_cast<const Rigidbody*>(c.get())) {
                if (const BodyRec* b = recOf(rb); b && b->inWorld) return true;
            }
        }
        return false;
    }
    bool listenersGained = false;
    static bool hearsTriggers(const BodyRec& b) {
        return listensToTriggers(b.rb->object()) ||
               std::any_of(b.members.begin(), b.members.end(),
                           [](const ColliderRec* r) { return listensToTriggers(r->c->object()); });
    }

    // A listener joined an object already in the world: its pairs that
    // were left alone are looked at again in this step, as if it had moved.
    void hearNewListeners() {
        if (!listenersGained) return;
        listenersGained = false;
        for (auto& r : colliders) {
            if (r->place != ColliderRec::Place::Own || r->heard) continue;
            r->heard = listensToTriggers(r->c->object()) || (r->body && listensToTriggers(r->body->rb->object()));
            if (r->heard) r->movedStep = step;
        }
        for (auto& b : bodies)
            if (b->inWorld && !b->heard) b->heard = hearsTriggers(*b);
        btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            btBroadphasePair& p = pairs[i];
            const Proxy* a = proxyOf(p.m_pProxy0);
            const Proxy* b = proxyOf(p.m_pProxy1);
            if (p.m_internalTmpValue == Dispatcher::kSettled && a && b && !unheard(*a, *b)) dispatcher.unsilence(p);
        }
    }

    // Only this world gives a body its backend.
    BodyRec* recOf(const Rigidbody* rb) const {
        auto* b = rb ? static_cast<BodyRec*>(rb->backend()) : nullptr;
        return b && b->world == this ? b : nullptr;
    }
    std::uint64_t bodiesVersion = 0;  // bodies added or removed

    void queue(ColliderRec& r) {
        if (r.queued) return;
        r.queued = true;
        dirty.push_back(&r);
    }
    void queueAll() {
        for (auto& r : colliders) queue(*r);
    }
    // Moved objects carry many components: while every collider is exactly
    // a box or a sphere, telling them apart by type is far cheaper than a
    // cast that searches the class tree of each.
    bool plainKinds = true;
    Collider* asCollider(Component& c) const {
        if (!plainKinds) return dynamic_cast<Collider*>(&c);
        const std::type_info& t = typeid(c);
        return t == typeid(BoxCollider) || t == typeid(SphereCollider) ? static_cast<Collider*>(&c) : nullptr;
    }
    // A collider that moved, or was shown, hidden, enabled or disabled.
    void toggled(Component& c) {
        // Checking that the record names this very collider guards against a backendData that was
        // not set for it.
        if (auto* col = asCollider(c))
            if (auto* r = static_cast<ColliderRec*>(col->backendData); r && r->c == col) queue(*r);
    }
    void moved(Object& o) {
        for (auto& c : o.components()) toggled(*c);
    }

    template <class T>
    void eraseSlot(std::vector<std::unique_ptr<T>>& v, std::size_t slot) {
        // Fills the gap with the last record, so nothing else shifts: erasing slot 0 of A, B, C
        // leaves C, B, with C now in slot 0. That breaks scene order, so the next step sorts
        // again. The erased record is freed here and must not be used afterwards.
        if (slot + 1 != v.size()) {
            std::swap(v[slot], v.back());
            v[slot]->slot = slot;
            unsorted = true;
        }
        v.pop_back();
    }

    void remove(Component& c) {
        if (auto* col = dynamic_cast<Collider*>(&c)) {
            auto* r = static_cast<ColliderRec*>(col->backendData);
            if (!r || r->c != col) return;
            takeOut(*r);  // a body it belonged to leaves the world until rebuilt
            col->backendData = nullptr;
            col->object().watchMoves(false);
            if (r->queued) dirty.erase(std::remove(dirty.begin(), dirty.end(), r), dirty.end());
            eraseSlot(colliders, r->slot);
        } else if (auto* rb = dynamic_cast<Rigidbody*>(&c)) {
            BodyRec* b = recOf(rb);
            if (!b || b->rb != rb) return;
            for (auto& r : colliders)
                if (r->body == b) {
                    takeOut(*r);
                    queue(*r);
                }
            removeBody(*b);
            rb->setBackend(nullptr);
            eraseSlot(bodies, b->slot);
            ++bodiesVersion;
            resolveAll = true;
        } else if (auto* w = dynamic_cast<WheelCollider*>(&c)) {
            for (auto& wr : wheels)
                if (wr->w == w) {
                    eraseSlot(wheels, wr->slot);
                    break;
                }
        }
    }

    // Components arrive in whatever order the scene announces them (copies
    // of a template in no fixed order); the world works in scene order so
    // that a run repeats exactly.
    static std::pair<std::uint64_t, std::size_t> sceneOrder(const Component& c) {
        // The key is the object's id, then the component's place on that object, so two colliders
        // of one object keep a fixed order as well.
        const auto& comps = c.object().components();
        std::size_t i = 0;
        while (i < comps.size() && comps[i].get() != &c) ++i;
        return {c.object().id(), i};
    }
    template <class T, class F>
    static void sortBySceneOrder(std::vector<std::unique_ptr<T>>& v, F component) {
        std::stable_sort(v.begin(), v.end(), [&](const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) {
            return sceneOrder(*component(*a)) < sceneOrder(*component(*b));
        });
        for (std::size_t i = 0; i < v.size(); ++i) v[i]->slot = i;
    }
    void sortRecords() {
        if (!unsorted) return;
        unsorted = false;
        sortBySceneOrder(colliders, [](const ColliderRec& r) { return r.c; });
        sortBySceneOrder(bodies, [](const BodyRec& b) { return b.rb; });
        sortBySceneOrder(wheels, [](const WheelRec& w) { return w.w; });
    }

    void adopt(Scene& s) {
        for (Component* c : s.allComponents())
            if (c) add(*c);
    }

    // ----- membership -----

    void removeBody(BodyRec& b) {
        if (!b.inWorld) return;
        world.removeRigidBody(b.body.get());
        b.inWorld = false;
    }

    // Kept reports point at proxies, so they have to go whenever one of the two leaves the world,
    // or collectPairs would go on reporting the touch.
    void forgetStaticPairs(const Proxy* p) {
        staticPairs.erase(std::remove_if(staticPairs.begin(), staticPairs.end(),
                                         [&](const StaticPair& e) { return e.a == p || e.b == p; }),
                          staticPairs.end());
    }

    void takeOut(ColliderRec& r) {
        if (r.place == ColliderRec::Place::Own) {
            forgetStaticPairs(&r);
            removeOwn(*r.object);
            --ownCount;
        } else if (r.place == ColliderRec::Place::Member && r.body) {
            BodyRec& b = *r.body;
            b.members.erase(std::remove(b.members.begin(), b.members.end(), &r), b.members.end());
            removeBody(b);  // its compound names this collider's shape
            b.rebuild = true;
        }
        r.place = ColliderRec::Place::Out;
        r.body = nullptr;
        r.owner = nullptr;
        r.childIndex = -1;
    }

    void buildShape(ColliderRec& r, const Object& o) {
        r.takeSettings(o);
        r.scale = o.lossyScale();
        // A mirrored object has a negative scale, but half extents and radii must be positive.
        const Vec3 s = glm::abs(r.scale);
        if (r.box) {
            const Vec3 h = glm::max(glm::abs(r.size) * s * 0.5, Vec3(1e-4));
            auto box = std::make_unique<btBoxShape>(bt(h));
            // Bullet carves the margin out of the box, so the outer size stays. Half extents of 1,
            // 0.5 and 0.05 give min(0.04, 0.025) = 0.025, which leaves a core of positive
            // thickness even in a thin box.
            box->setMargin(std::min(kMargin, btScalar(std::min({h.x, h.y, h.z}) * 0.5)));
            r.shape = std::move(box);
        } else {
            // A sphere cannot be stretched, so the largest axis counts: radius 0.5 under a scale
            // of (1, 2, 1) becomes 1.0.
            const double rad = std::max(std::abs(r.radius) * std::max({s.x, s.y, s.z}), 1e-4);
            r.shape = std::make_unique<btSphereShape>(btScalar(rad));
        }
        r.shape->setUserPointer(&r);
        // The & 31 keeps the shift within the 32 bits of the mask.
        r.layerBits = 1u << (r.layer & 31);
        r.collideMask = maskOf(r.layerBits);
        r.kind = r.trigger ? Kind::Trigger : Kind::Static;
        // The old shape was freed by the assignment above, so an object from an earlier use must
        // be given the new one.
        if (r.object) r.object->setCollisionShape(r.shape.get());
    }

    btTransform poseOf(const ColliderRec& r, const Object& o) const {
        return btTransform(bt(o.rotation()), toWorld(o.transformPoint(r.center)));
    }

    void putOwn(ColliderRec& r, const Object& o, BodyRec* under) {
        buildShape(r, o);
        if (!r.object) {
            r.object = std::make_unique<btCollisionObject>();
            r.object->setUserPointer(static_cast<Proxy*>(&r));
            r.object->setFriction(kFriction);
        }
        r.object->setCollisionShape(r.shape.get());
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        r.object->setCollisionFlags(flags);
        r.object->setWorldTransform(poseOf(r, o));
        r.object->forceActivationState(ISLAND_SLEEPING);  // we move it; the world need not look
        r.body = under;
        r.owner = under;
        r.heard = listensToTriggers(o) || (under && listensToTriggers(under->rb->object()));
        r.place = ColliderRec::Place::Own;
        r.movedStep = step;
        addOwn(*r.object, group(r), mask(r));
        ++ownCount;
        ++stats.moved;
    }

    // Only enters the collider in the body's list. Where it sits is worked out in rebuildBody,
    // once all members are known, because the centre of mass depends on the whole set.
    void putMember(ColliderRec& r, const Object& o, BodyRec& b) {
        buildShape(r, o);
        r.body = &b;
        r.owner = &b;
        r.place = ColliderRec::Place::Member;
        b.members.push_back(&r);
        b.rebuild = true;
    }

    // Where a live collider belongs now; puts it there.
    void place(ColliderRec& r, Object& o) {
        takeOut(r);
        r.resolve = false;
        r.parent = o.parent();
        Rigidbody* rb = r.c->attachedRigidbody();
        BodyRec* b = recOf(rb);
        if (rb && (!b || !rb->isActiveAndEnabled())) return;  // its body is not in the world
        if (b) {
            r.version = versionBelow(o, b->rb->object());
            r.bodyVersion = b->objVersion;
            if (r.c->isTrigger)
                putOwn(r, o, b);
            else
                putMember(r, o, *b);
        } else {
            r.version = o.worldVersion();
            putOwn(r, o, nullptr);
        }
    }

    // Sum of the versions from `o` up to (not including) `top`; ~0 when `top`
    // is not above `o` any more.
    static std::uint64_t versionBelow(const Object& o, const Object& top) {
        // With a collider at version 3 under a parent at version 2 below the body, the sum is 5; a
        // collider on the body's own object gives 0. The body's own version is left out, so
        // driving the body around does not look like a change within it.
        std::uint64_t v = 0;
        const Object* p = &o;
        for (; p && p != &top; p = p->parent()) v += p->version();
        return p ? v : ~std::uint64_t(0);
    }

    // ----- per-step mirroring -----

    void syncLayers() {
        if (self.layerMatrixVersion() == matrixVersion) return;
        matrixVersion = self.layerMatrixVersion();
        std::uint32_t changed = 0;
        for (int l = 0; l < 32; ++l) {
            const std::uint32_t m = self.layerMask(l);
            if (m != matrix[static_cast<std::size_t>(l)]) changed |= 1u << l;
            matrix[static_cast<std::size_t>(l)] = m;
        }
        if (!changed) return;
        // Pairs that were filtered out are never looked at again unless the
        // objects come back into the broadphase, so re-add what is affected.
        for (auto& r : colliders) {
            if (!(r->layerBits & changed)) continue;
            r->collideMask = maskOf(r->layerBits);
            if (r->place == ColliderRec::Place::Own) {
                forgetStaticPairs(r.get());
                removeOwn(*r->object);
                addOwn(*r->object, group(*r), mask(*r));
                r->movedStep = step;
            }
        }
        for (auto& b : bodies) {
            if (!(b->layerBits & changed)) continue;
            b->collideMask = maskOf(b->layerBits);
            if (b->inWorld) {
                world.removeRigidBody(b->body.get());
                world.addRigidBody(b->body.get(), group(*b), mask(*b));
            }
        }
    }

    void syncGravity() {
        // The flag makes the first call go through even when gravity is zero and so equals the
        // start value.
        if (gravitySet && self.gravity == gravity) return;
        gravity = self.gravity;
        gravitySet = true;
        world.setGravity(bt(gravity));
        for (auto& b : bodies)
            if (!b->gravity) b->body->setGravity(btVector3(0, 0, 0));
    }

    // Chooses the body the origin follows: the active, non-kinematic one named "Player", or else
    // the first such body. As the list is in scene order, the choice does not depend on the order
    // in which components arrived.
    BodyRec* rebaseReference() {
        BodyRec* first = nullptr;
        for (auto& b : bodies) {
            if (!b->rb->isActiveAndEnabled() || b->rb->isKinematic) continue;
            if (b->rb->object().name() == "Player") return b.get();
            if (!first) first = b.get();
        }
        return first;
    }

    void maybeRebase() {
        BodyRec* ref = rebaseReference();
        if (!ref) return;
        const Vec3 p = ref->rb->object().position();
        // Within the distance nothing happens. With the default of 256 and the origin at 0, a body
        // at x = 300 triggers a shift to round(300 / 64) * 64 = 320, which leaves it at -20 in
        // Bullet's coordinates.
        if (glm::length(p - origin) <= rebaseDistance) return;
        // On a grid of 64 m: every shift is exact, and a run that starts a
        // multiple of 64 m further down the road sees the very same numbers.
        origin = glm::round(p / kOriginGrid) * kOriginGrid;
        // Poses in Bullet are relative to the origin, so bodies and colliders must all be written
        // again in this same step. This is why doStep rebases before it syncs them.
        moveAll = true;
        queueAll();
        ++stats.rebases;
    }

    // Runs before the colliders are synced, because they compare against each body's objVersion.
    // It only marks a body for rebuilding; syncBodiesAfter does the work once the members are
    // settled.
    void syncBodiesBefore() {
        for (auto& bp : bodies) {
            BodyRec& b = *bp;
            Rigidbody& rb = *b.rb;
            if (!rb.isActiveAndEnabled()) {
                // The body's colliders leave with it. Marked and queued, they find the body
                // inactive in syncColliders and wait outside the world until it comes back.
                if (b.inWorld) {
                    removeBody(b);
                    for (auto& r : colliders)
                        if (r->body == &b) {
                            r->resolve = true;
                            queue(*r);
                        }
                }
                // Forces applied while the body is inactive would otherwise pile up and all act in
                // the step in which it returns.
                b.body->clearForces();
                continue;
            }
            const Object& o = rb.object();
            b.objVersion = o.worldVersion();
            if (!b.inWorld) b.rebuild = true;
            // These settings change the compound, the centre of mass or the kind of body and need
            // a full rebuild. Mass, constraints and the gravity flag do not; syncBodiesAfter
            // applies them to the body as it stands.
            if (rb.isKinematic != b.kinematic || o.lossyScale() != b.scale || rb.useCustomCenterOfMass != b.customCom ||
                (b.customCom && rb.centerOfMass != b.customComValue))
                b.rebuild = true;
        }
    }

    void syncColliders(Scene& scene) {
        const bool reparented = scene.hierarchyVersion() != hierarchyVersion;
        hierarchyVersion = scene.hierarchyVersion();
        if (resolveAll) queueAll();
        // In scene order, as a look at every collider would meet them: the
        // world then sees the same calls in the same order.
        work.swap(dirty);
        scene.newMoveEpoch();
        stats.looked = work.size();
        std::sort(work.begin(), work.end(), [](const ColliderRec* a, const ColliderRec* b) { return a->slot < b->slot; });
        for (ColliderRec* rp : work) {
            ColliderRec& r = *rp;
            // Cleared before the collider is handled, so that queue() can enter it again, here or
            // in a later callback.
            r.queued = false;
            syncCollider(r, reparented);
            // Still out while taking part: its body is not in the world yet.
            if (r.place == ColliderRec::Place::Out && r.c->participates()) queue(r);
        }
        work.clear();
        resolveAll = false;
    }

    // Tries the cheapest answer first: nothing changed, then a new pose through move(), and a full
    // place() only when parent, settings, scale or body differ. Being called without cause is
    // harmless, as queueAll relies on.
    void syncCollider(ColliderRec& r, bool reparented) {
        // Off or hidden: it leaves the world, and resolve makes it look for its body afresh when
        // it returns, since its parents may have changed meanwhile.
        if (!r.c->participates()) {
            if (r.place != ColliderRec::Place::Out) takeOut(r);
            r.resolve = true;
            return;
        }
        Object& o = r.c->object();
        if (r.resolve || resolveAll || r.place == ColliderRec::Place::Out || o.parent() != r.parent) {
            place(r, o);
            return;
        }
        // Solid members ride along inside the compound, so the body's motion asks nothing of them.
        // Only a change between the collider and its body, or in its settings, places it again. A
        // trigger has to be moved after the body.
        if (r.body) {
            const std::uint64_t below = versionBelow(o, r.body->rb->object());
            if (below != r.version || r.settingsDiffer(o)) {
                place(r, o);
                return;
            }
            if (r.place == ColliderRec::Place::Own && (r.body->objVersion != r.bodyVersion || moveAll)) {
                r.bodyVersion = r.body->objVersion;
                move(r, o);
            }
            return;
        }
        const std::uint64_t v = o.worldVersion();
        // Neither the collider nor the origin moved, so its settings are all that can differ.
        if (v == r.version && !moveAll) {
            if (r.settingsDiffer(o)) place(r, o);
            return;
        }
        r.version = v;
        // Only a change of parents can have put a body above it (a body
        // added anywhere re-places every collider).
        if (r.settingsDiffer(o) || o.lossyScale() != r.scale || (reparented && r.c->attachedRigidbody())) {
            place(r, o);
            return;
        }
        move(r, o);
    }

    void move(ColliderRec& r, const Object& o) {
        r.object->setWorldTransform(poseOf(r, o));
        // Bullet does not refresh the box of a sleeping object, so without this the broadphase
        // would go on finding the collider at its old place.
        world.updateSingleAabb(r.object.get());
        // Makes nearCallback look at its pairs again, and collectPairs drop the reports kept from
        // the old pose.
        r.movedStep = step;
        ++stats.moved;
    }

    void rebuildBody(BodyRec& b) {
        removeBody(b);
        Rigidbody& rb = *b.rb;
        Object& o = rb.object();
        b.rebuild = false;
        b.kinematic = rb.isKinematic;
        b.scale = o.lossyScale();
        b.customCom = rb.useCustomCenterOfMass;
        b.customComValue = rb.centerOfMass;

        // Where each collider sits in the body's axes, before the centre of
        // mass is known.
        const Vec3 bodyPos = o.position();
        const Quat bodyInv = glm::inverse(o.rotation());
        std::vector<btTransform> local;
        local.reserve(b.members.size());
        double volume = 0.0;
        Vec3 centroid(0.0);
        b.layerBits = 0;
        for (ColliderRec* r : b.members) {
            const Object& co = r->c->object();
            if (co.lossyScale() != r->scale) buildShape(*r, co);
            const Vec3 p = bodyInv * (co.transformPoint(r->center) - bodyPos);
            local.emplace_back(bt(bodyInv * co.rotation()), bt(p));
            const double v = volumeOf(*r);
            volume += v;
            centroid += p * v;
            b.layerBits |= r->layerBits;
        }
        b.collideMask = maskOf(b.layerBits);
        b.heard = hearsTriggers(b);
        b.com = b.customCom ? b.customComValue : (volume > 0.0 ? centroid / volume : Vec3(0.0));

        // Inertia from the colliders' shares of the mass by volume (products of
        // inertia are left out).
        btMatrix3x3 inertia(0, 0, 0, 0, 0, 0, 0, 0, 0);
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.members.size()));
        const btVector3 com = bt(b.com);
        for (std::size_t i = 0; i < b.members.size(); ++i) {
            ColliderRec& r = *b.members[i];
            btTransform t = local[i];
            t.setOrigin(t.getOrigin() - com);
            compound->addChildShape(t, r.shape.get());
            r.childIndex = static_cast<int>(i);
            r.version = versionBelow(r.c->object(), o);
            const btScalar share = btScalar(volumeOf(r) / volume);
            const btMatrix3x3& R = t.getBasis();
            inertia += (R.scaled(inertiaPerKgOf(r)) * R.transpose()) * share;
            const btVector3 d = t.getOrigin();
            const btMatrix3x3 parallel(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(),  //
                                       -d.y() * d.x(), d.dot(d) - d.y() * d.y(), -d.y() * d.z(),  //
                                       -d.z() * d.x(), -d.z() * d.y(), d.dot(d) - d.z() * d.z());
            inertia += parallel * share;
        }
        if (b.members.empty())
            b.inertiaPerKg = btVector3(1, 1, 1) / 6;
        else
            b.inertiaPerKg = btVector3(std::max(inertia[0][0], btScalar(1e-6)), std::max(inertia[1][1], btScalar(1e-6)),
                                       std::max(inertia[2][2], btScalar(1e-6)));
        b.body->setCollisionShape(compound.get());
        b.compound = std::move(compound);

        btRigidBody& body = *b.body;
        int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        b.dynamic = !b.kinematic;
        if (b.kinematic) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            body.setMassProps(0, btVector3(0, 0, 0));
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            b.mass = -1;
        } else {
            b.mass = rb.mass;
            const btScalar m = btScalar(b.bodyMass());
            body.setMassProps(m, b.inertiaPerKg * m);
        }
        body.setCollisionFlags(flags);
        applyConstraints(b, true);
        applyGravityFlag(b, true);
        const btTransform t = bodyPose(b);
        body.setWorldTransform(t);
        body.setInterpolationWorldTransform(t);
        body.updateInertiaTensor();
        body.forceActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(&body, group(b), mask(b));
        b.inWorld = true;
        b.writtenVersion = b.objVersion;
    }

    // The object's origin plus the rotated offset gives the centre of mass, where Bullet wants the
    // pose. writeBack undoes the same step, so both have to use the same com.
    btTransform bodyPose(const BodyRec& b) const {
        const Object& o = b.rb->object();
        const Quat q = o.rotation();
        return btTransform(bt(q), toWorld(o.position() + q * b.com));
    }

    void applyConstraints(BodyRec& b, bool force) {
        const unsigned c = b.rb->constraints();
        if (!force && c == b.constraints) return;
        b.constraints = c;
        const btVector3 lin(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1, c & kFreezePositionZ ? 0 : 1);
        const btVector3 ang(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1, c & kFreezeRotationZ ? 0 : 1);
        btRigidBody& body = *b.body;
        body.setLinearFactor(lin);
        body.setAngularFactor(ang);
        // A frozen axis stops at once, as if held, and loses what was pushed
        // along it since the last step.
        body.setLinearVelocity(body.getLinearVelocity() * lin);
        body.setAngularVelocity(body.getAngularVelocity() * ang);
        // Bullet multiplies a force by the axis factors when it is applied. Taking out the sums
        // and applying them again under the new factors removes what was collected along an axis
        // that is now frozen.
        const btVector3 held = body.getTotalForce(), turn = body.getTotalTorque();
        body.clearForces();
        body.applyCentralForce(held);
        body.applyTorque(turn);
    }

    void applyGravityFlag(BodyRec& b, bool force) {
        const bool g = b.rb->useGravity;
        if (!force && g == b.gravity) return;
        b.gravity = g;
        btRigidBody& body = *b.body;
        if (g) {
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(bt(gravity));
        } else {
            // Without this flag Bullet would give the body the world's gravity again whenever it
            // is added to the world or the world's gravity is set.
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
    }

    // Has to follow syncColliders, which may have marked bodies for rebuilding. A rebuild sets
    // mass, constraints, gravity and pose itself; the other branch carries over just what changed.
    void syncBodiesAfter() {
        stats.bodies = 0;
        for (auto& bp : bodies) {
            BodyRec& b = *bp;
            if (!b.rb->isActiveAndEnabled()) continue;
            if (b.rebuild) {
                rebuildBody(b);
            } else {
                b.syncMass();
                applyConstraints(b, false);
                applyGravityFlag(b, false);
                if (b.objVersion != b.writtenVersion || moveAll) {
                    // Moved by the game (or the origin moved): teleport, keeping
                    // the velocity. A kinematic body keeps its last pose as the
                    // start of this step's motion, which gives it its velocity.
                    const btTransform t = bodyPose(b);
                    b.body->setWorldTransform(t);
                    if (!b.kinematic || moveAll) b.body->setInterpolationWorldTransform(t);
                    world.updateSingleAabb(b.body.get());
                    b.writtenVersion = b.objVersion;
                }
            }
            ++stats.bodies;
        }
    }

    // ----- stepping -----

    static void preTick(btDynamicsWorld* w, btScalar dt) {
        static_cast<Impl*>(w->getWorldUserInfo())->applyDrag(dt);
    }

    // Drag as mainstream engines apply it, each step before the step's forces:
    //   v *= max(0, 1 - drag * dt),  w *= max(0, 1 - angularDrag * dt).
    void applyDrag(double dt) {
        for (auto& b : bodies) {
            if (!b->inWorld || b->kinematic) continue;
            // Drag 0.5 at dt = 0.02 s gives 0.99. The floor of 0 stops the body when drag * dt
            // exceeds 1, where the plain formula would reverse its motion.
            const double k = std::max(0.0, 1.0 - b->rb->drag * dt);
            const double ka = std::max(0.0, 1.0 - b->rb->angularDrag * dt);
            if (k != 1.0) b->body->setLinearVelocity(b->body->getLinearVelocity() * btScalar(k));
            if (ka != 1.0) b->body->setAngularVelocity(b->body->getAngularVelocity() * btScalar(ka));
        }
    }

    void writeBack() {
        for (auto& bp : bodies) {
            BodyRec& b = *bp;
            if (!b.inWorld || b.kinematic) continue;
            // A held body has not moved: keep its object untouched so that
            // nothing under it looks moved.
            if (b.body->getLinearVelocity().isZero() && b.body->getAngularVelocity().isZero() && b.preVel.isZero() &&
                b.preAng.isZero())
                continue;
            const btTransform& t = b.body->getWorldTransform();
            const Quat q = glm::normalize(quat(t.getRotation()));
            Object& o = b.rb->object();
            // Bullet holds the centre of mass; subtracting the rotated offset gives the object's
            // origin back.
            o.setPositionAndRotation(toScene(t.getOrigin()) - q * b.com, q);
            // Setting the pose raises the object's version. Remembering the new one keeps the next
            // step from taking Bullet's own motion for a move by the game.
            b.writtenVersion = o.worldVersion();
        }
    }

    // Uses the velocities from before the solve, so a crash reports the speed of approach and not
    // what is left after the impact. The speed at a point is v + w x r, with r from the centre of
    // mass; a collider without a body counts as standing still.
    Vec3 pointVelocity(const Proxy* p, const btVector3& point) const {
        if (!p || !p->owner) return Vec3(0.0);
        const BodyRec& b = *p->owner;
        return vec(b.preVel + b.preAng.cross(point - b.preCom));
    }

    void collectPairs(std::vector<PairReport>& out) {
        // Static pairs that nothing moved still touch as they did.
        std::size_t kept = 0;
        for (StaticPair& e : staticPairs) {
            // One of the two moved, so nearCallback looked at the pair again if their boxes still
            // overlap, and the second loop reports it afresh. Keeping the old entry would report
            // it twice or after they have parted.
            if (e.a->movedStep == step || e.b->movedStep == step) continue;
            out.push_back(e.report);
            staticPairs[kept++] = e;
        }
        staticPairs.resize(kept);
        // Everything looked at in this step.
        for (const Processed& p : dispatcher.processed) {
            if (!p.a || !p.b) continue;
            // getAllContactManifolds appends, so the list is emptied first; it is a member to save
            // an allocation for each pair.
            manifoldScratch.resize(0);
            p.algorithm->getAllContactManifolds(manifoldScratch);
            // Pairs with a body in them are looked at in each step, so only pairs of two colliders
            // that are their own objects are worth keeping.
            const bool cacheable = p.a->kind != Kind::Body && p.b->kind != Kind::Body;
            for (int i = 0; i < manifoldScratch.size(); ++i) {
                const std::size_t before = out.size();
                report(*manifoldScratch[i], out);
                if (cacheable)
                    for (std::size_t k = before; k < out.size(); ++k) staticPairs.push_back({p.a, p.b, out[k]});
            }
        }
    }

    // The touching collider pairs of one manifold, each at its deepest point.
    void report(const btPersistentManifold& m, std::vector<PairReport>& out) const {
        const int np = m.getNumContacts();
        if (np == 0) return;
        Proxy* a = proxyOf(m.getBody0());
        Proxy* b = proxyOf(m.getBody1());
        if (!a || !b) return;
        const bool trigger = a->kind == Kind::Trigger || b->kind == Kind::Trigger;
        // A positive distance is a gap. Solid colliders 0.005 m apart are reported as touching,
        // while a trigger needs a distance of 0 or less.
        const double limit = trigger ? 0.0 : kContactOffset;
        struct Best {
            ColliderRec* ca;
            ColliderRec* cb;
            int point;
        };
        // A manifold holds at most four points, so four entries are enough for the collider pairs
        // among them.
        Best best[4];
        int nb = 0;
        for (int j = 0; j < np; ++j) {
            const btManifoldPoint& pt = m.getContactPoint(j);
            if (pt.getDistance() > limit) continue;
            ColliderRec* ca = colliderAt(a, pt.m_index0);
            ColliderRec* cb = colliderAt(b, pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            int k = 0;
            while (k < nb && !(best[k].ca == ca && best[k].cb == cb)) ++k;
            if (k == nb) {
                if (nb == 4) continue;
                best[nb++] = {ca, cb, j};
            } else if (pt.getDistance() < m.getContactPoint(best[k].point).getDistance()) {
                // The smaller distance is the deeper one: of -0.01 and -0.03 for the same pair,
                // the second is kept.
                best[k].point = j;
            }
        }
        for (int k = 0; k < nb; ++k) {
            const btManifoldPoint& pt = m.getContactPoint(best[k].point);
            PairReport r;
            r.a = best[k].ca->c;
            r.b = best[k].cb->c;
            r.trigger = trigger;
            r.bodiesKnown = true;
            r.bodyA = best[k].ca->body ? best[k].ca->body->rb : nullptr;
            r.bodyB = best[k].cb->body ? best[k].cb->body->rb : nullptr;
            r.point = toScene(pt.getPositionWorldOnB());
            // Bullet's normal points from b towards a, and the relative velocity below is a's
            // minus b's. Their dot product is negative while the two approach each other.
            r.normal = vec(pt.m_normalWorldOnB);
            r.relativeVelocity = pointVelocity(a, pt.getPositionWorldOnA()) - pointVelocity(b, pt.getPositionWorldOnB());
            out.push_back(r);
        }
    }

    void cast(RayCast& ray) {
        const Vec3 to = ray.from + ray.dir * ray.length;
        broadphase.rayTest(bt(ray.from), bt(to), ray);
    }

    // A body's wheel rays are short and side by side: one look in the
    // broadphase finds every leaf any of them may cross, in the order a tree
    // walk visits leaves, and each ray then takes those of them that pass
    // the test a ray test of its own would make, in that same order, so it
    // meets the same leaves as before.
    std::vector<const btDbvtProxy*> wheelLeaves;
    std::vector<const btDbvtNode*> walk;

    // Both trees, moving then standing, depth first as Bullet walks them
    // (a box query of its own would also make a stack each time).
    void gatherLeaves(const btVector3& lo, const btVector3& hi) {
        wheelLeaves.clear();
        const btVector3 pad(btScalar(0.05), btScalar(0.05), btScalar(0.05));
        const btDbvtVolume box = btDbvtVolume::FromMM(lo - pad, hi + pad);
        for (const btDbvt& tree : broadphase.m_sets) {
            if (!tree.m_root) continue;
            walk.assign(1, tree.m_root);
            while (!walk.empty()) {
                const btDbvtNode* n = walk.back();
                walk.pop_back();
                if (!Intersect(n->volume, box)) continue;
                if (n->isinternal()) {
                    walk.push_back(n->childs[0]);
                    walk.push_back(n->childs[1]);
                } else {
                    wheelLeaves.push_back(static_cast<const btDbvtProxy*>(n->data));
                }
            }
        }
    }
    void castAmongLeaves(RayCast& ray) {
        const btVector3 from = bt(ray.from);
        for (const btDbvtProxy* p : wheelLeaves) {
            const btVector3 bounds[2] = {p->leaf->volume.Mins(), p->leaf->volume.Maxs()};
            btScalar tmin = 1;
            if (btRayAabb2(from, ray.m_rayDirectionInverse, ray.m_signs, bounds, tmin, 0, ray.m_lambda_max))
                ray.process(p);
        }
    }

    // ----- wheels -----

    BodyRec* bodyOfWheel(WheelRec& wr) {
        if (wr.seenHierarchy != hierarchyVersion || wr.seenBodies != bodiesVersion) {
            wr.rb = wr.w->attachedRigidbody();
            wr.seenHierarchy = hierarchyVersion;
            wr.seenBodies = bodiesVersion;
        }
        BodyRec* b = recOf(wr.rb);
        return b && b->inWorld && !b->kinematic ? b : nullptr;
    }

    void simulateWheels(double dt) {
        stats.wheels = 0;
        for (auto& b : bodies) b->stepWheels.clear();
        for (auto& wp : wheels) {
            WheelRec& wr = *wp;
            if (wr.w->takeSpinStop()) {
                wr.spin = 0.0;
                wr.live = false;
            }
            BodyRec* b = wr.w->isActiveAndEnabled() ? bodyOfWheel(wr) : nullptr;
            if (!b) {
                if (wr.live) wr.w->setSimState(0.0, false, WheelHit{}, 0.0, wr.spinDeg);
                wr.live = false;
                wr.spin = 0.0;
                continue;
            }
            b->stepWheels.push_back(&wr);
        }
        for (auto& b : bodies)
            if (!b->stepWheels.empty()) simulateBodyWheels(*b, dt);
    }

    // Shares of the body's weight that the wheels carry at rest: as close to
    // equal as the balance about the centre of mass allows.
    static void sprungMasses(BodyRec& b, const btTransform& t) {
        auto& ws = b.stepWheels;
        const std::size_t n = ws.size();
        const double M = b.bodyMass();
        const btVector3 com = t.getOrigin();
        const btMatrix3x3 inv = t.getBasis().transpose();
        for (WheelRec* w : ws) {
            // The transpose of a rotation is its inverse, so this gives the mount in the body's
            // own axes, measured from the centre of mass.
            const btVector3 p = inv * (w->mount - com);
            w->bodyX = p.x();
            w->bodyZ = p.z();
        }
        // Minimum change from M/n that makes sum m = M, sum m x = 0, sum m z = 0.
        double A[3][3] = {};
        // What equal shares of M / n miss in each of the three conditions: the total, the balance
        // along x and the balance along z. The loop below subtracts what they already supply.
        double r[3] = {M, 0.0, 0.0};
        for (std::size_t i = 0; i < n; ++i) {
            const double row[3] = {1.0, ws[i]->bodyX, ws[i]->bodyZ};
            for (int p = 0; p < 3; ++p) {
                r[p] -= row[p] * M / static_cast<double>(n);
                for (int q = 0; q < 3; ++q) A[p][q] += row[p] * row[q];
            }
        }
        const double det = A[0][0] * (A[1][1] * A[2][2] - A[1][2] * A[2][1]) -
                           A[0][1] * (A[1][0] * A[2][2] - A[1][2] * A[2][0]) +
                           A[0][2] * (A[1][0] * A[2][1] - A[1][1] * A[2][0]);
        double lambda[3] = {0.0, 0.0, 0.0};
        // Fewer than three wheels, or wheels in one line, leave the equations without a single
        // solution. lambda then stays 0 and the shares stay equal.
        if (n >= 3 && std::abs(det) > 1e-9) {
            double Ai[3][3];
            Ai[0][0] = (A[1][1] * A[2][2] - A[1][2] * A[2][1]) / det;
            Ai[0][1] = (A[0][2] * A[2][1] - A[0][1] * A[2][2]) / det;
            Ai[0][2] = (A[0][1] * A[1][2] - A[0][2] * A[1][1]) / det;
            Ai[1][0] = (A[1][2] * A[2][0] - A[1][0] * A[2][2]) / det;
            Ai[1][1] = (A[0][0] * A[2][2] - A[0][2] * A[2][0]) / det;
            Ai[1][2] = (A[0][2] * A[1][0] - A[0][0] * A[1][2]) / det;
            Ai[2][0] = (A[1][0] * A[2][1] - A[1][1] * A[2][0]) / det;
            Ai[2][1] = (A[0][1] * A[2][0] - A[0][0] * A[2][1]) / det;
            Ai[2][2] = (A[0][0] * A[1][1] - A[0][1] * A[1][0]) / det;
            for (int p = 0; p < 3; ++p)
                for (int q = 0; q < 3; ++q) lambda[p] += Ai[p][q] * r[q];
        }
        double total = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            // For M = 1200, two wheels at z = 1 and two at z = -2, placed evenly left and right,
            // the result is 400 each in front and 200 each behind: 2 * 400 * 1 = 2 * 200 * 2.
            const double m = M / static_cast<double>(n) + lambda[0] + lambda[1] * ws[i]->bodyX + lambda[2] * ws[i]->bodyZ;
            // With the centre of mass outside the wheels, the balance asks some of them to pull
            // down. Those carry nothing, and the rest are scaled so that the sum is M again.
            ws[i]->sprungMass = std::max(0.0, m);
            total += ws[i]->sprungMass;
        }
        if (total > 0.0)
            for (auto* w : ws) w->sprungMass *= M / total;
    }

    // Inverse of the body's mass as felt at `p` along `d`; `invInertia` is
    // the body's inverse inertia in world axes.
    static double invMassAt(const btRigidBody& body, const btMatrix3x3& invInertia, const btVector3& p,
                            const btVector3& d) {
        // Adds the linear share and the turning share, (r x d) . I^-1 (r x d). When d passes
        // through the centre of mass the second is 0, and a body of 1000 kg gives 0.001. Frozen
        // axes add nothing, so the body feels heavier along them.
        const btVector3 lf = body.getLinearFactor();
        const btVector3 af = body.getAngularFactor();
        const double lin = body.getInvMass() * (d.x() * d.x() * lf.x() + d.y() * d.y() * lf.y() + d.z() * d.z() * lf.z());
        const btVector3 c = (p - body.getCenterOfMassPosition()).cross(d) * af;
        const double ang = c.dot(invInertia * c);
        return lin + ang;
    }

    void simulateBodyWheels(BodyRec& b, double dt) {
        btRigidBody& body = *b.body;
        const btTransform& t = body.getWorldTransform();
        const btVector3 com = body.getCenterOfMassPosition();
        for (WheelRec* wr : b.stepWheels) {
            const Object& wo = wr->w->object();
            const Quat q = wo.rotation();
            wr->mount = toWorld(wo.transformPoint(wr->w->center));
            wr->up = bt(q * kUp).normalized();
            wr->forward = bt(q * kForward).normalized();
            // A car made smaller keeps its wheels in proportion.
            wr->scale = std::abs(wo.lossyScale().y);
        }
        sprungMasses(b, t);

        auto reachOf = [](const WheelRec& wr) {
            return (std::max(wr.w->suspensionDistance, 0.0) + std::max(wr.w->radius, 1e-3)) * wr.scale;
        };
        btVector3 lo = b.stepWheels.front()->mount, hi = lo;
        for (WheelRec* wr : b.stepWheels) {
            const btVector3 end = wr->mount - wr->up * btScalar(reachOf(*wr));
            lo.setMin(wr->mount);
            lo.setMin(end);
            hi.setMax(wr->mount);
            hi.setMax(end);
        }
        gatherLeaves(lo, hi);

        int grounded = 0;
        for (WheelRec* wr : b.stepWheels) {
            const WheelCollider& w = *wr->w;
            const double reach = reachOf(*wr);
            RayCast cb(vec(wr->mount), -vec(wr->up), reach, self.layerMask(w.object().layer()), &b, true);
            castAmongLeaves(cb);

            wr->grounded = cb.rec != nullptr;
            if (!wr->grounded) continue;
            ++grounded;
            wr->travel = cb.best;
            wr->point = wr->mount - wr->up * btScalar(cb.best);
            wr->normal = cb.best > 0.0 ? bt(cb.normal).normalized() : wr->up;
            wr->groundCollider = cb.rec;
        }

        const btVector3 v = body.getLinearVelocity();
        const btVector3 av = body.getAngularVelocity();
        const btMatrix3x3 invInertia = b.invInertiaWorld();
        for (WheelRec* wr : b.stepWheels) {
            WheelCollider& w = *wr->w;
            wheelsim::Params p;
            p.radius = std::max(w.radius, 1e-3) * wr->scale;
            p.mass = w.mass;
            p.dampingRate = w.wheelDampingRate;
            p.motorTorque = w.motorTorque;
            p.brakeTorque = std::max(0.0, w.brakeTorque);
            p.forward = w.forwardFriction;
            p.sideways = w.sidewaysFriction;
            const btVector3 steered = wr->forward.rotate(wr->up, btScalar(w.steerAngle * kDegToRad));
            WheelHit hit;
            double compression = 0.0;
            if (wr->grounded) {
                const double travel = std::max(w.suspensionDistance, 0.0) * wr->scale;
                compression = std::clamp(travel + p.radius - wr->travel, 0.0, travel);
                const btVector3 n = wr->normal;
                const btVector3 pointVel = v + av.cross(wr->point - com);
                btVector3 groundVel(0, 0, 0);
                const BodyRec* other = wr->groundCollider->body;
                if (other && other != &b) groundVel = other->body->getVelocityInLocalPoint(wr->point - other->body->getCenterOfMassPosition());
                const btVector3 rel = pointVel - groundVel;

                const JointSpring& s = w.suspensionSpring;
                const double rest = (1.0 - std::clamp(s.targetPosition, 0.0, 1.0)) * travel;
                const double closing = -rel.dot(wr->up);
                const double weight = wr->sprungMass * std::max(0.0, -static_cast<double>(bt(gravity).dot(wr->up)));
                const double load = std::max(0.0, weight + s.spring * (compression - rest) + s.damper * closing);

                btVector3 fwd = steered - n * steered.dot(n);
                if (fwd.length2() < 1e-8) fwd = steered;
                fwd.normalize();
                const btVector3 side = n.cross(fwd).normalized();
                wheelsim::Contact c;
                c.load = load;
                c.vx = rel.dot(fwd);
                c.vy = rel.dot(side);
                c.invMassX = invMassAt(body, invInertia, wr->point, fwd) * grounded;
                c.invMassY = invMassAt(body, invInertia, wr->point, side) * grounded;
                if (!wr->live) wr->spin = c.vx / p.radius;  // a wheel put on the road rolls with it
                const wheelsim::Result res = wheelsim::integrate(p, wr->spin, &c, dt, wheelSubsteps);

                const btVector3 force = fwd * btScalar(res.fx) + side * btScalar(res.fy) + wr->up * btScalar(load);
                const btVector3 at = wr->point + wr->up * btScalar(w.forceAppPointDistance);
                body.applyForce(force, at - com);
                if (other && other != &b && other->dynamic)
                    other->body->applyForce(-force, at - other->body->getCenterOfMassPosition());

                hit.point = toScene(wr->point);
                hit.normal = vec(n);
                hit.forwardDir = vec(fwd);
                hit.sidewaysDir = vec(side);
                hit.force = load;
                hit.forwardSlip = res.forwardSlip;
                hit.sidewaysSlip = res.sidewaysSlip;
                hit.collider = wr->groundCollider->c;
            } else {
                wheelsim::integrate(p, wr->spin, nullptr, dt, wheelSubsteps);
            }
            wr->live = true;
            wr->spinDeg = wrapDegrees(wr->spinDeg + wr->spin * dt * kRadToDeg);
            w.setSimState(wr->spin * 60.0 / (2.0 * kPi), wr->grounded, hit, compression, wr->spinDeg);
            ++stats.wheels;
        }
    }

    void doStep(Scene& scene, double dt, std::vector<PairReport>& touching) {
        ++step;
        dispatcher.step = step;
        stats.moved = 0;
        sortRecords();
        syncLayers();
        syncGravity();
        maybeRebase();
        syncBodiesBefore();
        syncColliders(scene);
        syncBodiesAfter();
        hearNewListeners();
        moveAll = false;
        stats.colliders = ownCount;

        if (dt > 0.0) simulateWheels(dt);
        for (auto& b : bodies) {
            b->preVel = b->body->getLinearVelocity();
            b->preAng = b->body->getAngularVelocity();
            b->preCom = b->body->getCenterOfMassPosition();
        }
        dispatcher.processed.clear();
        world.stepSimulation(btScalar(dt), 0, btScalar(dt));
        stats.pairs = static_cast<std::size_t>(broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
        stats.manifolds = static_cast<std::size_t>(dispatcher.allManifolds());
        stats.islands = world.islandTags.size();
        writeBack();
        collectPairs(touching);
    }
};

namespace bulletdetail {
btVector3 BodyRec::toWorld(const Vec3& p) const { return world->toWorld(p); }
// A freeze must hold against pushes made right after it, before the next step.
void BodyRec::settingsChanged() {
    syncMass();
    world->applyConstraints(*this, false);
}
Vec3 BodyRec::worldCenterOfMass() const {
    // Even a read may have to move the Bullet body to its object first, hence the cast.
    const_cast<BodyRec*>(this)->catchUp();
    return world->toScene(body->getCenterOfMassPosition());
}

void BodyRec::catchUp() {
    // A pending rebuild sets the pose itself. A kinematic body is left to syncBodiesAfter, because
    // moving its last pose here would lose the motion its velocity comes from.
    if (!inWorld || rebuild || kinematic) return;
    const std::uint64_t v = rb->object().worldVersion();
    if (v == writtenVersion) return;
    objVersion = v;
    const btTransform t = world->bodyPose(*this);
    body->setWorldTransform(t);
    body->setInterpolationWorldTransform(t);
    world->world.updateSingleAabb(body.get());
    // The next step then finds the body up to date and does not teleport it again.
    writtenVersion = v;
    for (WheelRec* wr : stepWheels) {
        wr->grounded = false;
        eng::WheelCollider& w = *wr->w;
        w.setSimState(w.rpm(), false, WheelHit{}, w.compression(), w.spinAngle());
    }
}
}  // namespace bulletdetail

// ----------------------------------------------------------------------------

BulletPhysics::BulletPhysics() : impl_(std::make_unique<Impl>(*this)) {}
// Defaulted here, where Impl is a complete type, because deleting it through the unique_ptr
// requires that.
BulletPhysics::~BulletPhysics() = default;

void BulletPhysics::attach(Scene& scene) {
    // Observing comes first and the components already in the scene are taken in after it. One
    // that arrives both ways is harmless, since add() skips those it knows.
    scene.addObserver(this);
    impl_->adopt(scene);
}

void BulletPhysics::step(Scene& scene, double dt, std::vector<PairReport>& touching) {
    impl_->doStep(scene, dt, touching);
}

bool BulletPhysics::raycast(const Vec3& origin, const Vec3& dir, double maxDistance, RaycastHit& hit,
                            std::uint32_t layerMask) {
    const double len = glm::length(dir);
    // Written as negated comparisons so that a NaN is refused as well. On any false result the hit
    // is left as it was.
    if (!(maxDistance > 0.0) || !(len > 0.0)) return false;
    const Vec3 d = dir / len;
    // The ray works in Bullet's coordinates, so the origin is subtracted. Direction and distance
    // are the same in both, and the hit point is worked out from the caller's own origin. Triggers
    // are not hit, nor are shapes the ray starts in.
    RayCast cb(origin - impl_->origin, d, maxDistance, layerMask, nullptr, false);
    impl_->cast(cb);
    if (!cb.rec) return false;
    hit.distance = cb.best;
    hit.point = origin + d * hit.distance;
    hit.normal = glm::normalize(cb.normal);
    hit.collider = cb.rec->c;
    return true;
}

void BulletPhysics::componentAdded(Component& c) { impl_->add(c); }
void BulletPhysics::componentRemoved(Component& c) { impl_->remove(c); }
void BulletPhysics::objectMoved(Object& o) { impl_->moved(o); }
void BulletPhysics::componentToggled(Component& c) { impl_->toggled(c); }

Vec3 BulletPhysics::origin() const { return impl_->origin; }
double BulletPhysics::rebaseDistance() const { return impl_->rebaseDistance; }
// At least 1 m; a negative distance would shift the origin in every step. The new value takes
// effect in the next step.
void BulletPhysics::setRebaseDistance(double metres) { impl_->rebaseDistance = std::max(metres, 1.0); }
int BulletPhysics::wheelSubsteps() const { return impl_->wheelSubsteps; }
// Kept between 1 and 100: at least one substep has to run, and the upper bound limits the work per
// wheel.
void BulletPhysics::setWheelSubsteps(int n) { impl_->wheelSubsteps = std::clamp(n, 1, 100); }
BulletPhysics::Stats BulletPhysics::stats() const { return impl_->stats; }

}  // namespace eng
