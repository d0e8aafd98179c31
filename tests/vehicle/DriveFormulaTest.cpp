// The controller's formulas: the torque budget the driven wheels draw from,
// engine torque and engine brake, the anti-lock branches, the steering angle
// by speed and the speed cap.
#include "CarFixture.h"

#include "platform/core/Physics.h"
#include "vehicle/EPSSystem.h"
#include "vehicle/Steering.h"
#include "vehicle/TCSSystem.h"

#include <string>

#include <cmath>
#include <vector>

namespace vt {
namespace {

TEST_F(CarScene, DrivenWheelsDrawTheirSharesOfTheBudgetInWheelOrder) {
    struct Case {
        const char* what;
        float budget;
        std::vector<float> shares, drawn;
    };
    const Case cases[] = {
        {"two halves", 100, {0.5f, 0.5f}, {50, 50}},
        {"four-wheel drive at halves: the last two get nothing", 100, {0.5f, 0.5f, 0.5f, 0.5f}, {50, 50, 0, 0}},
        {"too much for the first leaves the rest to the second", 100, {0.7f, 0.7f}, {70, 30}},
        {"less than the budget leaves some unused", 100, {0.3f, 0.3f}, {30, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        motor().wheelsTorque = motor().avilableTorque = c.budget;
        for (std::size_t i = 0; i < c.shares.size(); ++i)
            EXPECT_FLOAT_EQ(motor().getAvilableTorque(c.shares[i]), c.drawn[i]) << "wheel " << i;
    }
}

TEST_F(CarScene, TheBudgetIsEngineTorqueThroughGearAndFinalDrive) {
    car->RPM_Curve = eng::AnimationCurve::linear(0, 100, 8000, 100);  // a flat 100
    car->GearRation_Curve = eng::AnimationCurve::linear({{-1, -3}, {0, 0}, {1, 4}, {2, 2}});
    gearbox().differentialRatio = 3.0f;
    struct Case {
        int gear;
        float hp, rpm, budget;
    };
    const Case cases[] = {
        {1, 0, 3000, 1200},                     // curve: 100 x 4 x 3
        {2, 0, 3000, 600},
        {0, 0, 3000, 0},                        // neutral passes nothing
        {-1, 0, 3000, -900},
        {1, 100, 700, 100 * 5252.0f / 700 * 12},  // power: hp x 5252 / rpm
        {1, 100, 7000, 100 * 5252.0f / 7000 * 12},  // at exactly maxRPM
        {1, 100, 7000.5f, 0},                   // above it, nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gear * 100000 + c.rpm);
        car->hp = c.hp;
        gearbox().currentGear = c.gear;
        motor().currentRPM = c.rpm;
        motor().updateWheelsTorque();
        EXPECT_NEAR(motor().wheelsTorque, c.budget, 0.01);
        EXPECT_EQ(motor().avilableTorque, motor().wheelsTorque);
    }
}

TEST_F(CarScene, EngineBrakeGrowsWithRpmAndIsSharedByTheDrivenWheels) {
    car->GearRation_Curve = eng::AnimationCurve::linear({{-1, -3}, {0, 0}, {1, 4}, {2, 2}});
    gearbox().differentialRatio = 3.0f;
    motor().maxEngineBrake = 30.0f;
    motor().maxRPM = 7000;
    struct Case {
        int gear;
        float rpm, engineBrake, perWheel;
    };
    const Case cases[] = {
        {1, 0, 0, 0},
        {1, 3500, 15, 15 * 4 * 3 / 2.0f},  // two driven wheels
        {2, 7000, 30, 30 * 2 * 3 / 2.0f},
        {2, 9000, 30, 90},                 // the weight stops at maxRPM
        {-1, 3500, 15, -67.5f},            // reverse: callers take the size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rpm);
        gearbox().currentGear = c.gear;
        motor().currentRPM = c.rpm;
        EXPECT_FLOAT_EQ(motor().getEngineBrakeTorque(), c.engineBrake);
        EXPECT_FLOAT_EQ(motor().getEngineWheelsBrakeTorque(), c.perWheel);
    }
    // Coasting puts the size of it on each driven wheel and takes the drive off.
    gearbox().currentGear = -1;
    motor().currentRPM = 3500;
    control->dragToStop();
    for (Wheel* w : car->motorWheels) {
        EXPECT_DOUBLE_EQ(w->wheelCollider->brakeTorque, 67.5);
        EXPECT_DOUBLE_EQ(w->wheelCollider->motorTorque, 0.0);
    }
    EXPECT_EQ(control->statuse, CarStause::Neutral);
}

// One rear wheel braked again while it turns slower than the car, with no
// engine brake, so the full torque B is the brake force, 2000.
TEST_F(CarScene, AntiLockBrakingBranchesOnTheSineOfTheGearNumber) {
    struct Case {
        int gear;
        double expected;
        bool released;
    };
    const Case cases[] = {
        {1, 2000, false},  // sin 1 = 0.84: T x B, held at B
        {2, 2000, false},  // 0.91
        {3, 150, false},   // 0.14: T x 1.5
        {4, 0, true},      // -0.76: released, the warning fires
        {5, 0, true},      // -0.96
        {0, 150, false},   // neutral: 0
        {-1, 0, true},     // reverse: -0.84
    };
    Wheel& w = car->wheels[2];
    int warnings = 0;
    w.brake.onABS_Working.add([&] { ++warnings; });
    motor().currentRPM = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gear);
        warnings = 0;
        gearbox().currentGear = c.gear;
        control->speedInKmH = 50.0f;
        w.speedInKmH = 20.0f;
        w.desiredSlip = 1.0f;
        w.wheelCollider->brakeTorque = 100.0;
        w.brake.doBrake();
        EXPECT_DOUBLE_EQ(w.wheelCollider->brakeTorque, c.expected);
        EXPECT_EQ(warnings, c.released ? 1 : 0);
        EXPECT_DOUBLE_EQ(w.wheelCollider->motorTorque, 0.0);
    }
    // The first application, and a wheel not slower than the car, get B.
    gearbox().currentGear = 4;
    w.wheelCollider->brakeTorque = 0.0;
    w.brake.doBrake();
    EXPECT_DOUBLE_EQ(w.wheelCollider->brakeTorque, 2000.0);
    w.wheelCollider->brakeTorque = 100.0;
    w.speedInKmH = control->speedInKmH;
    w.brake.doBrake();
    EXPECT_DOUBLE_EQ(w.wheelCollider->brakeTorque, 2000.0);
    // Without ABS: B plus the engine brake at once.
    w.brake.hasABS = false;
    w.wheelCollider->brakeTorque = 100.0;
    w.speedInKmH = 0.0f;
    w.brake.doBrake();
    EXPECT_DOUBLE_EQ(w.wheelCollider->brakeTorque, 2000.0);
}

TEST_F(CarScene, SteeringAngleFallsWithSpeedFromFifteenToThreeDegrees) {
    struct Case {
        float kmh, maxSpeed, input, angle;
    };
    const Case cases[] = {
        {0, 100, 1, 15},    {50, 100, 1, 9},   {100, 100, -1, -3}, {150, 100, 1, 3},  // held at top speed
        {80, 160, 1, 9},    // the nitro's higher top speed
        {50, 100, 0, 0},    // straight in the same step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kmh);
        car->MaxSpeed = c.maxSpeed;
        control->speedInKmH = c.kmh;
        car->steering->calcSteerAngle(c.input);
        for (Wheel* w : car->frontWheels) EXPECT_FLOAT_EQ(static_cast<float>(w->wheelCollider->steerAngle), c.angle);
        for (Wheel* w : car->backWheels) EXPECT_EQ(w->wheelCollider->steerAngle, 0.0);
    }
}

TEST_F(CarScene, SpeedCapSetsWholeMetresPerSecondAlongTheVelocity) {
    struct Case {
        const char* what;
        eng::Vec3 velocity;  // in the car's axes, m/s
        float maxSpeed;
        int gear;
        double expectedSpeed;  // m/s after the cap
    };
    const Case cases[] = {
        {"just over 100 km/h: 27, not 27.8", {0, 0, 27.79}, 100, 4, 27.0},
        {"exactly at the top speed: left alone", {0, 0, 100 / 3.6}, 100, 4, 100 / 3.6},
        {"sliding sideways counts only along the nose", {5, 0, 27.7}, 100, 4, std::hypot(5.0, 27.7)},
        {"over it with a slide: the whole velocity scaled", {5, 0, 28}, 100, 4, 27.0},
        {"the nitro's 160 km/h: 44", {0, 0, 45}, 160, 4, 44.0},
        {"rolling back at 120 km/h in a forward gear", {0, 0, -33.4}, 100, 1, 27.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        car->MaxSpeed = c.maxSpeed;
        gearbox().currentGear = c.gear;
        car->body->setVelocity(player->transformDirection(c.velocity));
        control->updateSpeedInKmH();
        control->CapSpeed();
        const eng::Vec3 v = car->body->velocity();
        EXPECT_NEAR(glm::length(v), c.expectedSpeed, 1e-9);
        EXPECT_NEAR(glm::dot(glm::normalize(v), glm::normalize(player->transformDirection(c.velocity))), 1.0, 1e-12);
    }
}

TEST_F(CarScene, ReverseIsCappedAtTheReverseGearsTopSpeed) {
    car->GearRation_Curve = eng::AnimationCurve::linear({{-1, -20}, {0, 0}, {1, 20}, {2, 10}});
    gearbox().wheelRadius = 0.35f;
    gearbox().differentialRatio = 1.0f;
    gearbox().currentGear = -1;
    ASSERT_EQ(gearbox().getCurrentGearSpeedRang(), 46);
    car->body->setVelocity(player->forward() * -14.0);  // 50.4 km/h backwards
    control->updateSpeedInKmH();
    control->CapSpeed();
    EXPECT_NEAR(glm::length(car->body->velocity()), 12.0, 1e-9) << "46 km/h is 12.8 m/s, truncated";
}

TEST_F(CarScene, DrivingActionsFollowTheRowsAfterAnOutsideBrakeAndAnnounceEveryStep) {
    std::string heard;
    control->forwardListner.add([&] { heard += "F"; });
    control->brakingListner.add([&] { heard += "B"; });
    control->neutralListner.add([&] { heard += "N"; });
    control->stoppedListner.add([&] { heard += "S"; });
    struct Step {
        float footbrake;
        const char* heard;  // events of this step
        CarStause status;
    };
    struct Case {
        double kmh;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        // Moving: braking holds while the pedal is down, then one coasting
        // step, then forward again.
        {50, {{-1, "B", CarStause::Braking}, {-1, "B", CarStause::Braking}, {0, "N", CarStause::Neutral},
              {0, "F", CarStause::Forward}, {0, "F", CarStause::Forward}}},
        // Standing: braking at under 0.1 km/h ends the step stopped, and a
        // stopped car drives forward on the next step, pedal or not.
        {0, {{-1, "BS", CarStause::Stopped}, {-1, "F", CarStause::Forward}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kmh);
        setSpeed(c.kmh);
        gearbox().currentGear = 2;
        control->doBrake();
        heard.clear();
        for (const Step& st : c.steps) {
            control->Move(0.0f, 0.0f, st.footbrake, 0.0f);
            EXPECT_EQ(heard, st.heard);
            EXPECT_EQ(control->statuse, st.status);
            heard.clear();
        }
    }
}

TEST_F(CarScene, HandBrakeHoldsTheRearWheelsOnlyWhileItsInputIsHeld) {
    setSpeed(60);
    gearbox().currentGear = 2;
    control->Move(0.0f, 1.0f, 0.0f, 1.0f);
    for (Wheel* w : car->backWheels) EXPECT_DOUBLE_EQ(w->wheelCollider->brakeTorque, w->brake.brakeForce);
    for (Wheel* w : car->frontWheels) EXPECT_DOUBLE_EQ(w->wheelCollider->brakeTorque, 0.0);
    EXPECT_TRUE(car->handBrake.isHandBraked);
    control->Move(0.0f, 1.0f, 0.0f, 0.0f);
    for (Wheel& w : car->wheels) EXPECT_DOUBLE_EQ(w.wheelCollider->brakeTorque, 0.0);
}

TEST_F(CarScene, EachReleaseOfTheAKeyFlipsTractionControl) {
    TCSSystem& tcs = *car->accessories.tcsSystem;
    auto& input = engine.services().input;
    player->get<UserInput>()->setEnabled(true);
    const float expected[] = {0.0f, 1.0f, 0.0f, 1.0f};
    for (float after : expected) {
        input.queueKey(eng::Key::A, true);
        frame(0.02);
        input.queueKey(eng::Key::A, false);
        frame(0.02);
        EXPECT_EQ(tcs.m_TractionControl, after);
        EXPECT_EQ(car->accessories.epsSystem->enabled(), after > 0.0f);
    }
    // Switched on before it was ever off, it takes the initial kept value, 0.
    tcs.tcsValue = 0.0f;
    tcs.m_TractionControl = 0.0f;
    tcs.activateTCS();
    EXPECT_EQ(tcs.m_TractionControl, 0.0f);
}

}  // namespace
}  // namespace vt
