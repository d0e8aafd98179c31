// The crash window: what it shows and pays, when the X2 video is offered, the
// coin record, and a second crash inside the first one's half second.
#include "windows/RewardsFixture.h"
#include "support/StartRun.h"

#include "platform/core/Physics.h"
#include "road/WaveControl.h"
#include "run/CoinDisplay.h"

namespace {

using rw::Rewards;

// Half the coins is an integer division, so 7 coins give a bonus of 3 and a single coin gives
// none. That single coin is still enough to offer X2, while 0 coins keep the button off even
// though the video has been waited for.
TEST(CrashWindow, ShowsTheRunsCoinsAndHalfAsBonusAndOkPaysTheBonusAndDrivesOn) {
    struct Case {
        int coins;
        const char* shown;
        const char* bonus;
        bool x2;  // with a video loaded
    } cases[] = {{0, "+0", "+0", false}, {1, "+1", "+0", true}, {7, "+7", "+3", true}};
    for (const Case& c : cases) {
        Rewards r({}, "coins" + std::to_string(c.coins));
        ASSERT_TRUE(r.ok) << r.error;
        r.waitForVideo();
        r.collect(c.coins);
        // Read after collecting and before OK, so the difference checked below is the bonus alone:
        // with 7 coins the balance must end at before + 3, not before + 10.
        const int before = r.balance();
        r.crashNow();
        EXPECT_EQ(r.text(*r.crashWindow, "CrashCoinText"), c.shown) << c.coins;
        EXPECT_EQ(r.text(*r.crashWindow, "CrashBonusText"), c.bonus) << c.coins;
        EXPECT_EQ(r.x2->interactable, c.x2) << c.coins;

        r.crashOk->click();
        EXPECT_EQ(r.balance(), before + c.coins / 2) << c.coins;
        EXPECT_EQ(r.store().getInt("PlayerLevelScore"), 0) << "a new run starts with no coins";
        EXPECT_FALSE(r.shown(r.crashWindow));
        EXPECT_EQ(r.named("EventControl")->get<CoinDisplay>()->coinCount, before + c.coins / 2)
            << "the balance display shows the bonus at once";
        EXPECT_EQ(r.car->body->constraints(), eng::kFreezeNone) << "the car drives off at once";
    }
}

// The four cases are every pairing of video and coins, and only the one with both may enable the
// button.
TEST(CrashWindow, X2IsOfferedOnlyWithALoadedVideoAndCoinsToDouble) {
    struct Case {
        bool loaded;
        int coins;
        bool offered;
    } cases[] = {{false, 5, false}, {true, 0, false}, {true, 5, true}, {false, 0, false}};
    Rewards r;
    ASSERT_TRUE(r.ok) << r.error;
    for (const Case& c : cases) {
        // One scene serves all the cases, so the count is written straight to the store; that also
        // lets it go back from 5 to 0 between crashes.
        r.store().setInt("PlayerLevelScore", c.coins);
        r.ads->load_RewardAds = c.loaded;
        r.crashNow();
        EXPECT_EQ(r.x2->interactable, c.offered) << c.loaded << " " << c.coins;
        r.runFor(0.6);  // past the crash's half second, so the next one is judged afresh
    }
}

TEST(CrashWindow, TheCoinRecordIsRewrittenOnlyByABetterRun) {
    struct Case {
        int record;  // -1: no record stored yet
        int coins;
        int after;
        bool rewritten;
    } cases[] = {{-1, 0, 0, false}, {7, 7, 7, false}, {7, 8, 8, true}, {7, 3, 7, false}};
    for (const Case& c : cases) {
        Rewards r({}, "record");
        ASSERT_TRUE(r.ok) << r.error;
        ASSERT_FALSE(r.store().exists("SaveCoinRecord")) << "a fresh store";
        // A record of -1 skips this write, so the first case crashes with the key still missing.
        if (c.record >= 0) r.store().setInt("SaveCoinRecord", c.record);
        r.collect(c.coins);
        r.crashNow();
        // Tells a stored 0 apart from a key that was never written: a first run without coins must
        // still create the record.
        ASSERT_TRUE(r.store().exists("SaveCoinRecord"));
        EXPECT_EQ(r.store().getInt("SaveCoinRecord"), c.after) << c.record << " " << c.coins;
        // The value alone can't settle the tie, since 7 over 7 reads 7 whether or not it was
        // written again; the log line shows which happened.
        EXPECT_EQ(r.log().contains("CWC: new coin record"), c.rewritten) << c.record << " " << c.coins;
    }
}

TEST(CrashWindow, ASecondCrashInsideTheHalfSecondRefreshesTheTextsButKeepsTheX2State) {
    for (const bool firstLoaded : {true, false}) {
        Rewards r;
        ASSERT_TRUE(r.ok) << r.error;
        r.collect(4);
        r.ads->load_RewardAds = firstLoaded;
        r.crashNow();
        EXPECT_EQ(r.x2->interactable, firstLoaded);
        r.runFor(0.2);
        EXPECT_TRUE(r.crash->crashFreeze);
        r.collect(2);
        // Flipped between the crashes, so a button judged again would show the opposite state. The
        // coins stay above zero throughout, which leaves the video as the only thing that can
        // decide it.
        r.ads->load_RewardAds = !firstLoaded;
        r.crashNow();
        EXPECT_EQ(r.text(*r.crashWindow, "CrashCoinText"), "+6") << "the texts follow the second crash";
        EXPECT_EQ(r.x2->interactable, firstLoaded) << "the X2 button keeps the first crash's state";
        // Now 0.6 s after the first crash but only 0.4 s after the second. Had the second crash
        // restarted the half second, the freeze would still be on here.
        r.runFor(0.4);
        EXPECT_FALSE(r.crash->crashFreeze) << "the freeze ends half a second after the first crash";
        r.crashNow();
        EXPECT_EQ(r.x2->interactable, !firstLoaded) << "a crash after the freeze is judged afresh";
    }
}

// A real crash: nobody steers and the car runs into traffic. The window
// opens half a second later with the run's distance and the best, the wave
// stops, and OK sets it chasing again.
TEST(CrashWindow, OpensHalfASecondAfterTheCrashWithTheDistanceAndTheBest) {
    rw::RewardsOptions o;
    o.seed = 3;
    o.emptyRoad = false;
    Rewards r(o, "traffic");
    ASSERT_TRUE(r.ok) << r.error;
    r.frame();
    ASSERT_TRUE(testsupport::startRun(r.scene()));  // the lobby's run button, the start button
    while (r.car->crashCount == 0 && r.now() < 30.0) r.frame();
    ASSERT_EQ(r.car->crashCount, 1);
    EXPECT_FALSE(r.shown(r.crashWindow));
    r.runFor(0.45);
    EXPECT_FALSE(r.shown(r.crashWindow)) << "not before the half second";
    // Together the two waits bracket the half second: still hidden at about 0.45 s, showing by
    // about 0.55 s.
    r.runFor(0.1);
    ASSERT_TRUE(r.shown(r.crashWindow));
    const std::string best = std::to_string(r.store().getInt("Player Best"));
    EXPECT_EQ(r.text(*r.crashWindow, "CrashBestText"), best);
    EXPECT_EQ(r.text(*r.crashWindow, "CrashDistanceText"), best) << "the first run is the best";
    // Without this, a run that recorded no distance would pass both comparisons above with "0" on
    // each side.
    EXPECT_NE(best, "0");
    auto* wave = r.scene().findComponent<WaveControl>();
    ASSERT_NE(wave, nullptr);
    EXPECT_FALSE(wave->active);
    r.crashOk->click();
    EXPECT_TRUE(wave->active);
    r.runFor(1.0);
    EXPECT_GT(r.car->object().position().z, Car::kStartPosition.z + 2.0) << "drives off at once";
}

}  // namespace
