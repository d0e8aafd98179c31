// A run after a crash drives off as the first run does: the wreck stands with
// its wheels off the ground under full throttle, and none of that spin may
// carry into the next run.
#include "PlayFixture.h"

#include "platform/core/Physics.h"
#include "platform/core/Ui.h"

#include <gtest/gtest.h>

namespace {

using it::Play;

double fastestWheelRpm(Play& p) {
    double fastest = 0.0;
    p.scene().forEachObject([&](eng::Object& o) {
        if (o.isDestroyed() || !o.activeInHierarchy()) return;
        if (auto* w = o.get<eng::WheelCollider>()) fastest = std::max(fastest, std::abs(w->rpm()));
    });
    return fastest;
}

// Frames until the car is let go, then one second of driving: its speed, m/s.
double speedOneSecondAfterDrivingOff(Play& p) {
    while ((!p.car->body || p.frozen()) && p.now() < 30.0) p.frame();
    EXPECT_FALSE(p.frozen()) << "the car never drove off";
    p.runFor(1.0);
    return p.car->body->velocity().z;
}

TEST(DriveOff, ARunAfterACrashStartsAsTheFirstRunDoes) {
    // Nobody steers: the car runs into traffic a few seconds in.
    Play p({3, false, false}, "drive-off");
    ASSERT_TRUE(p.ok) << p.error;
    const double first = speedOneSecondAfterDrivingOff(p);
    ASSERT_GT(first, 1.0);

    while (p.car->crashCount == 0 && p.now() < 40.0) p.frame();
    ASSERT_EQ(p.car->crashCount, 1) << "no crash";
    // The wreck stands long enough for wheels in the air to spin up.
    p.runFor(3.0);
    eng::Object* crashWindow = p.named("WindowCrash");
    eng::Object* ok = crashWindow ? crashWindow->findDescendant("ButtonOk") : nullptr;
    ASSERT_NE(ok, nullptr);
    ok->get<eng::Button>()->click();
    p.frame();
    ASSERT_FALSE(p.frozen()) << "the crash window's OK did not start a new run";
    EXPECT_LT(fastestWheelRpm(p), 100.0) << "the new run starts with its wheels at rest";
    const double again = speedOneSecondAfterDrivingOff(p);
    EXPECT_NEAR(again, first, 0.04 * first) << "first run " << first << " m/s, after the crash " << again << " m/s";
}

}  // namespace
