// The shop and its offers in the game as built for play, reached through
// their buttons by name as a player's taps reach them.
#include "flow/FlowFixture.h"

#include "ads/AdsManager.h"
#include "platform/core/RewardedVideo.h"
#include "windows/CoinFreeTimer.h"
#include "windows/DemoCarTimer.h"
#include "windows/MysteryBoxWindowControl.h"

namespace {

// Taps through the built game by window and button names, then judges the result by which windows
// are shown, what their labels say and what the store holds. The fixture pins the local clock to
// game time, so the waits of the shop's timers pass as the tests run frames. The tests set out
// from the lobby, three of them by way of the garage. Coins are read from the store under "Player
// Score" and not from a label.
struct ShopGame : ::testing::Test {
    flow::Game g;
    // The local clock in step with game time, as in every headless run.
    ShopGame() { g.engine.services().clock.startAt(g.engine.services().time, 639'337'104'000'000'000ull); }
    // An ASSERT in a helper leaves just the helper, so after a failure here the calling test still
    // goes on and fails at its own steps.
    void toGarage() {
        g.toLobby();
        if (g.shown("WindowShare")) g.tap("WindowShare/Close");
        g.tap("WindowLobby/Button_GarageWindow");
        ASSERT_TRUE(g.shown("WindowMenu"));
    }
    // The path must lead to an object that carries an eng::Text, as neither result is tested
    // before use.
    std::string text(const std::string& path) { return g.at(path)->get<eng::Text>()->text; }
    int balance() { return g.store().getInt("Player Score"); }
};

TEST_F(ShopGame, GarageOpensTheShopWithTheFirstPackAndTheBonusDue) {
    toGarage();
    g.tap("WindowMenu/ButtonShop");
    ASSERT_TRUE(g.shown("WindowShop"));
    EXPECT_TRUE(g.shown("WindowShop/LinePack1"));
    EXPECT_EQ(text("WindowShop/LinePackOld"), "800");
    EXPECT_TRUE(g.shown("WindowShop/ButtonBonus"));
    EXPECT_FALSE(g.shown("WindowShop/ButtonFreeCoins")) << "no video loaded yet";
    // The hourly bonus: the window, 100 coins on OK, the next hour started.
    g.tap("WindowShop/ButtonBonus");
    ASSERT_TRUE(g.shown("WindowBonusTime"));
    g.frame();
    // A full hour reads as 59 minutes and 60 seconds: 59 * 60 + 60 = 3600.
    EXPECT_EQ(text("WindowShop/BonusTimeBlockWaitText"), "59:60");
    g.tap("WindowBonusTime/ButtonOk");
    EXPECT_EQ(balance(), 100);
    // The window needs some game time to go away, so its absence is checked 0.7 s after the tap.
    g.runFor(0.7);
    EXPECT_FALSE(g.shown("WindowBonusTime"));
    EXPECT_FALSE(g.shown("WindowShop/ButtonBonus"));
    // Escape backs out of the shop into the garage.
    g.key(eng::Key::Escape);
    EXPECT_FALSE(g.shown("WindowShop"));
    EXPECT_TRUE(g.shown("WindowMenu"));
}

TEST_F(ShopGame, FreeCoinsVideoPaysTwoHundredThroughTheRewardWindowAndStartsTheCoolDown) {
    toGarage();
    // The loop below stops at 120 s of game time, so a video that does not load fails the
    // assertion instead of hanging the test. The shop is opened after that, since its free coins
    // button depends on a loaded video.
    auto* ads = g.scene().findComponent<AdsManager>();
    while (!ads->load_RewardAds && g.now() < 120.0) g.runFor(1.0);
    ASSERT_TRUE(ads->load_RewardAds);
    g.tap("WindowMenu/ButtonShop");
    ASSERT_TRUE(g.shown("WindowShop/ButtonFreeCoins"));
    g.tap("WindowShop/ButtonFreeCoins");
    ASSERT_TRUE(g.shown("WindowVideo"));
    g.scene().findComponent<eng::RewardedVideoService>()->closeAtEnd();
    g.runFor(15.0);
    ASSERT_TRUE(g.shown("WindowReward"));
    EXPECT_EQ(balance(), 200);
    EXPECT_EQ(g.store().getInt("CoinsAdFree"), 200);
    EXPECT_TRUE(g.store().exists(CoinFreeTimer::kKey));
    EXPECT_TRUE(g.shown("WindowShop/FreeCoinsBlockWait"));
    EXPECT_FALSE(g.shown("WindowShop/ButtonFreeCoins"));
    // The seconds depend on how long the game ran after the reward, so just the minutes are
    // compared: "59:48" would pass, "58:59" would not.
    EXPECT_EQ(text("WindowShop/FreeCoinsBlockWaitText").substr(0, 3), "59:");
}

TEST_F(ShopGame, NoMoneyLeadsToTheMysteryBoxWhichStartsTheDemoTimer) {
    toGarage();
    for (int i = 0; i < 4; ++i) g.tap("WindowMenu/Button_NextCar");
    g.tap("WindowMenu/Car5_Press");
    ASSERT_TRUE(g.shown("WindowNoMoney"));
    g.tap("WindowNoMoney/ButtonShopBox");
    g.runFor(1.0);
    ASSERT_TRUE(g.shown("WindowMysteryBox"));
    // The same button is tapped twice. The first tap leaves the window up with the car showing;
    // the second one closes it, within the 2.5 s run below.
    g.tap("WindowMysteryBox/ButtonClose");
    EXPECT_TRUE(g.shown("WindowMysteryBox/MysteryBoxCar1"));
    g.tap("WindowMysteryBox/ButtonClose");
    g.runFor(2.5);
    EXPECT_FALSE(g.shown("WindowMysteryBox"));
    EXPECT_EQ(g.store().getString("DemoMysteryBox"), "Stop");
    auto* demo = g.scene().findComponent<DemoCarTimer>();
    ASSERT_NE(demo, nullptr);
    EXPECT_TRUE(demo->enabled());
    EXPECT_TRUE(g.shown("DemoCarSpeedTimer"));
    // The no-money window's other way on: the shop.
    g.tap("WindowNoMoney/ButtonBuy");
    EXPECT_TRUE(g.shown("WindowShop"));
    EXPECT_FALSE(g.shown("WindowNoMoney"));
}

TEST_F(ShopGame, LobbyBannersOfferThePackAndTheNextCar) {
    g.toLobby();
    if (g.shown("WindowShare")) g.tap("WindowShare/Close");
    EXPECT_TRUE(g.shown("WindowLobby/BannerPack1"));
    EXPECT_EQ(text("WindowLobby/BannerShopPack/ClickButton/ClickButtonText"), "50");
    EXPECT_EQ(text("WindowLobby/BannerValueUp"), "+2");
    // The price on the button above is 50, so a balance of 60 pays for the car and leaves the 10
    // checked at the end.
    g.store().setInt("Player Score", 60);
    g.tap("WindowLobby/BannerShopPack/ClickButton");
    EXPECT_TRUE(g.shown("WindowMenu"));
    EXPECT_EQ(g.store().getInt("LockCar_2"), 1);
    EXPECT_EQ(balance(), 10);
}

}  // namespace
