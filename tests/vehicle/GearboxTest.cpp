// The gearbox: gear top speeds, the automatic choice with its margin and its
// key-count limit, and the request timer that delays every change.
#include "CarFixture.h"

namespace vt {
namespace {

TEST_F(CarScene, GearTopSpeedIsTheWheelsCircumferencePerMinuteAtMaxRpmTruncated) {
    struct Case {
        double radius, ratio, finalDrive;
        int maxRPM, expected;
    };
    const Case cases[] = {
        {0.35, 3.5, 1.0, 7000, 263},  // 2000 wheel rpm: 263.89 km/h
        {0.35, -3.5, 1.0, 7000, 263},  // reverse: a positive top speed
        {0.35, 3.5, 2.0, 7000, 131},   // the final drive divides too
        {0.36, 5.8, 3.9, 7000, 41},    // the car's own first gear: 41.99
        {0.36, 1.96, 3.9, 7000, 124},  // and its fourth
        {0.5, 1.0, 1.0, 6000, 1130},   // 1130.97: truncated, not rounded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        gearbox().wheelRadius = static_cast<float>(c.radius);
        gearbox().differentialRatio = static_cast<float>(c.finalDrive);
        motor().maxRPM = c.maxRPM;
        EXPECT_EQ(gearbox().gearTopSpeed(static_cast<float>(c.ratio)), c.expected);
    }
}

// A gearbox with known top speeds: radius 0.35, final drive 1, 7000 rpm.
class GearChoice : public CarScene {
protected:
    void SetUp() override {
        CarScene::SetUp();
        gearbox().wheelRadius = 0.35f;
        gearbox().differentialRatio = 1.0f;
        motor().maxRPM = 7000;
    }
    // Ratios for gears -1, 0, 1, 2, ...: tops 46, 92, 184, 230, 263, 307.
    void keys(int count) {
        const eng::AnimationCurve::Point all[] = {{-1, -20}, {0, 0}, {1, 20}, {2, 10}, {3, 5}, {4, 4}, {5, 3.5}, {6, 3}};
        car->GearRation_Curve = eng::AnimationCurve::linear({all, all + count});
    }
    // The gear the automatic choice ends in from `gear` at `kmh`, with the
    // request timer one step short of a change.
    int choose(int gear, double kmh, double forwardVelocity = 1.0) {
        gearbox().currentGear = gear;
        gearbox().blockTimer = 0.24f;
        car->body->setVelocity(player->forward() * forwardVelocity);
        control->speedInKmH = static_cast<float>(kmh);
        gearbox().updateCurrentGear();
        for (int i = 0; i < 5; ++i) frame(0.02);  // through the neutral phase
        return gearbox().currentGear;
    }
};

TEST_F(GearChoice, PicksTheLowestGearAboveTheSpeedWithinTheKeyLimitAndAMarginDown) {
    struct Case {
        const char* what;
        int keys, gear;
        double kmh;
        int expected;
    };
    const Case cases[] = {
        {"below first's top", 8, 1, 45.9, 1},
        {"exactly at a top speed counts as above it", 8, 1, 46.0, 2},
        {"skips straight to the gear that fits", 8, 1, 100.0, 3},
        {"never above keys - 3", 8, 1, 300.0, 5},
        {"a shorter curve limits sooner", 5, 1, 300.0, 2},
        {"fewer than four keys: first only", 3, 1, 300.0, 1},
        {"down only 10 below the lower top: 83 keeps third", 8, 3, 83.0, 3},
        {"down at 82 is not above 92 - 10", 8, 3, 82.0, 2},
        {"down past several gears", 8, 5, 30.0, 1},
        {"neutral is left alone", 8, 0, 100.0, 0},
        {"reverse is left alone", 8, -1, 100.0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        keys(c.keys);
        EXPECT_EQ(choose(c.gear, c.kmh), c.expected);
    }
}

TEST_F(GearChoice, RollingBackwardsInAForwardGearTakesFirstAtOnce) {
    keys(8);
    gearbox().currentGear = 4;
    gearbox().blockTimer = 0.0f;
    car->body->setVelocity(player->forward() * -5.0);
    control->speedInKmH = 18.0f;
    gearbox().updateCurrentGear();
    EXPECT_EQ(gearbox().currentGear, 1) << "no timer, no neutral phase";
    EXPECT_EQ(gearbox().blockTimer, 0.0f);
}

TEST_F(GearChoice, EveryThirteenthRequestOfTwoHundredthsChangesGearAndTheTimerCarriesOver) {
    keys(8);
    gearbox().currentGear = 1;
    gearbox().blockTimer = 0.0f;
    auto requestsUntilChange = [&](int wanted, int limit) {
        for (int n = 1; n <= limit; ++n) {
            gearbox().setCurrentGear(wanted);
            if (gearbox().currentGear == 0) return n;  // the shift has begun
        }
        return -1;
    };
    EXPECT_EQ(requestsUntilChange(2, 20), 13);
    for (int i = 0; i < 5; ++i) frame(0.02);
    EXPECT_EQ(gearbox().currentGear, 2) << "after the 0.05 s neutral phase";

    // Five requests, then a wait in which the wished gear is the engaged one
    // (which does not advance the timer), then the change comes on the 8th.
    EXPECT_EQ(requestsUntilChange(3, 5), -1);
    for (int i = 0; i < 10; ++i) gearbox().setCurrentGear(2);
    EXPECT_EQ(requestsUntilChange(3, 20), 8);
}

}  // namespace
}  // namespace vt
