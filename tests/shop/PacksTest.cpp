// The discount packs through their saved state, the shop line's wait after
// pack 1, a shortfall, and the next-unlock banner.
#include "ShopFixture.h"

namespace shop {
namespace {

TEST_F(ShopTest, PackStatesPassInOrderThroughBothPacks) {
    launch();
    // First start: both displays offer pack 1 at 800 / 400.
    EXPECT_EQ(pair(), "No/Close");
    for (auto* texts : {line->textPack_old, banner->textPack_old}) EXPECT_EQ(texts->text, "800");
    EXPECT_EQ(line->textPack_new->text, "400");
    EXPECT_TRUE(shown(line->pack1));
    EXPECT_FALSE(shown(line->pack2));
    EXPECT_TRUE(shown(banner->pack1));

    store().setInt("Player Score", 400);
    line->BuyPack();
    EXPECT_EQ(balance(), 0);
    for (int n : {3, 5}) {
        EXPECT_EQ(store().getInt("LockCar_" + std::to_string(n)), 1);
        EXPECT_EQ(store().getInt("LockMap_" + std::to_string(n)), 1);
        EXPECT_EQ(store().getInt("SpeedStateCar" + std::to_string(n)), n);
        EXPECT_EQ(store().getInt("ControlStateCar" + std::to_string(n)), n);
    }
    EXPECT_EQ(pair(), "No/Close");  // still on offer during the wait
    runFor(0.6);
    // "Buy" turned "Close" at the refresh that followed, which offers pack 2.
    EXPECT_EQ(pair(), "Close/No");
    EXPECT_FALSE(shown(line->pack1));
    EXPECT_TRUE(shown(line->pack2));
    EXPECT_EQ(line->textPack_old->text, "2600");
    EXPECT_EQ(line->textPack_new->text, "1300");

    store().setInt("Player Score", 1500);
    line->BuyPack();
    EXPECT_EQ(balance(), 200);
    EXPECT_EQ(pair(), "Close/Buy");
    EXPECT_EQ(store().getInt("LockCar_8"), 1);
    EXPECT_EQ(store().getInt("ControlStateCar9"), 9);
    EXPECT_FALSE(line->object().activeSelf());
    EXPECT_FALSE(banner->object().activeSelf());
    EXPECT_EQ(logLinesWith("LSP: ShopPack2 No -> Buy"), 1);
    // The shop's rows move up into the line's place.
    frame();
    EXPECT_DOUBLE_EQ(shopWindow->movePack->localPosition().y, 58.0);
    EXPECT_DOUBLE_EQ(shopWindow->line2->localPosition().y, 116.0);
    // Nothing is offered any more, also after a restart.
    launch();
    line->RefreshPacks();
    EXPECT_EQ(pair(), "Close/Buy");
    EXPECT_FALSE(line->object().activeSelf());
    line->BuyPack();
    EXPECT_EQ(balance(), 200);
}

TEST_F(ShopTest, BannerBuysPackOneAndOffersPackTwoAtItsNextRefresh) {
    launch();
    store().setInt("Player Score", 1000);
    banner->BuyPack();
    EXPECT_EQ(balance(), 600);
    EXPECT_EQ(pair(), "Buy/Close");
    EXPECT_FALSE(banner->object().activeSelf());
    banner->RefreshPacks();
    EXPECT_EQ(pair(), "Close/No");
    banner->RefreshPacks();
    EXPECT_TRUE(shown(banner->pack2));
    EXPECT_FALSE(shown(banner->pack1));
    EXPECT_EQ(banner->textPack_new->text, "1300");
}

TEST_F(ShopTest, PackOneWhoseItemsAreOwnedGivesWayToPackTwo) {
    launch();
    own({3, 5});
    // The line offers pack 2 in the very refresh that closes pack 1 ...
    line->RefreshPacks();
    EXPECT_EQ(pair(), "Close/No");
    EXPECT_FALSE(shown(line->pack1));
    EXPECT_TRUE(shown(line->pack2));
    EXPECT_EQ(line->textPack_new->text, "1300");
    // ... the banner at its next one.
    store().setString("ShopPack1", "No");
    store().setString("ShopPack2", "Close");
    banner->RefreshPacks();
    EXPECT_EQ(pair(), "Close/No");
    banner->RefreshPacks();
    EXPECT_TRUE(shown(banner->pack2));
    // All eight owned: neither offers anything, and the shop rows stay.
    own({8, 9});
    line->RefreshPacks();
    banner->RefreshPacks();
    EXPECT_FALSE(line->object().activeSelf());
    EXPECT_FALSE(banner->object().activeSelf());
    frame();
    EXPECT_DOUBLE_EQ(shopWindow->movePack->localPosition().y, 0.0);
}

TEST_F(ShopTest, PackBoughtDuringTheWaitIsNotPaidTwice) {
    launch();
    store().setInt("Player Score", 1000);
    line->BuyPack();
    EXPECT_EQ(balance(), 600);
    for (int i = 0; i < 5; ++i) {
        line->BuyPack();
        banner->BuyPack();  // the other display, still offering pack 1
        frame();
    }
    EXPECT_EQ(balance(), 600);
    runFor(0.6);
    EXPECT_EQ(pair(), "Close/No");
    EXPECT_EQ(balance(), 600);
    // Killed during the wait: the items are owned, so the next launch closes pack 1 unpaid.
    store().setString("ShopPack1", "No");
    store().setString("ShopPack2", "Close");
    launch();
    EXPECT_EQ(pair(), "Close/No");
    EXPECT_EQ(balance(), 600);
}

TEST_F(ShopTest, ShortfallOpensTheNoMoneyWindowAndChangesNothing) {
    launch();
    store().setInt("Player Score", 100);
    menu->windowNoMoney->hide();
    const std::uint64_t writes = store().writeCount();
    line->BuyPack();
    EXPECT_TRUE(shown(menu->windowNoMoney));
    EXPECT_EQ(noMoney->needCoins, 300);
    EXPECT_EQ(noMoney->needCoinTextEN->text, "300");
    EXPECT_EQ(store().writeCount(), writes);
    EXPECT_EQ(pair(), "No/Close");
    EXPECT_EQ(store().getInt("LockCar_3"), 0);
    // A price on show that is not a number buys nothing.
    store().setInt("Player Score", 5000);
    line->textPack_new->text = "";
    line->BuyPack();
    EXPECT_EQ(balance(), 5000);
    EXPECT_EQ(store().getInt("LockCar_3"), 0);
}

TEST_F(ShopTest, NoMoneyWindowLeadsToTheShopAndTheMysteryBox) {
    launch();
    store().setInt("Player Score", 120);
    menu->windowShop->hide();
    garage->BuyCar(5);  // costs 300
    EXPECT_TRUE(shown(menu->windowNoMoney));
    EXPECT_EQ(noMoney->needCoinTextEN->text, "180");
    noMoney->ButtonShopBox();
    EXPECT_TRUE(box->WindowOn);
    EXPECT_TRUE(shown(menu->windowNoMoney));
    noMoney->ButtonBuy();
    EXPECT_TRUE(shown(menu->windowShop));
    EXPECT_FALSE(shown(menu->windowNoMoney));
    EXPECT_EQ(logLinesWith("SWC: coins needed 180"), 1);
}

TEST_F(ShopTest, MysteryBoxOpensClosesSlidesOutAndStartsTheDemoTimer) {
    launch();
    store().setInt("LockCar_1", 0);
    box->WindowOn = true;
    runFor(1.5);
    EXPECT_TRUE(shown(box->panel));
    EXPECT_NEAR(box->object().localPosition().y, 0.0, 1.0);
    EXPECT_NEAR(box->slide[0]->anchoredPosition.y, box->object().localPosition().y, 1e-9);

    auto* anim = box->mysteryBox->get<eng::Animator>();
    box->ButtonClose();
    EXPECT_EQ(store().getInt("LockCar_1"), 1);  // before the box is closed
    EXPECT_TRUE(anim->getBool("OpenBox"));
    EXPECT_TRUE(shown(box->car1));
    box->ButtonClose();
    box->ButtonClose();  // during the closing wait: nothing
    EXPECT_EQ(box->countClick, 2);
    runFor(0.9);
    EXPECT_TRUE(box->WindowOn);
    EXPECT_FALSE(demoTimer->enabled());
    runFor(0.2);
    EXPECT_FALSE(box->WindowOn);
    EXPECT_TRUE(box->WindowOff);
    EXPECT_TRUE(anim->getBool("CloseBox"));
    EXPECT_FALSE(anim->getBool("OpenBox"));
    EXPECT_EQ(box->countClick, 0);
    EXPECT_EQ(store().getString("DemoMysteryBox"), "Stop");
    EXPECT_TRUE(demoTimer->enabled());
    EXPECT_EQ(store().getString(DemoCarTimer::kKey), std::to_string(demoTimer->demoCarTimer));
    runFor(1.5);
    EXPECT_FALSE(shown(box->panel));  // out of sight
    EXPECT_FALSE(box->WindowOff);
    EXPECT_FALSE(box->buttonClick);
    EXPECT_GE(box->object().localPosition().y, 1699.0);

    // Opened again: the first tap opens the box once more.
    box->WindowOn = true;
    runFor(1.0);
    box->ButtonClose();
    EXPECT_EQ(box->countClick, 1);
    EXPECT_TRUE(anim->getBool("OpenBox"));
}

TEST_F(ShopTest, NextUnlockBannerShowsTheLowestLockedItemAndBuysIt) {
    launch();
    nextUnlock->SetBannerInfoCar();
    EXPECT_EQ(nextUnlock->textValueUpIcon->text, "+2");
    EXPECT_EQ(nextUnlock->textCostPrice->text, "50");
    EXPECT_TRUE(shown(nextUnlock->car[2]));
    EXPECT_TRUE(shown(nextUnlock->speedIcon));
    EXPECT_FALSE(shown(nextUnlock->controlIcon));

    own({2, 3, 4, 5, 6, 7, 8, 9}, false);
    nextUnlock->SetBannerInfoCar();
    EXPECT_EQ(nextUnlock->textValueUpIcon->text, "+10");
    EXPECT_EQ(nextUnlock->textCostPrice->text, "800");
    EXPECT_TRUE(shown(nextUnlock->car[10]));
    EXPECT_FALSE(shown(nextUnlock->car[2]));

    store().setInt("LockMap_2", 1);
    nextUnlock->SetBannerInfoMap();
    EXPECT_EQ(nextUnlock->textValueUpIcon->text, "+3");
    EXPECT_EQ(nextUnlock->textCostPrice->text, "100");
    EXPECT_TRUE(shown(nextUnlock->map[3]));
    EXPECT_FALSE(shown(nextUnlock->car[10]));
    EXPECT_TRUE(shown(nextUnlock->controlIcon));

    // A tap opens the garage on map 3 and buys it.
    store().setInt("Player Score", 150);
    menu->windowMenu->hide();
    nextUnlock->ClickButton();
    EXPECT_TRUE(shown(menu->windowMenu));
    EXPECT_EQ(garage->saveMap, 3);
    EXPECT_EQ(store().getInt("LockMap_3"), 1);
    EXPECT_EQ(balance(), 50);
    EXPECT_FALSE(nextUnlock->object().activeSelf());

    // Too few coins for car 10: the garage opens on it with the no-money window.
    nextUnlock->object().show();
    nextUnlock->SetBannerInfoCar();
    menu->windowNoMoney->hide();
    nextUnlock->ClickButton();
    EXPECT_EQ(garage->saveCar, 10);
    EXPECT_TRUE(shown(menu->windowNoMoney));
    EXPECT_EQ(noMoney->needCoins, 750);
    EXPECT_EQ(store().getInt("LockCar_10"), 0);

    // Everything owned: the banner hides itself.
    own({10}, false);
    nextUnlock->object().show();
    nextUnlock->SetBannerInfoCar();
    EXPECT_FALSE(nextUnlock->object().activeSelf());
}

}  // namespace
}  // namespace shop
