// Routines: when waits resume and what ends a routine.
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Pins down when a suspended coroutine resumes and when its frame is freed. The fixture puts a
// behaviour on one scene object, begins the engine and runs one frame; the tests then start
// routines on that object and step frames of 1/60 s by hand, so elapsed time is the frame count
// over 60. Coroutines report back through the behaviour's members, which the tests read between
// frames.
class Waiter : public eng::Behaviour<Waiter> {
public:
    std::vector<double> resumedAt;
    int steps = 0;
    std::shared_ptr<int> alive;  // tells whether the routine's frame was freed

    eng::Routine waitGame(double s) {
        co_await eng::waitSeconds(s);
        resumedAt.push_back(time().time());
    }
    eng::Routine waitReal(double s) {
        co_await eng::waitRealSeconds(s);
        resumedAt.push_back(time().time());
    }
    eng::Routine everyFrame(int n) {
        // This copy lives in the coroutine frame, so the int survives a reset of the member and
        // goes when the frame is destroyed.
        auto keep = alive;
        for (int i = 0; i < n; ++i) {
            ++steps;
            co_await eng::nextFrame();
        }
    }
};

struct RoutineTest : ::testing::Test {
    eng::Engine engine;
    Waiter* w = nullptr;
    void SetUp() override {
        w = &engine.scene().create("w").add<Waiter>();
        engine.begin();
        engine.frame(1.0 / 60.0);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
    }
};

TEST_F(RoutineTest, GameTimeWaitResumesOnTheFirstFrameAtOrAfterItsTime) {
    const double started = engine.services().time.time();
    w->startRoutine(w->waitGame(0.5));
    // The wait began inside startRoutine, so it ends on frame 30: 30/60 = 0.5 s.
    frames(29);
    EXPECT_TRUE(w->resumedAt.empty()) << "29 frames are 0.483 s";
    frames(1);
    ASSERT_EQ(w->resumedAt.size(), 1u);
    EXPECT_NEAR(w->resumedAt[0] - started, 0.5, 1e-9);
}

TEST_F(RoutineTest, RealTimeWaitIgnoresGameTime) {
    engine.services().time.setTimeScale(0.0);  // game time stands still
    w->startRoutine(w->waitReal(0.25));
    w->startRoutine(w->waitGame(0.25));
    // Frames still bring 15/60 = 0.25 s of real time at scale 0, enough for one of the two waits.
    frames(15);
    ASSERT_EQ(w->resumedAt.size(), 1u) << "only the real-time wait is over";
    EXPECT_EQ(engine.services().routines.count(), 1u);
}

TEST_F(RoutineTest, ZeroWaitStillResumesOnALaterFrame) {
    w->startRoutine(w->waitGame(0.0));
    EXPECT_TRUE(w->resumedAt.empty());
    frames(1);
    EXPECT_EQ(w->resumedAt.size(), 1u);
}

TEST_F(RoutineTest, SeveralRoutinesRunOnOneObject) {
    w->startRoutine(w->everyFrame(3));
    w->startRoutine(w->everyFrame(3));
    EXPECT_EQ(w->steps, 2) << "each ran up to its first wait at once";
    // The first step of each routine ran at the start and two more follow on later frames, so 2 *
    // 3 = 6; the spare frames let both loops finish.
    frames(5);
    EXPECT_EQ(w->steps, 6);
    EXPECT_EQ(engine.services().routines.count(), 0u);
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
    w->alive = std::make_shared<int>(1);
    std::weak_ptr<int> probe = w->alive;
    w->startRoutine(w->everyFrame(1000));
    w->alive.reset();
    EXPECT_FALSE(probe.expired()) << "the routine holds it";
    engine.scene().destroy(w->object());
    // The destruction is checked after a whole frame, and w is not touched again because its
    // object is gone.
    frames(1);
    EXPECT_TRUE(probe.expired()) << "the routine's frame was freed without resuming";
    EXPECT_EQ(engine.services().routines.count(), 0u);
}

TEST_F(RoutineTest, HidingTheOwnerDoesNotStopItsRoutine) {
    w->startRoutine(w->waitGame(0.1));
    w->object().hide();
    frames(10);
    EXPECT_EQ(w->resumedAt.size(), 1u);
}

}  // namespace
