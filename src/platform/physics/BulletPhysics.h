#pragma once
// The physics world on Bullet: rigid bodies, box and sphere colliders (a
// body's colliders on its object and its children form one compound),
// trigger volumes, contacts, 32 layers, ray casts and the physics wheels.
//
// Using it:
//   auto world = std::make_unique<eng::BulletPhysics>();
//   world->attach(engine.scene());            // before or after building
//   engine.services().setPhysics(std::move(world));
// The engine then calls step() once per fixed step. The world must outlive
// the scene (Services is destroyed after the Scene inside Engine).
//
// What it mirrors, and when:
// - Components are found through the scene's observer calls; nothing is
//   built until the next step, so a builder may set sizes, layers and
//   positions after adding a component.
// - Each step, only colliders whose object (or anything above it) moved, or
//   that were added, shown, hidden, enabled or disabled, are looked at: the
//   scene reports them as they change (Object::watchMoves), so pooled
//   objects placed by setting their position cost nothing while they stand
//   still. A collider's own fields (size, radius, center, isTrigger) are read
//   when it is added and whenever it is looked at again: set them before
//   the next step, or while it is hidden, or move its object afterwards.
// - Colliders take part while active and enabled: hiding an object or
//   disabling a collider takes it out of the world until it is back.
// - After each step the poses of dynamic bodies are written to their objects.
//   Setting the pose of a dynamic body's object teleports it (keeping its
//   velocity); kinematic bodies follow their objects and push dynamic ones.
// - Triggers report every overlap, with bodies, static colliders and other
//   triggers alike (pooled trigger volumes that never move still meet),
//   when a component on either side (the colliders' objects or the bodies
//   above them) has trigger callbacks; the rest, which the contact tracker
//   would drop, are not reported. A listener added later hears of a pair
//   as if it had just begun. Triggers under a body move with it and push
//   nothing.
// - Contacts are reported for non-trigger pairs with at least one dynamic
//   body.
// - The world keeps its own origin near the car: when the body named "Player"
//   (else the first dynamic body) is more than rebaseDistance() from it, the
//   origin moves there, so a run far down the road is simulated with the
//   same small coordinates as one near the start.
//
// Limits: box and sphere colliders only; scale is taken per axis (a sphere
// uses the largest); a body without colliders touches nothing; a static
// collider moved by setting its position is put there, it does not push
// (make it a kinematic body for that); ray casts see the world as of the
// last step, so objects moved since then are found where they were; poses
// are written at the physics rate (no smoothing between steps for drawing);
// no continuous collision detection (thin fast objects may pass each other
// within one step); a destroyed collider's pairs end without an exit.

#include "platform/core/Physics.h"
#include "platform/core/Scene.h"

#include <cstdint>
#include <memory>

namespace eng {

class BulletPhysics : public PhysicsWorld, public SceneObserver {
public:
    BulletPhysics();
    ~BulletPhysics() override;
    BulletPhysics(const BulletPhysics&) = delete;
    BulletPhysics& operator=(const BulletPhysics&) = delete;

    // Registers as the scene's observer and adopts the physics components the
    // scene already has. Call once.
    void attach(Scene& scene);

    void step(Scene& scene, double dt, std::vector<PairReport>& touching) override;
    bool raycast(const Vec3& origin, const Vec3& dir, double maxDistance, RaycastHit& hit,
                 std::uint32_t layerMask = 0xFFFFFFFFu) override;

    void componentAdded(Component& c) override;
    void componentRemoved(Component& c) override;
    void objectMoved(Object& o) override;
    void componentToggled(Component& c) override;

    // Where the world's own origin lies in scene coordinates.
    Vec3 origin() const;
    double rebaseDistance() const;
    void setRebaseDistance(double metres);

    // The wheels integrate their spin in this many slices of each step.
    int wheelSubsteps() const;
    void setWheelSubsteps(int n);

    // What the last step did, for tests and benchmarks.
    struct Stats {
        std::size_t bodies = 0;        // rigid bodies in the world
        std::size_t colliders = 0;     // static colliders and triggers in the world
        std::size_t moved = 0;         // static colliders and triggers moved in the last step
        std::size_t looked = 0;        // colliders looked at in the last step (moved, shown, hidden, added)
        std::size_t wheels = 0;        // wheels simulated in the last step
        std::size_t rebases = 0;       // origin moves so far
        std::size_t pairs = 0;         // pairs the broadphase holds
        std::size_t manifolds = 0;     // contact manifolds (pairs looked at closely)
        std::size_t islands = 0;       // groups of dynamic bodies solved together in the last step
    };
    Stats stats() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
