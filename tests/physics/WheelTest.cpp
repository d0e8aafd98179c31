// The physics wheel on a simple four-wheel car: standing, driving, braking,
// steering, rolling, staying stable at speed, and far down the road.
#include "PhysicsFixture.h"

#include <cmath>

namespace phys {
namespace {

// Runs a four-wheel car on a flat ground box through a physics world and checks how its wheel
// colliders carry, drive, brake and steer it. TestCar builds the scene and holds the controls;
// WheelTest inherits it, so a case can use one car directly, while cases that compare several runs
// make a local TestCar for each. Every case builds the car first, then calls begin, then steps.
// Torques and steer angles are written into the wheels and stay there until changed, so they act
// on every later step.
constexpr double kRadius = 0.35;
constexpr double kTravel = 0.3;
// Mounts at the object's height: at rest the wheel hangs (1 - 0.5) * 0.3
// below, and the tyre reaches 0.35 further, so the car stands at 0.5.
constexpr double kRestHeight = kTravel * 0.5 + kRadius;

// The pointers and the wheel list are empty until buildCar has run, and the controls and readings
// below use them unchecked, so buildCar has to come first.
class TestCar : public PhysicsScene {
public:
    eng::Object* car = nullptr;
    eng::Rigidbody* rb = nullptr;
    std::vector<eng::WheelCollider*> wheels;  // front left, front right, rear left, rear right

    // The car starts 0.1 above its rest height, at 0.6, and drops onto its suspension, so tests
    // step for a while before measuring. The ground is centred on the same z and reaches 2000
    // either way, which lets a car be built far from the origin.
    void buildCar(double mass = 1200.0, double z = 0.0) {
        ground(0.0, z);
        car = &scene().create("Player");
        car->setPosition(Vec3(0, kRestHeight + 0.1, z));
        rb = &body(*car, mass);
        // Has to follow body(), which sets the angular drag to 0.
        rb->angularDrag = 0.05;
        rb->useCustomCenterOfMass = true;
        rb->centerOfMass = Vec3(0, 0.1, 0);
        box("Shell", Vec3(0, 0.45, 0), Vec3(1.8, 0.6, 4.2), false, car);
        wheels = addWheels(*car);
    }
    // Returns the wheels in the order of the mounts and leaves the member list alone, so a second
    // set can be hung on another parent. motor and steer rely on that order: 0 and 1 are in front,
    // 2 and 3 at the rear.
    std::vector<eng::WheelCollider*> addWheels(eng::Object& parent) {
        std::vector<eng::WheelCollider*> ws;
        const Vec3 at[] = {{-0.8, 0, 1.35}, {0.8, 0, 1.35}, {-0.8, 0, -1.35}, {0.8, 0, -1.35}};
        for (const Vec3& p : at) {
            auto& o = scene().create("Wheel", &parent);
            o.setLocalPosition(p);
            auto& w = o.add<eng::WheelCollider>();
            w.radius = kRadius;
            w.suspensionDistance = kTravel;
            ws.push_back(&w);
        }
        return ws;
    }
    // Only the rear pair is driven and each wheel gets the full torque, so the car is pushed by
    // twice the value passed.
    void motor(double torque) {
        wheels[2]->motorTorque = wheels[3]->motorTorque = torque;
    }
    void brake(double torque) {
        for (auto* w : wheels) w->brakeTorque = torque;
    }
    void steer(double deg) { wheels[0]->steerAngle = wheels[1]->steerAngle = deg; }
    double speed() const { return rb->localVelocity().z; }
    // Turns angles above 180 into negative ones, so a small turn to the left reads as -10 and not
    // 350 and can be compared by sign.
    double yaw() const {
        const double y = car->eulerAngles().y;
        return y > 180 ? y - 360 : y;
    }
    double tilt() const {  // degrees between the car's up and the world's
        // The y of the car's up vector is the cosine of the tilt. Rounding can leave it just above
        // 1, where acos would give NaN, hence the clamp.
        return std::acos(std::clamp(car->up().y, -1.0, 1.0)) * eng::kRadToDeg;
    }
    // Settles on its wheels, then rolls at `v` m/s.
    void launch(double v) {
        // One second of steps lets the drop from buildCar die out; begin must have been called
        // before.
        step(50);
        rb->setVelocity(car->forward() * v);
    }
};

class WheelTest : public ::testing::Test, public TestCar {};

TEST_F(WheelTest, StandsAtItsSuspensionHeightCarryingItsWeight) {
    for (double scale : {1.0, 0.8}) {  // the garage shrinks the car as more are owned
        SCOPED_TRACE(scale);
        TestCar t;
        t.buildCar();
        // Every expected length shrinks with the scale: at 0.8 the car stands at 0.4, the springs
        // are compressed by 0.12 and the wheel centres sit at 0.28.
        t.car->setLocalScale(scale);
        t.begin();
        t.step(150);
        EXPECT_NEAR(t.car->position().y, kRestHeight * scale, 0.01);
        EXPECT_LT(glm::length(t.rb->velocity()), 0.01);
        EXPECT_LT(glm::length(t.rb->angularVelocity()), 0.01);
        double load = 0.0;
        for (auto* w : t.wheels) {
            eng::WheelHit hit;
            ASSERT_TRUE(w->getGroundHit(hit));
            EXPECT_EQ(hit.collider->object().name(), "Ground");
            EXPECT_NEAR(hit.normal.y, 1.0, 1e-4);
            EXPECT_NEAR(hit.point.y, 0.0, 1e-3);
            EXPECT_NEAR(w->compression(), kTravel * 0.5 * scale, 0.01);
            EXPECT_NEAR(w->rpm(), 0.0, 0.5);
            load += hit.force;
            Vec3 pos;
            eng::Quat rot;
            w->getWorldPose(pos, rot);
            EXPECT_NEAR(pos.y, kRadius * scale, 0.01) << "the visible wheel sits on the ground";
        }
        // The four ground forces together must equal the weight, 11772 N, within 2 percent.
        EXPECT_NEAR(load, 1200 * 9.81, 0.02 * 1200 * 9.81);
    }
}

TEST_F(WheelTest, AcceleratesUnderMotorTorqueWithTheWheelsRolling) {
    buildCar();
    begin();
    step(50);
    motor(400);
    step(150);
    // 2 x 400 N m at 0.35 m push 2286 N: about 1.9 m/s^2 for 3 s.
    EXPECT_GT(speed(), 4.5);
    // Without any losses the car would reach about 5.7 m/s, so more than 6 would mean push from
    // nowhere.
    EXPECT_LT(speed(), 6.0);
    EXPECT_NEAR(car->position().x, 0.0, 0.05);
    EXPECT_NEAR(yaw(), 0.0, 0.5);
    eng::WheelHit hit;
    ASSERT_TRUE(wheels[2]->getGroundHit(hit));
    EXPECT_GT(hit.forwardSlip, 0.0) << "a driven wheel turns a little faster than the ground";
    EXPECT_LT(hit.forwardSlip, 0.2);
}

TEST_F(WheelTest, BrakesFromTopSpeedToAStandstillAndHolds) {
    buildCar();
    begin();
    launch(27.8);
    brake(1500);
    const double startZ = car->position().z;
    int steps = 0;
    double slowest = speed();
    // The cap of 500 steps ends the loop even if the car never stops.
    while (speed() > 0.05 && steps < 500) {
        step();
        ++steps;
        slowest = std::min(slowest, speed());
    }
    EXPECT_LT(steps, 400) << "stops within 8 s";
    // Tighter than the step limit above: 27.8 / 4 is 6.95 s, so the car has to stop within 347
    // steps.
    EXPECT_GT(27.8 / (steps * 0.02), 4.0) << "decelerates at more than 4 m/s^2";
    EXPECT_LT(car->position().z - startZ, 100.0);
    EXPECT_GT(slowest, -0.05) << "never rolls backwards";
    EXPECT_NEAR(car->position().x, 0.0, 0.3);
    EXPECT_LT(tilt(), 5.0);
    step(50);
    EXPECT_LT(glm::length(rb->velocity()), 0.05) << "the brakes hold it";
}

TEST_F(WheelTest, SteersTowardsTheSideOfTheSteerAngle) {
    for (double angle : {15.0, -15.0}) {
        SCOPED_TRACE(angle);
        TestCar t;  // each direction in a scene of its own
        t.buildCar();
        t.begin();
        t.step(50);
        t.motor(300);
        t.steer(angle);
        t.step(200);
        // Mirrors the left turn onto the right one, so one set of limits serves both directions.
        const double side = angle > 0 ? 1.0 : -1.0;
        EXPECT_GT(side * t.car->position().x, 2.0);
        EXPECT_GT(side * t.yaw(), 10.0);
        EXPECT_GT(side * t.rb->angularVelocity().y, 0.1);
        EXPECT_LT(t.tilt(), 8.0);
        Vec3 pos;
        eng::Quat rot;
        t.wheels[0]->getWorldPose(pos, rot);
        const Vec3 axle = rot * eng::kRight;  // the spin leaves the axle where it is
        // Measures the axle against the car's own axes, so the car's heading drops out. At 15
        // degrees the axle has -0.259 along forward and 0.966 along right, and atan2(0.259, 0.966)
        // gives 15 again.
        const double relative = std::atan2(-glm::dot(axle, t.car->forward()), glm::dot(axle, t.car->right()));
        EXPECT_NEAR(relative * eng::kRadToDeg, angle, 0.5) << "the visible wheel is turned by the steer angle";
    }
}

TEST_F(WheelTest, RpmMatchesTheGroundSpeedWhenRolling) {
    buildCar();
    begin();
    launch(15.0);
    // launch sets only the body's velocity, so the wheels get a second to come up to rolling
    // speed.
    step(50);
    const double v = speed();
    ASSERT_GT(v, 13.0);
    for (auto* w : wheels) {
        // Turns per minute become radians per second, then metres per second at the tread: about
        // 409 rpm is 15 m/s.
        const double rolling = w->rpm() * 2.0 * eng::kPi / 60.0 * kRadius;
        EXPECT_NEAR(rolling, v, 0.02 * v);
    }
}

TEST_F(WheelTest, StaysStableAtTopSpeedWithAHeavyOrLightBody) {
    for (double mass : {1000.0, 1500.0}) {
        SCOPED_TRACE(mass);
        TestCar t;
        t.buildCar(mass);
        t.begin();
        t.launch(27.8);
        t.motor(150);
        // The starting values lie outside the expected heights, so the first step replaces both.
        double worstTilt = 0.0, lowest = 10.0, highest = 0.0;
        for (int i = 0; i < 250; ++i) {
            // One weave takes about 126 steps, so the loop covers two full swings to each side.
            t.steer(3.0 * std::sin(i * 0.05));  // weaving at full lock for this speed
            t.step();
            worstTilt = std::max(worstTilt, t.tilt());
            lowest = std::min(lowest, t.car->position().y);
            highest = std::max(highest, t.car->position().y);
            for (auto* w : t.wheels) ASSERT_TRUE(std::isfinite(w->rpm()));
        }
        EXPECT_LT(worstTilt, 6.0) << "leans in the turns, no more";
        EXPECT_GT(lowest, kRestHeight - 0.1);
        EXPECT_LT(highest, kRestHeight + 0.1);
        // Straight again: every wobble dies out.
        t.steer(0);
        t.step(100);
        EXPECT_LT(t.tilt(), 0.5);
        EXPECT_LT(glm::length(t.rb->angularVelocity()), 0.05);
        EXPECT_LT(std::abs(t.rb->localVelocity().x), 0.1) << "no sideways slide left";
        EXPECT_GT(t.speed(), 20.0);
        for (auto* w : t.wheels) EXPECT_TRUE(w->isGrounded());
    }
}

TEST_F(WheelTest, DrivesFarDownTheRoadExactlyAsNearTheStart) {
    struct Run {
        double z0;
        Vec3 moved;
        double yaw, rpm;
    };
    Run runs[] = {{0.0, {}, 0, 0}, {1e6, {}, 0, 0}};
    for (Run& run : runs) {
        TestCar t;
        // At z = 1e6 single-precision numbers are 0.0625 apart, so the 1e-6 tolerances below hold
        // only if the position's size does not leak into the simulation.
        t.buildCar(1200, run.z0);
        const Vec3 start = t.car->position();
        t.begin();
        t.step(50);
        t.motor(400);
        t.steer(5);
        t.step(200);
        run.moved = t.car->position() - start;
        run.yaw = t.yaw();
        run.rpm = t.wheels[2]->rpm();
    }
    // Guards the comparison: two cars that never moved would agree as well.
    EXPECT_GT(runs[0].moved.z, 10.0);
    EXPECT_NEAR(runs[1].moved.x, runs[0].moved.x, 1e-6);
    EXPECT_NEAR(runs[1].moved.y, runs[0].moved.y, 1e-6);
    EXPECT_NEAR(runs[1].moved.z, runs[0].moved.z, 1e-6);
    EXPECT_NEAR(runs[1].yaw, runs[0].yaw, 1e-6);
    EXPECT_NEAR(runs[1].rpm, runs[0].rpm, 1e-6);
}

TEST_F(WheelTest, OnlyTheShownModelsWheelsSimulate) {
    buildCar();
    // The car carries a second model with its own wheels, hidden.
    auto& other = scene().create("Model2", car);
    // The second set hangs at the same mounts as the first, so the car should stand at the same
    // height on either.
    auto second = addWheels(other);
    other.hide();
    begin();
    step(100);
    for (auto* w : second) EXPECT_FALSE(w->isGrounded());
    EXPECT_EQ(world->stats().wheels, 4u);

    for (auto* w : wheels) w->object().hide();
    other.show();
    step(50);
    for (auto* w : wheels) EXPECT_FALSE(w->isGrounded());
    for (auto* w : second) EXPECT_TRUE(w->isGrounded());
    EXPECT_EQ(world->stats().wheels, 4u);
    EXPECT_NEAR(car->position().y, kRestHeight, 0.01);

    other.hide();
    // The shell's underside is 0.45 - 0.3 = 0.15 above the car's origin, so resting on the ground
    // puts the origin at -0.15.
    step(100);
    EXPECT_NEAR(car->position().y, -0.15, 0.05) << "without wheels the car lies on its shell";
}

// A new run puts a speeding car back at the start in one go. Pushes made
// before the next step (anti-roll bars, wings) must act on the car where it
// now is, not over the distance it jumped.
TEST_F(WheelTest, PushesRightAfterATeleportActWhereTheCarNowIs) {
    buildCar();
    // The first ground ends at z = 2000, right under the target, so a second one is centred there.
    ground(0.0, 2000.0);
    begin();
    launch(27.0);
    step(20);
    const Vec3 target(0, kRestHeight, 2000.0);
    car->setPositionAndRotation(target, eng::Quat(1, 0, 0, 0));
    // Checked before any step: the body must follow the object at once, not at the next step.
    EXPECT_NEAR(glm::length(rb->worldCenterOfMass() - car->transformPoint(rb->centerOfMass)), 0.0, 1e-6);
    for (auto* w : wheels) EXPECT_FALSE(w->isGrounded()) << "the old ground hits no longer hold";
    const Vec3 wheelPos = wheels[0]->object().position();
    // With the body still at the old place this push would have a lever of nearly 2 km. At the
    // mount it adds only 3000 / 1200 * 0.02 = 0.05 m/s upwards, well inside the limits below.
    rb->addForceAtPosition(car->up() * 3000.0, wheelPos);  // what an anti-roll bar does
    step();
    EXPECT_LT(std::abs(rb->velocity().y), 0.5);
    EXPECT_LT(glm::length(rb->angularVelocity()), 0.5);
}

}  // namespace
}  // namespace phys
