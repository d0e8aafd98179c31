// The run's displays, the record marker and the chasing wave.
#include "RoadFixture.h"

#include "platform/core/KeyValueStore.h"
#include "platform/core/Ui.h"
#include "road/WaveControl.h"
#include "run/BestDisplay.h"
#include "run/CoinDisplay.h"
#include "run/MeterDisplay.h"
#include "run/RecordControl.h"

#include <cmath>

namespace roadtest {
namespace {

class Displays : public RoadScene {};

// The fraction of z goes first, then 38 is taken off and the rest divided by 10 without rounding.
// For z 28.5 that is 28 - 38 = -10, shown as -1; keeping the fraction would give -9.5 and show 0.
TEST_F(Displays, DistanceIsTenthsOfTheCarsWholeZPast38TruncatedTowardsZero) {
    build(true);
    struct Case {
        double z;
        int shown;
    };
    for (const Case c : {Case{40.0, 0}, Case{47.9, 0}, Case{48.0, 1}, Case{57.99, 1}, Case{28.5, -1}, Case{20.0, -1},
                         Case{18.0, -2}, Case{1000040.0, 100000}}) {
        putCar(c.z);
        frame();
        EXPECT_EQ(the<MeterDisplay>().meterCount, c.shown) << "z " << c.z;
        EXPECT_EQ(named("DistanceText").get<eng::Text>()->text, std::to_string(c.shown) + "M");
    }
}

// Saving a run keeps the larger of the stored best and the run. A negative run, from a car behind
// the start, never lowers it.
TEST_F(Displays, TheBestIsOnlyEverRaisedAndTheCrashWindowShowsIt) {
    build(true);
    struct Case {
        int stored;  // < 0: no best stored
        int run;
        int best;
    };
    // The case without a stored best has to come first, as the cases share one store and each
    // leaves a best behind.
    for (const Case c : {Case{-1, 5, 5}, Case{10, 10, 10}, Case{10, 11, 11}, Case{10, -1, 10}, Case{0, -2, 0}}) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << " run " << c.run);
        if (c.stored >= 0) store().setInt("Player Best", c.stored);
        auto& meter = the<MeterDisplay>();
        // Set by hand and saved with no frame between, since a frame would count the distance from
        // the car's z again.
        meter.meterCount = c.run;
        meter.SaveRecord();
        EXPECT_EQ(store().getInt("Player Best"), c.best);
        // The display is compared only when the run beat what was stored, with no best counting as
        // 0.
        if (c.best > std::max(c.stored, 0)) {
            EXPECT_EQ(the<BestDisplay>().bestCount, c.best);
        }
    }
}

// Exactly 20 is not enough to place the marker; 25 is.
TEST_F(Displays, TheRecordMarkerStandsBesideTheRoadAtTheBestOnceItIsOver20) {
    store().setInt("Player Best", 20);
    build(true);
    frame();
    EXPECT_LT(named("RecordMarker").position().z, 0.0) << "a best of 20 leaves it where the scene put it";
    store().setInt("Player Best", 25);
    the<RecordControl>().UpdateRecord();
    // 288 is 25 * 10 + 38, the distance rule turned round. An x of 19 lies outside the 16 either
    // side that the road tests use.
    EXPECT_EQ(named("RecordMarker").position(), eng::Vec3(19.0, 0.0, 288.0));
    putCar(288.0);
    frame();
    EXPECT_EQ(the<MeterDisplay>().meterCount, 25) << "the marker stands where the distance shows the best";
}

// The 77 stands for coins left from an earlier run, which must be cleared while the balance of 340
// stays.
TEST_F(Displays, TheBalanceIsReadAtLaunchAndTheRunsCoinsStartAtZero) {
    store().setInt("Player Score", 340);
    store().setInt("PlayerLevelScore", 77);
    build(true);
    frame();
    EXPECT_EQ(store().getInt("PlayerLevelScore"), 0);
    EXPECT_EQ(named("CoinText").get<eng::Text>()->text, "340");
    // The text follows the store only when asked to update, so a balance changed elsewhere needs
    // this call.
    store().setInt("Player Score", 290);
    the<CoinDisplay>().UpdateCountText();
    EXPECT_EQ(named("CoinText").get<eng::Text>()->text, "290");
}

class Wave : public RoadScene {};

// The gap heads for 20 behind a slow car and 65 behind a fast one or when switched off. The
// expected values fit an approach at half the remaining distance per second: after 10 s about
// 0.0067 of it is left, so 65 becomes 20 + 45 * 0.0067, or 20.3, and 30 becomes 65 - 35 * 0.0067,
// or 64.8.
TEST_F(Wave, ClosesInOnASlowCarAndDropsBackFromAFastOne) {
    struct Case {
        double speed;
        bool active;
        double startGap;  // behind the car
        double gapAfter10s;
        // Wide enough for the rounding of the expected gaps, but almost nothing where the wave
        // must hold its place.
        double tolerance;
    };
    const Case cases[] = {
        {0.0, true, 65.0, 20.3, 0.05},   // standing: about 20.3 behind after 10 s
        {51.0, true, 30.0, 64.8, 0.05},  // fast: back towards 65
        {50.9, true, 30.0, 30.0, 1e-9},  // 50 (whole km/h): holds its place
        {0.0, false, 30.0, 64.8, 0.05},  // off: drifts back however slow the car
    };
    build();
    eng::Object& wave = named("Wave");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " km/h" << (c.active ? "" : ", off"));
        putCar(1000.0);
        car->speedInKmH = static_cast<float>(c.speed);
        wave.get<WaveControl>()->active = c.active;
        // One wave serves all the cases, so each sets its gap afresh from the car at 1000.
        wave.setPosition({0.0, 0.0, 1000.0 - c.startGap});
        seconds(10.0);
        EXPECT_NEAR(1000.0 - wave.position().z, c.gapAfter10s, c.tolerance);
        EXPECT_EQ(wave.position().x, 0.0);
    }
}

TEST_F(Wave, IsPutBehindTheCarWhenARunStartsOverInsteadOfSweepingThroughIt) {
    build();
    eng::Object& wave = named("Wave");
    wave.get<WaveControl>()->active = true;
    putCar(5000.0);
    wave.setPosition({0.0, 0.0, 5000.0 - 30.0});
    // A frame with the car at 5000 comes first, so that the next one sees it jump back to 40.
    frame();
    putCar(40.0);  // a new game
    frame();
    // Put back before the frame's physics, then one frame of the chase.
    EXPECT_NEAR(wave.position().z, 40.0 - 65.0, 0.5);
    // At the rate found above the gap is still about 30 after 3 s. It settles at 20, so a wave
    // closer than that did not come from behind.
    seconds(3.0);
    EXPECT_LT(wave.position().z, 40.0 - 20.0) << "it chases from behind again";

    // A wave that waited at a wreck at 100 lies 65 behind it, its front
    // ahead of the start's tail: the new game puts it back as well.
    putCar(100.0);
    // Switched off and already 65 behind, it has no reason to drift in the coming frame. At z 35
    // it is also still behind the start at 40, so a reset that looked only for a wave ahead of the
    // car would miss this case.
    wave.get<WaveControl>()->active = false;
    wave.setPosition({0.0, 0.0, 100.0 - 65.0});
    frame();
    putCar(40.0);
    frame();
    EXPECT_NEAR(wave.position().z, 40.0 - 65.0, 0.5);
}

}  // namespace
}  // namespace roadtest
