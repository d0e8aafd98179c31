// Rigid bodies: contacts, layer switches, freezes, drag, the force modes,
// compounds, teleports and ray casts.
#include "PhysicsFixture.h"

#include <cmath>

namespace phys {
namespace {

// Checks rigid bodies in the Bullet world by building small scenes, stepping them, and comparing
// poses, velocities and listener logs with values worked out by hand. Each test gets a fresh
// engine and world from the fixture, builds its objects with box, body and ground, and calls begin
// before it steps. Velocities and forces are applied after begin, and show in the pose or velocity
// once a step has run. One step is one 0.02 s frame, so step counts below are times: 50 steps are
// one second. The last test builds two engines of its own to compare runs.
class BodyTest : public PhysicsTest {};

TEST_F(BodyTest, ContactReachesBothSidesOncePerTouchWithPointNormalAndSpeed) {
    auto& floor = ground();
    auto& crate = box("Crate", Vec3(0, 3, 0), Vec3(1, 1, 1));
    body(crate, 10);
    auto& inFloor = listen(floor);
    auto& inCrate = listen(crate);
    begin();
    step(150);

    // The crate lands once and never leaves, so each side logs a single hit however many steps the
    // resting contact lasts.
    EXPECT_EQ(inCrate.count("hit Ground"), 1);
    EXPECT_EQ(inFloor.count("hit Crate"), 1);
    EXPECT_GT(inCrate.count("stay-hit Ground"), 10) << "resting on the floor keeps touching";
    EXPECT_EQ(inCrate.count("leave Ground"), 0);
    // The listener fills lastHit on entering only, so this is the landing itself, not one of the
    // resting contacts after it.
    const eng::Collision& c = inCrate.lastHit;
    EXPECT_NEAR(c.normal.y, 1.0, 1e-3) << "the normal points towards the receiver";
    EXPECT_NEAR(c.point.y, 0.0, 0.05);
    // Fallen 2.5 m: about 7 m/s downwards relative to the floor.
    EXPECT_LT(c.relativeVelocity.y, -6.0);
    // The floor gets the same touch mirrored: the relative velocity and the normal change sign
    // with the receiver.
    EXPECT_GT(inFloor.lastHit.relativeVelocity.y, 6.0);
    EXPECT_NEAR(inFloor.lastHit.normal.y, -1.0, 1e-3);
    EXPECT_NEAR(crate.position().y, 0.5, 0.02);
}

// All three boxes overlap from the start, and each has a listener, so an empty log cannot come
// from a pair that nobody hears. Two are static and one is kinematic.
TEST_F(BodyTest, PairsWithoutADynamicBodyMakeNoContact) {
    auto& a = box("A", Vec3(0, 0, 0), Vec3(2, 2, 2));
    auto& b = box("B", Vec3(1, 0, 0), Vec3(2, 2, 2));
    auto& k = box("K", Vec3(0, 1, 0), Vec3(2, 2, 2));
    body(k, 1).isKinematic = true;
    auto& la = listen(a);
    auto& lk = listen(k);
    listen(b);
    begin();
    step(5);
    EXPECT_TRUE(la.events.empty());
    EXPECT_TRUE(lk.events.empty());
}

TEST_F(BodyTest, KinematicBodyFollowsItsObjectAndPushesDynamicOnes) {
    ground();
    auto& pusher = box("Pusher", Vec3(-3, 0.5, 0), Vec3(1, 1, 1));
    body(pusher, 1, false).isKinematic = true;
    auto& crate = box("Crate", Vec3(0, 0.5, 0), Vec3(1, 1, 1));
    body(crate, 1);
    auto& inCrate = listen(crate);
    begin();
    step(10);
    // The pusher's face starts at x = -2.5 and the crate's at -0.5, so the 2 m gap closes after 40
    // moves of 0.05 m; the other 60 push. One move goes before each step, which makes the motion a
    // steady speed instead of one jump.
    for (int i = 0; i < 100; ++i) {
        pusher.setPosition(pusher.position() + Vec3(0.05, 0, 0));  // 2.5 m/s
        step();
    }
    EXPECT_TRUE(inCrate.saw("hit Pusher"));
    EXPECT_GT(crate.position().x, 1.0);
    EXPECT_NEAR(pusher.position().x, 2.0, 1e-9) << "nothing moves a kinematic body but its object";
}

TEST_F(BodyTest, LayerSwitchLetsABodyPassAndThenCollideAgain) {
    auto& wall = box("Wall", Vec3(0, 0, 10), Vec3(10, 10, 1));
    wall.setLayer(9);
    auto& car = box("Car", Vec3(0, 0, 0), Vec3(1, 1, 1));
    car.setLayer(8);
    auto& rb = body(car, 1, false);
    auto& inCar = listen(car);
    begin();
    step();

    // The switch comes after a first step, so it has to work on colliders already in the world.
    engine.services().physics().setLayerCollision(8, 9, false);
    rb.setVelocity(Vec3(0, 0, 10));
    step(200);  // 40 m: far through the wall
    EXPECT_GT(car.position().z, 30.0);
    EXPECT_FALSE(inCar.saw("hit Wall"));

    engine.services().physics().setLayerCollision(8, 9, true);
    // The car is past the wall by now, so it goes back to the start and gets its speed again
    // before the second try.
    car.setPosition(Vec3(0, 0, 0));
    rb.setVelocity(Vec3(0, 0, 10));
    step(200);
    EXPECT_TRUE(inCar.saw("hit Wall"));
    // The wall's near face is at 9.5 and the car reaches 0.5 ahead of its centre, so it should
    // stop near 9.0; the limit leaves some slack.
    EXPECT_LT(car.position().z, 9.6);
}

TEST_F(BodyTest, LayerSwitchAlsoHidesTriggers) {
    auto& zone = box("Zone", Vec3(0, 0, 0), Vec3(2, 2, 2), true);
    zone.setLayer(9);
    auto& car = box("Car", Vec3(0, 0, 0), Vec3(1, 1, 1));
    car.setLayer(8);
    auto& inZone = listen(zone);
    begin();
    step();
    EXPECT_TRUE(inZone.saw("enter Car"));
    // The flag runs opposite to setLayerCollision: the call without it parts the layers, and false
    // lets them meet again.
    engine.services().physics().ignoreLayerCollision(8, 9);
    step();
    EXPECT_TRUE(inZone.saw("exit Car"));
    engine.services().physics().ignoreLayerCollision(8, 9, false);
    step();
    // One enter from the first overlap and one from the return: a pair that was switched off
    // begins anew, it does not resume its stays.
    EXPECT_EQ(inZone.count("enter Car"), 2);
}

TEST_F(BodyTest, FreezeHoldsABodyUnderEveryKindOfPush) {
    auto& crate = box("Crate", Vec3(1, 2, 3), Vec3(1, 1, 1));
    auto& rb = body(crate, 5);
    begin();
    step();
    // The pose is taken after a step under gravity, so the comparison is with where the freeze
    // catches the crate, not with where it was built.
    const Vec3 at = crate.position();
    const eng::Quat turn = crate.rotation();
    rb.setConstraints(eng::kFreezeAll);
    for (eng::ForceMode m : {eng::ForceMode::Force, eng::ForceMode::Acceleration, eng::ForceMode::Impulse,
                             eng::ForceMode::VelocityChange}) {
        rb.addForce(Vec3(100, 200, -300), m);
        rb.addForceAtPosition(Vec3(0, 0, 500), crate.position() + Vec3(0.5, 0.5, 0), m);
        rb.addTorque(Vec3(50, 50, 50), m);
        rb.addRelativeForce(Vec3(0, 0, 100), m);
        step();
    }
    // A velocity set directly must not get past the freeze either; it reads back as zero after
    // stepping.
    rb.setVelocity(Vec3(5, 5, 5));
    step(20);
    EXPECT_EQ(crate.position(), at);
    EXPECT_EQ(crate.rotation(), turn);
    EXPECT_EQ(rb.velocity(), Vec3(0.0));

    // One axis only: height held against gravity, free along x.
    rb.setConstraints(eng::kFreezePositionY | eng::kFreezeRotation);
    // This also shows that no push from the frozen time was stored: 10 units on 5 kg give 2 m/s,
    // which over 10 steps (0.2 s) is 0.4 m and nothing more.
    rb.addForce(Vec3(10, 0, 0), eng::ForceMode::Impulse);
    step(10);
    EXPECT_DOUBLE_EQ(crate.position().y, at.y);
    EXPECT_NEAR(crate.position().x, at.x + 10.0 / 5.0 * 0.2, 1e-4);

    rb.setConstraints(eng::kFreezeNone);
    step(10);
    EXPECT_LT(crate.position().y, at.y - 0.1) << "released, it falls";
}

TEST_F(BodyTest, DragScalesTheVelocityEachStepAsMainstreamEnginesDo) {
    struct Case {
        double drag;
        int steps;
    };
    // The last case reaches the clamp: 1 - 60 * 0.02 is -0.2, which counts as 0, so the puck stops
    // in one step instead of turning back. With drag 2 the factor is 0.96 a step, and 20 steps
    // leave about 4.42 of the 10 m/s.
    const Case cases[] = {{0.001, 50}, {0.01, 50}, {0.1, 50}, {2.0, 20}, {60.0, 1}};
    for (const Case& c : cases) {
        auto& o = box("Puck", Vec3(0, 100, 0), Vec3(1, 1, 1));
        auto& rb = body(o, 2, false);
        rb.drag = c.drag;
        rb.angularDrag = c.drag;
        // The scene begins once, with the first puck in it; later pucks join a scene that is
        // already running.
        if (!scene().begun()) begin();
        rb.setVelocity(Vec3(10, 0, 0));
        rb.setAngularVelocity(Vec3(0, 3, 0));
        step(c.steps);
        // v *= max(0, 1 - drag * dt) per step.
        const double k = std::pow(std::max(0.0, 1.0 - c.drag * 0.02), c.steps);
        EXPECT_NEAR(rb.velocity().x, 10.0 * k, 1e-4 * 10.0) << "drag " << c.drag;
        EXPECT_NEAR(rb.angularVelocity().y, 3.0 * k, 1e-4 * 3.0) << "angular drag " << c.drag;
        // The next puck is built on the same spot, so this one must leave the world or the two
        // would collide.
        o.hide();
    }
}

TEST_F(BodyTest, ForceModesChangeTheVelocityByTheirOwnMeasure) {
    struct Case {
        eng::ForceMode mode;
        double dv;  // of a 2 kg body pushed with 4 units for one 0.02 s step
    };
    // Force and Impulse divide by the mass, Force and Acceleration multiply by the step. The 4
    // units thus give 0.04, 0.08, 2 and 4 m/s.
    const Case cases[] = {{eng::ForceMode::Force, 4.0 / 2.0 * 0.02},
                          {eng::ForceMode::Acceleration, 4.0 * 0.02},
                          {eng::ForceMode::Impulse, 4.0 / 2.0},
                          {eng::ForceMode::VelocityChange, 4.0}};
    begin();
    for (const Case& c : cases) {
        auto& o = box("Puck", Vec3(0, 0, 0), Vec3(1, 1, 1));
        o.setEulerAngles(Vec3(0, 90, 0));  // its forward is the world's +x
        auto& rb = body(o, 2, false);
        // The push is along the puck's own z, which the turn has laid on the world's x;
        // localVelocity below must bring it back to z.
        rb.addRelativeForce(Vec3(0, 0, 4), c.mode);
        step();
        EXPECT_NEAR(rb.velocity().x, c.dv, 1e-5);
        EXPECT_NEAR(rb.velocity().z, 0.0, 1e-5);
        EXPECT_NEAR(rb.localVelocity().z, c.dv, 1e-5);
        o.hide();
    }
}

TEST_F(BodyTest, ForceOffTheCentreSpinsTheBody) {
    auto& o = box("Plank", Vec3(0, 0, 0), Vec3(4, 0.2, 1));
    auto& rb = body(o, 1, false);
    begin();
    // The lever (2, 0, 0) crossed with the push (0, 0, 1) gives (0, -2, 0), hence the negative
    // spin about y. The centre still gains the full 1 m/s, as if pushed in the middle.
    rb.addForceAtPosition(Vec3(0, 0, 1), Vec3(2, 0, 0), eng::ForceMode::Impulse);
    step();
    EXPECT_NEAR(rb.velocity().z, 1.0, 1e-4);
    EXPECT_LT(rb.angularVelocity().y, -0.1) << "a push forward at the right end turns it to the left";
    const Vec3 tip = rb.pointVelocity(o.transformPoint(Vec3(2, 0, 0)));
    // The spin adds to the speed at the pushed end, so the tip runs ahead of the centre.
    EXPECT_GT(tip.z, rb.velocity().z);
}

TEST_F(BodyTest, CollidersOfChildrenFormOneBodyAroundTheirCentre) {
    ground();
    auto& car = scene().create("Car");
    car.setPosition(Vec3(0, 2, 0));
    auto& rb = body(car, 100);
    // Both children have their undersides at the car's own height (0.2 - 0.4 / 2 and 0.4 - 0.8 / 2
    // are both 0), so the car's origin comes to rest at floor level.
    box("Left", Vec3(-1, 0.2, 0), Vec3(1, 0.4, 1), false, &car);
    box("Right", Vec3(1, 0.4, 0), Vec3(1, 0.8, 1), false, &car);
    auto& inCar = listen(car);
    begin();
    step(150);
    // Both children stand on the floor: the taller one lifted nothing.
    EXPECT_NEAR(car.position().y, 0.0, 0.03);
    // Angles may read just under 360 for a slight tilt the other way; 359.5 is taken as -0.5.
    EXPECT_NEAR(car.eulerAngles().z < 180 ? car.eulerAngles().z : car.eulerAngles().z - 360, 0.0, 1.0);
    // The colliders sit on the children and the listener on the car, so the contact has to be
    // passed up to the body's object.
    EXPECT_TRUE(inCar.saw("hit Ground"));
    // The centre of mass lies where the volumes put it: the right one is twice the left.
    const Vec3 com = car.inverseTransformPoint(rb.worldCenterOfMass());
    // With volumes 0.4 and 0.8 this is 0.4 / 1.2, a third of a metre towards the right box.
    EXPECT_NEAR(com.x, (-1.0 * 0.4 + 1.0 * 0.8) / 1.2, 1e-3);
}

TEST_F(BodyTest, BodiesInContactAreSolvedTogetherAmongStandingPools) {
    // A stack of three, and one box on its own, among pooled volumes and
    // boxes lying in the ground and in the stack with nobody to tell.
    ground();
    for (int i = 0; i < 3; ++i) body(box("Stacked", Vec3(0, 0.5 + i, 0), Vec3(1, 1, 1)));
    body(box("Alone", Vec3(10, 0.5, 0), Vec3(1, 1, 1)));
    for (int i = 0; i < 40; ++i) {
        box("Zone", Vec3(-4 + i * 0.2, 0.5, 0.3), Vec3(4, 2, 8), true);
        box("Parked", Vec3(-4 + i * 0.2, 0.5, 20), Vec3(2, 1.5, 4));
    }
    begin();
    step(5);
    // The stack is one island and the lone box the other. The ground touches both without joining
    // them, and the zones and parked boxes add none.
    EXPECT_EQ(world->stats().islands, 2u);
}

TEST_F(BodyTest, RemovingTheBodyLeavesItsColliderStanding) {
    auto& floor = ground();
    auto& zone = box("Zone", Vec3(0, 0.5, 0), Vec3(4, 2, 4), true);
    auto& crate = box("Crate", Vec3(0, 0.5, 0), Vec3(1, 1, 1));
    auto& rb = body(crate, 10);
    auto& inCrate = listen(crate);
    auto& inZone = listen(zone);
    (void)floor;
    begin();
    step(20);
    ASSERT_TRUE(inCrate.saw("hit Ground"));
    crate.removeComponent(rb);
    // This step lets the world take in the change; the logs are cleared after it so that its
    // callbacks stay out of the counts below.
    step();
    inCrate.events.clear();
    inZone.events.clear();
    step(5);
    EXPECT_EQ(inCrate.count("stay Zone"), 5) << "still inside the volume, now as a static collider";
    EXPECT_FALSE(inCrate.saw("stay-hit Ground")) << "two static colliders do not touch";
    const Vec3 at = crate.position();
    step(20);
    EXPECT_EQ(crate.position(), at);
}

TEST_F(BodyTest, SettingTheObjectsPoseTeleportsADynamicBody) {
    auto& o = box("Car", Vec3(0, 0, 0), Vec3(1, 1, 1));
    auto& rb = body(o, 1, false);
    begin();
    rb.setVelocity(Vec3(0, 0, 5));
    step(10);
    o.setPositionAndRotation(Vec3(3, 0, 0), eng::quatFromEuler(Vec3(0, 30, 0)));
    step();
    EXPECT_NEAR(o.position().x, 3.0, 1e-4);
    // The car had come 1 m along z before the teleport; from the new place one step at 5 m/s adds
    // 0.1 m.
    EXPECT_NEAR(o.position().z, 0.1, 1e-4);
    EXPECT_NEAR(o.eulerAngles().y, 30.0, 1e-3);
    // It is kept in world axes: the 30 degree turn does not swing it round.
    EXPECT_NEAR(rb.velocity().z, 5.0, 1e-4) << "the velocity is kept";
}

TEST_F(BodyTest, RaycastHitsTheNearestSolidColliderInTheMask) {
    auto& near = box("Near", Vec3(0, 0, 5), Vec3(2, 2, 1));
    near.setLayer(3);
    box("Far", Vec3(0, 0, 10), Vec3(2, 2, 1));
    box("Ghost", Vec3(0, 0, 2), Vec3(2, 2, 1), true);
    auto& car = scene().create("Car");
    car.setPosition(Vec3(0, 0, 20));
    body(car, 1, false);
    box("Bumper", Vec3(0, 0, -1), Vec3(2, 2, 1), false, &car);
    box("Roof", Vec3(0, 3, 0), Vec3(2, 1, 1), false, &car);
    auto& hidden = box("Hidden", Vec3(0, 0, 1), Vec3(2, 2, 1));
    hidden.hide();
    begin();
    step();

    struct Case {
        const char* what;
        Vec3 from, dir;
        double reach;
        std::uint32_t mask;
        const char* hit;  // nullptr: nothing
        double distance;
    };
    // Distances run to the near face: Near is centred at 5 and 1 deep, so 4.5. Roof is met at 20.5
    // from 30, so 9.5, although its direction has length 2: reach and distance are in metres, not
    // in multiples of the direction.
    const Case cases[] = {
        {"nearest, through the trigger and the hidden box", Vec3(0, 0, 0), Vec3(0, 0, 1), 100, ~0u, "Near", 4.5},
        {"its layer left out of the mask", Vec3(0, 0, 0), Vec3(0, 0, 1), 100, ~(1u << 3), "Far", 9.5},
        {"too short", Vec3(0, 0, 0), Vec3(0, 0, 1), 4, ~0u, nullptr, 0},
        {"the upper child of a body", Vec3(0, 3, 30), Vec3(0, 0, -2), 100, ~0u, "Roof", 9.5},
        {"the lower child of a body", Vec3(0, 0, 30), Vec3(0, 0, -1), 100, 1u, "Bumper", 10.5},
        {"nothing in the mask", Vec3(0, 0, 0), Vec3(0, 0, 1), 100, 1u << 5, nullptr, 0},
    };
    for (const Case& c : cases) {
        eng::RaycastHit hit;
        const bool got = engine.services().physics().raycast(c.from, c.dir, c.reach, hit, c.mask);
        ASSERT_EQ(got, c.hit != nullptr) << c.what;
        if (!got) continue;
        // For a body made of children, the hit names the child's collider that was struck, not the
        // car.
        EXPECT_EQ(hit.collider->object().name(), c.hit) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3) << c.what;
        EXPECT_NEAR(glm::length(hit.point - (c.from + glm::normalize(c.dir) * hit.distance)), 0.0, 1e-6);
        EXPECT_NEAR(glm::dot(hit.normal, glm::normalize(c.dir)), -1.0, 1e-3) << c.what;
    }
}

// The same slide far down the road must give the same result as near the start.
TEST_F(BodyTest, RunFarFromTheOriginMovesLikeOneNearIt) {
    struct Run {
        double z0;
        Vec3 moved, velocity;
        double spinY;
    };
    // Near 1e6 neighbouring 32-bit floats are 0.0625 apart, far coarser than the 1e-3 allowed
    // below. The runs can agree that closely because the world moves its origin along with the
    // action.
    Run runs[] = {{0.0, {}, {}, 0}, {1e6, {}, {}, 0}};
    for (Run& run : runs) {
        eng::Engine e;
        auto w = std::make_unique<eng::BulletPhysics>();
        // The services take over the world below, so a plain pointer is kept for reading its stats
        // and origin.
        auto* wp = w.get();
        w->attach(e.scene());
        e.services().setPhysics(std::move(w));
        auto& floor = e.scene().create("Ground");
        floor.setPosition(Vec3(0, -0.5, run.z0));
        floor.add<eng::BoxCollider>().size = Vec3(50, 1, 4000);
        auto& puck = e.scene().create("Puck");
        puck.setPosition(Vec3(0.3, 0.5, run.z0 + 0.25));
        puck.setEulerAngles(Vec3(0, 10, 0));
        puck.add<eng::BoxCollider>().size = Vec3(1, 1, 2);
        auto& rb = puck.add<eng::Rigidbody>();
        rb.mass = 10;
        e.begin();
        rb.setVelocity(Vec3(1, 0, 20));
        rb.setAngularVelocity(Vec3(0, 2, 0));
        for (int i = 0; i < 200; ++i) e.frame(0.02);
        // The start is subtracted, so both runs give a displacement that can be compared directly.
        run.moved = puck.position() - Vec3(0.3, 0.5, run.z0 + 0.25);
        run.velocity = rb.velocity();
        run.spinY = rb.angularVelocity().y;
        if (run.z0 > 0) {
            EXPECT_GT(wp->stats().rebases, 0u);
        }
        // In both runs the origin must end within the rebase distance of the puck, with 1 m of
        // slack.
        EXPECT_LT(glm::length(wp->origin() - puck.position()), wp->rebaseDistance() + 1);
    }
    EXPECT_GT(runs[0].moved.z, 10.0) << "it slid";
    EXPECT_NEAR(runs[1].moved.x, runs[0].moved.x, 1e-3);
    EXPECT_NEAR(runs[1].moved.y, runs[0].moved.y, 1e-3);
    EXPECT_NEAR(runs[1].moved.z, runs[0].moved.z, 1e-3);
    EXPECT_NEAR(glm::length(runs[1].velocity - runs[0].velocity), 0.0, 1e-3);
    EXPECT_NEAR(runs[1].spinY, runs[0].spinY, 1e-3);
}

}  // namespace
}  // namespace phys
