// Rewarded videos from the crash window: when one is offered, what a clip
// watched to its end pays and when, and what an abandoned clip, a failed
// load or a second focus return pay (nothing).
#include "windows/RewardsFixture.h"

#include "app/Script.h"

namespace {

using rw::Rewards;
using rw::RewardsOptions;

// Clicks X2, watches the clip to its end and closes it.
void watchCrashVideo(Rewards& r) {
    r.x2->click();
    ASSERT_TRUE(r.video->showing());
    ASSERT_TRUE(r.shown(r.named("WindowVideo")));
    EXPECT_FALSE(r.app().focused()) << "the video takes the game's focus";
    r.runFor(6.1);
    ASSERT_TRUE(r.video->clipEnded());
    r.closeVideo->click();
    EXPECT_TRUE(r.app().focused());
}

TEST(RewardedVideo, NoneIsOfferedInTheLoadingScreensAndTheAdManagersFirstFifteenSeconds) {
    // The service loads at once; only the ad manager's checks hold the offer back.
    Rewards r;
    ASSERT_TRUE(r.ok) << r.error;
    r.collect(5);
    r.runUntil(1.45);
    EXPECT_FALSE(r.ads->hasRun()) << "started with the lobby, after the 1.5 s loading screen";
    r.runUntil(1.6);
    EXPECT_TRUE(r.ads->hasRun());
    EXPECT_TRUE(r.ads->rewardBasedVideo->isLoaded());
    r.runUntil(16.45);
    EXPECT_FALSE(r.ads->load_RewardAds);
    r.crashNow();
    EXPECT_FALSE(r.x2->interactable) << "no video on offer yet";
    r.x2->click();
    EXPECT_FALSE(r.video->showing()) << "a greyed button does nothing";
    r.runUntil(16.6);
    EXPECT_TRUE(r.ads->load_RewardAds) << "offered from the first 15 s check on";
    r.runFor(0.5);
    r.crashNow();
    EXPECT_TRUE(r.x2->interactable);
}

TEST(RewardedVideo, X2PaysTwiceTheRunsCoinsOnceOnTheFocusReturnAndOkStillPaysTheBonus) {
    Rewards r;
    ASSERT_TRUE(r.ok) << r.error;
    const int start = r.crashWithVideo(7);
    ASSERT_TRUE(r.x2->interactable);

    r.x2->click();
    r.runFor(6.1);
    EXPECT_TRUE(r.ads->skip) << "earned at the clip's end";
    EXPECT_FALSE(r.shown(r.rewardWindow)) << "paid on the focus return, not from the service's event";
    EXPECT_EQ(r.balance(), start);
    r.closeVideo->click();
    ASSERT_TRUE(r.shown(r.rewardWindow));
    EXPECT_EQ(r.text(*r.rewardWindow, "RewardCoinText"), "+14");
    EXPECT_EQ(r.balance(), start + 14) << "paid when the reward window fills";
    EXPECT_FALSE(r.x2->interactable) << "once a crash";
    EXPECT_FALSE(r.ads->skip);

    // A second return to the foreground without a new video pays nothing.
    r.app().setFocused(false);
    r.app().setFocused(true);
    EXPECT_EQ(r.balance(), start + 14);

    r.rewardOk->click();
    r.runFor(0.1);
    EXPECT_TRUE(r.shown(r.rewardWindow)) << "the window closes 0.12 s after OK";
    r.runFor(0.05);
    EXPECT_FALSE(r.shown(r.rewardWindow));
    EXPECT_TRUE(r.shown(r.crashWindow)) << "back to the crash window";
    EXPECT_FALSE(r.x2->interactable);
    r.crashOk->click();
    EXPECT_EQ(r.balance(), start + 14 + 3);
    EXPECT_FALSE(r.shown(r.crashWindow));
}

// The window itself loses focus while the clip plays (the player switches
// away): closing the clip does not give the game its focus back, so the
// reward waits for the window's return and is paid once then.
TEST(RewardedVideo, ARewardEarnedWhileTheWindowIsAwayIsPaidWhenItComesBack) {
    Rewards r;
    ASSERT_TRUE(r.ok) << r.error;
    const int start = r.crashWithVideo(5);
    r.x2->click();
    r.app().setFocused(false);
    r.runFor(3.0);
    r.app().setFocused(true);
    EXPECT_FALSE(r.app().focused()) << "the clip still covers the game";
    r.app().setFocused(false);
    r.runFor(3.1);
    r.closeVideo->click();
    EXPECT_FALSE(r.app().focused());
    EXPECT_EQ(r.balance(), start) << "pending";
    r.app().setFocused(true);
    EXPECT_EQ(r.balance(), start + 10);
    EXPECT_TRUE(r.shown(r.rewardWindow));
}

TEST(RewardedVideo, AClipClosedBeforeItsEndPaysNothingAndTheNextOneLoads) {
    struct Case {
        const char* name;
        double watched;
    } cases[] = {{"at once", 0.0}, {"a frame before the end", 6.0 - 2 * Rewards::kFrame}};
    for (const Case& c : cases) {
        Rewards r;
        ASSERT_TRUE(r.ok) << r.error;
        const int start = r.crashWithVideo(7);
        r.x2->click();
        r.runFor(c.watched);
        ASSERT_TRUE(r.video->showing()) << c.name;
        r.closeVideo->click();
        EXPECT_TRUE(r.app().focused()) << c.name;
        EXPECT_FALSE(r.shown(r.named("WindowVideo"))) << c.name;
        EXPECT_FALSE(r.shown(r.rewardWindow)) << c.name;
        EXPECT_EQ(r.balance(), start) << c.name;
        EXPECT_TRUE(r.x2->interactable) << c.name << ": the offer stands as it was";
        EXPECT_EQ(r.video->loadsAsked(), 2) << c.name << ": the closed handler asks for the next video";
        r.frame();
        EXPECT_TRUE(r.ads->rewardBasedVideo->isLoaded()) << c.name;
    }
}

TEST(RewardedVideo, LoadsThatFailOrTakeTheirTimeRepeatForTheSameSeed) {
    // Half the loads fail and each takes 1..20 s: the 15 s checks find
    // nothing loaded, a failure, or a video, in an order the seed fixes.
    RewardsOptions o;
    o.video.loadSuccess = 0.5;
    o.video.loadSecondsMin = 1.0;
    o.video.loadSecondsMax = 20.0;
    std::vector<std::string> first;
    for (int round = 0; round < 2; ++round) {
        Rewards r(o, "failing");
        ASSERT_TRUE(r.ok) << r.error;
        std::string checks;
        for (int i = 1; i <= 12; ++i) {
            r.runUntil(1.5 + 15.0 * i + 0.1);
            checks += r.ads->load_RewardAds ? 'L' : '-';
        }
        std::vector<std::string> lines;
        for (const auto& l : r.log().captured())
            if (l.rfind("AM: rewarded video", 0) == 0) lines.push_back(l);
        EXPECT_NE(checks.find('L'), std::string::npos) << checks;
        EXPECT_NE(checks.find('-'), std::string::npos) << checks;
        EXPECT_TRUE(r.log().contains("AM: rewarded video failed to load: no fill"));
        if (round == 0)
            first = lines;
        else
            EXPECT_EQ(lines, first) << "the same seed, the same loads";
    }
}

TEST(RewardedVideo, ScriptsWatchAVideoToItsEndOrCloseItEarly) {
    struct Case {
        const char* verb;
        int paid;
    } cases[] = {{"video watch", 14}, {"video close", 0}};
    for (const Case& c : cases) {
        Rewards r;
        ASSERT_TRUE(r.ok) << r.error;
        const int start = r.crashWithVideo(7);
        std::string err;
        ASSERT_TRUE(r.game.script().parse("17.5 click ButtonX2\n18 " + std::string(c.verb) + "\n", "v.txt", err)) << err;
        r.runUntil(30.0);
        EXPECT_FALSE(r.video->showing()) << c.verb;
        EXPECT_EQ(r.balance(), start + c.paid) << c.verb;
        EXPECT_EQ(r.shown(r.rewardWindow), c.paid > 0) << c.verb;
    }
    app::Script s;
    std::string err;
    EXPECT_FALSE(s.parse("1 video skip\n", "v.txt", err));
    EXPECT_NE(err.find("v.txt:1"), std::string::npos) << err;
    EXPECT_NE(err.find("video watch"), std::string::npos) << err;
}

TEST(RewardedVideo, AfterAPaidVideoTheNextCrashReArmsX2) {
    Rewards r;
    ASSERT_TRUE(r.ok) << r.error;
    const int start = r.crashWithVideo(3);
    watchCrashVideo(r);
    EXPECT_EQ(r.balance(), start + 6);
    // The next crash re-arms X2 once a new video has been checked in.
    r.crashOk->click();
    r.runFor(15.1);
    r.collect(2);
    r.crashNow();
    EXPECT_TRUE(r.x2->interactable);
}

}  // namespace
