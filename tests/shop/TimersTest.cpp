// The three countdowns (free coins, bonus time, demo car): the texts at the
// moments a player sees them, the saved start moment across a restart, and
// what a clock set back or a damaged saved moment does.
#include "ShopFixture.h"

#include "windows/Countdown.h"

namespace shop {
namespace {

TEST(CountdownText, MinutesTruncatedSecondsRounded) {
    struct Case {
        float left;
        const char* text;
    } cases[] = {
        {3599.8f, "59:60"},  // the first half second of an hour
        {3599.0f, "59:59"},
        {119.6f, "01:60"},
        {60.0f, "01:00"},
        {59.8f, "00:60"},
        {0.4f, "00:00"},
        {0.0f, "00:00"},
        {-1e30f, "00:00"},  // a wrapped clock: never an out-of-range conversion
        {6000.0f, "100:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(countdown::text(c.left), c.text) << c.left;
}

TEST(CountdownText, ElapsedIsAnUnsignedDifference) {
    EXPECT_FLOAT_EQ(countdown::secondsLeft(kNoon + 10 * kSecond, kNoon, 60000.0f), 50.0f);
    // A clock set back before the saved moment wraps: the wait is over.
    EXPECT_LT(countdown::secondsLeft(kNoon - kSecond, kNoon, 3600000.0f), 0.0f);
    // Never started.
    EXPECT_LT(countdown::secondsLeft(kNoon, 0, 3600000.0f), 0.0f);
}

// The free-coins block at given moments after a paid-out video.
TEST_F(ShopTest, FreeCoinsCoolDownTextsAtTheirMoments) {
    launch();
    ads->load_RewardAds = true;
    struct Case {
        std::uint64_t elapsedMs;
        const char* text;
        bool running;
    } cases[] = {
        {200, "59:60", true},
        {1000, "59:59", true},
        {3600000 - 119600, "01:60", true},
        {3600000 - 400, "00:00", true},
        {3600001, "30:00", false},
        {50ull * 3600000, "30:00", false},
    };
    for (const Case& c : cases) {
        coinFree->windowCoinFreeTimer = now() - c.elapsedMs * 10000;
        coinFree->update();
        EXPECT_EQ(coinFree->windowCoinFreeTimerText->text, c.text) << c.elapsedMs;
        EXPECT_EQ(coinFree->BonusHide->activeSelf(), c.running) << c.elapsedMs;
        if (c.running) {
            EXPECT_FALSE(coinFree->BonusShow->activeSelf()) << c.elapsedMs;
        }
    }
    // Over reads the same whatever the length of the cool-down.
    coinFree->msToWait = 60000.0f;
    coinFree->windowCoinFreeTimer = now() - 61 * kSecond;
    coinFree->update();
    EXPECT_EQ(coinFree->windowCoinFreeTimerText->text, "30:00");
}

TEST_F(ShopTest, FreeCoinsOverAtFirstStartAndOfferedWithAVideo) {
    launch();
    EXPECT_FALSE(store().exists(CoinFreeTimer::kKey));
    EXPECT_EQ(coinFree->windowCoinFreeTimerText->text, "30:00");
    // No video: opening the shop offers nothing.
    eng::Object& shopWin = shopWindow->object();
    shopWin.hide();
    coinFree->BonusShow->hide();
    shopWin.show();
    frame();
    EXPECT_FALSE(shown(coinFree->BonusShow));
    // With a video loaded the next opening offers it.
    ads->load_RewardAds = true;
    shopWin.hide();
    shopWin.show();
    frame();
    EXPECT_TRUE(shown(coinFree->BonusShow));
}

TEST_F(ShopTest, PaidOutVideoStartsTheCoolDownThenPaysThroughTheRewardWindow) {
    launch();
    ads->load_RewardAds = true;
    store().setInt("Player Score", 50);
    menu->windowReward->hide();
    freeCoins->VideoFreeCoinsConfirm();
    EXPECT_EQ(store().getString(CoinFreeTimer::kKey), std::to_string(now()));
    EXPECT_TRUE(shown(menu->windowReward));
    EXPECT_EQ(reward->coinDisp->text, "+200");
    EXPECT_EQ(balance(), 250);
    EXPECT_EQ(store().getInt("CoinsAdFree"), 200);
    frame();
    EXPECT_EQ(coinFree->windowCoinFreeTimerText->text, "59:60");
    EXPECT_FALSE(shown(coinFree->BonusShow));
    freeCoins->VideoFreeCoinsConfirm();
    EXPECT_EQ(balance(), 450);
    EXPECT_EQ(store().getInt("CoinsAdFree"), 400);
}

TEST_F(ShopTest, FreeCoinsCoolDownSurvivesARestartAndItsCountDoesNot) {
    launch();
    freeCoins->VideoFreeCoinsConfirm();
    const std::uint64_t paidAt = now();
    ASSERT_EQ(store().getInt("CoinsAdFree"), 200);
    launch(paidAt + 600 * kSecond);
    EXPECT_EQ(coinFree->windowCoinFreeTimer, paidAt);
    // Ten minutes and one frame after the payment: 49 whole minutes and 59.98 s.
    EXPECT_EQ(coinFree->windowCoinFreeTimerText->text, "49:60");
    EXPECT_EQ(store().getInt("CoinsAdFree"), 0);  // counts this launch only
    // Opening the shop with a video loaded during the cool-down: hidden in that frame.
    ads->load_RewardAds = true;
    shopWindow->object().hide();
    shopWindow->object().show();
    EXPECT_TRUE(coinFree->BonusShow->activeSelf());  // the check on opening
    frame();
    EXPECT_FALSE(coinFree->BonusShow->activeSelf());
    runFor(1.0);
    EXPECT_FALSE(coinFree->BonusShow->activeSelf());
}

// Clock set back, and saved moments that are not tick counts: over, no crash, one log line.
TEST_F(ShopTest, CountdownsCountAsOverWithTheClockSetBackOrAGarbageMoment) {
    launch();
    freeCoins->VideoFreeCoinsConfirm();
    bonusTimer->Click();
    demoTimer->StartTimer();
    launch(kNoon - 3600 * kSecond);
    demoTimer->setEnabled(true);
    frame();
    EXPECT_EQ(coinFree->windowCoinFreeTimerText->text, "30:00");
    EXPECT_EQ(bonusTimer->windowBonusTimerText->text, "59:59");
    EXPECT_TRUE(shown(bonusTimer->BonusShow));
    EXPECT_EQ(demoTimer->demoCarSpeedTimerText->text, "00:00");

    for (const char* garbage : {"12abc", "-5", "", " 1", "99999999999999999999999"}) {
        store().setString(CoinFreeTimer::kKey, garbage);
        store().setString(WindowBonusTimer::kKey, garbage);
        store().setString(DemoCarTimer::kKey, garbage);
        launch();
        demoTimer->setEnabled(true);
        frame();
        EXPECT_EQ(coinFree->windowCoinFreeTimer, 0u) << garbage;
        EXPECT_EQ(coinFree->windowCoinFreeTimerText->text, "30:00") << garbage;
        EXPECT_EQ(bonusTimer->windowBonusTimerText->text, "59:59") << garbage;
        EXPECT_EQ(demoTimer->demoCarSpeedTimerText->text, "00:00") << garbage;
        EXPECT_EQ(logLinesWith("CFT: "), 1) << garbage;
        EXPECT_EQ(logLinesWith("WBT: "), 1) << garbage;
        EXPECT_EQ(logLinesWith("DCT: "), 1) << garbage;
    }
    // A number saved with the wrong type reads as no text: the same.
    store().setInt(CoinFreeTimer::kKey, 5);
    launch();
    EXPECT_EQ(coinFree->windowCoinFreeTimerText->text, "30:00");
    EXPECT_EQ(logLinesWith("CFT: "), 1);
}

TEST_F(ShopTest, BonusTimeOverShowsTheButtonAndTheButtonStartsTheNextHour) {
    launch();
    EXPECT_EQ(bonusTimer->windowBonusTimerText->text, "59:59");
    EXPECT_TRUE(shown(bonusTimer->BonusShow));
    EXPECT_FALSE(shown(bonusTimer->BonusHide));
    EXPECT_DOUBLE_EQ(bonusTimer->windowBonusTimerText->object().localPosition().y, -10.6);

    bonusTimer->Click();  // what the bonus button does, with showing the window
    EXPECT_EQ(store().getString(WindowBonusTimer::kKey), std::to_string(now()));
    frame();
    EXPECT_EQ(bonusTimer->windowBonusTimerText->text, "59:60");
    EXPECT_FALSE(shown(bonusTimer->BonusShow));
    EXPECT_TRUE(shown(bonusTimer->BonusHide));
    runFor(1.0);
    EXPECT_EQ(bonusTimer->windowBonusTimerText->text, "59:59");
    runFor(1.0);
    EXPECT_EQ(bonusTimer->windowBonusTimerText->text, "59:58");

    // Across a restart the hour goes on from its saved start.
    const std::uint64_t started = bonusTimer->windowBonusTimer;
    launch(started + 3599 * kSecond);
    EXPECT_EQ(bonusTimer->windowBonusTimerText->text, "00:01");
    EXPECT_FALSE(shown(bonusTimer->BonusShow));
    runFor(1.5);
    EXPECT_EQ(bonusTimer->windowBonusTimerText->text, "59:59");
    EXPECT_TRUE(shown(bonusTimer->BonusShow));
}

TEST_F(ShopTest, BonusTimeOkPaysOnceAndClosesTheWindow) {
    launch();
    store().setInt("Player Score", 30);
    menu->windowBonusTime->show();
    frame();
    bonusWindow->ButtonOk();
    bonusWindow->ButtonOk();  // a second tap while it closes
    EXPECT_EQ(balance(), 130);
    EXPECT_EQ(store().getInt("BonusTimeCoinsFree"), 100);
    runFor(0.5);
    EXPECT_TRUE(shown(menu->windowBonusTime));
    bonusWindow->ButtonOk();
    runFor(0.2);
    EXPECT_FALSE(shown(menu->windowBonusTime));
    EXPECT_EQ(balance(), 130);
    // The next hour's bonus pays again.
    menu->windowBonusTime->show();
    frame();
    bonusWindow->ButtonOk();
    EXPECT_EQ(balance(), 230);
    EXPECT_EQ(store().getInt("BonusTimeCoinsFree"), 200);
}

TEST_F(ShopTest, DemoCarTimerCountsDownAndGoesOnAfterARestart) {
    launch();
    demoTimer->setEnabled(true);
    demoTimer->StartTimer();
    frame();
    EXPECT_EQ(demoTimer->demoCarSpeedTimerText->text, "00:60");
    EXPECT_EQ(demoTimer->demoCarControlTimerText->text, "00:60");
    EXPECT_TRUE(shown(demoTimer->demoCarSpeedTimerGO));
    const std::uint64_t started = demoTimer->demoCarTimer;
    launch(started + 30 * kSecond);
    demoTimer->setEnabled(true);  // switched on at start where a box was closed
    frame();
    EXPECT_EQ(demoTimer->demoCarTimer, started);
    EXPECT_EQ(demoTimer->demoCarSpeedTimerText->text, "00:30");
    runFor(31.0);
    EXPECT_EQ(demoTimer->demoCarSpeedTimerText->text, "00:00");
    EXPECT_EQ(demoTimer->demoCarControlTimerText->text, "00:00");
    EXPECT_TRUE(demoTimer->enabled());
}

}  // namespace
}  // namespace shop
