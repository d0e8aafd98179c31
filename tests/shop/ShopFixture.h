/*
 * Gives each test its own progress folder and rebuilds the shop's objects on a new engine at every
 * launch(). A launch drops the old engine, opens the same store file, sets the clock, wires the
 * pieces in build(), begins the engine and plays one frame. Tests then press buttons by calling
 * the pieces' methods, move time with frame() or runFor(), and read texts, visibility, the store
 * and the log. The helpers use the current engine, so launch() has to come first in a test.
 */
#pragma once
// The shop's pieces on a bare engine: a saved-progress file that outlives a
// "launch" (so a restart can be played), a local clock set per launch, and
// the windows' logic with just the objects and texts they drive.
#include "ads/AdsManager.h"
#include "platform/core/Engine.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Render.h"
#include "platform/core/Ui.h"
#include "run/MenuButtonControl.h"
#include "run/MenuWindowControl.h"
#include "windows/BannerPromoPack.h"
#include "windows/BannerShopPack.h"
#include "windows/BonusTimeWindowControl.h"
#include "windows/CoinFreeTimer.h"
#include "windows/DemoCarTimer.h"
#include "windows/FreeCoinsShopControl.h"
#include "windows/LineShopPromoPack.h"
#include "windows/MysteryBoxWindowControl.h"
#include "windows/NoMoneyWindowControl.h"
#include "windows/RewardWindowControl.h"
#include "windows/ShopWindowControl.h"
#include "windows/WindowBonusTimer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace shop {

// 2026-12-24 12:00 in local-clock ticks.
constexpr std::uint64_t kNoon = 639'337'104'000'000'000ull;
// A tick is 100 ns, so a millisecond is 10'000 ticks.
constexpr std::uint64_t kSecond = 10'000'000ull;
constexpr double kFrame = 1.0 / 60.0;

// The piece pointers below belong to the scene of the current engine. Each launch() replaces them,
// so a pointer or reference a test copied before a relaunch dangles afterwards.
class ShopTest : public ::testing::Test {
protected:
    ShopTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name and process id together keep tests run in parallel processes out of each
        // other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("tr-shop-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        // A run that died before its destructor may have left a folder of this name, and its saved
        // progress would leak into this test.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~ShopTest() override {
        // The engine was handed the store on progress.db, so it ends before the folder is deleted.
        // Left to member destruction, it would end only after this body, with the folder already
        // gone.
        engine_.reset();
        std::filesystem::remove_all(dir_);
    }

    // A launch of the game with its local clock reading `clock` at start.
    void launch(std::uint64_t clock = kNoon) {
        // Assignment alone would construct the new engine while the old one still lived.
        engine_.reset();
        engine_ = std::make_unique<eng::Engine>();
        eng::Services& sv = engine_->services();
        // The log is new with the engine, so logLinesWith() counts lines since the latest launch
        // only.
        sv.log.setCapture(true);
        sv.setStore(eng::KeyValueStore::open((dir_ / "progress.db").string(), sv.log));
        // Set before begin(), so that pieces starting there already read the wanted time.
        sv.clock.startAt(sv.time, clock);
        build();
        engine_->begin();
        // Texts read right after launch() are therefore one frame on: with 1 s of a countdown left
        // at launch, 0.98 s remain, which shows as "00:01".
        frame();
    }

    // Order matters: the member pointers still hold the previous launch's addresses until they are
    // reassigned, so wiring a piece before it is created would store a dangling pointer, not a
    // null one. Links back to earlier pieces are filled in once the later piece exists.
    void build() {
        eng::Scene& s = scene();
        menu = &s.create("MenuButton").add<MenuButtonControl>();
        ads = &s.create("AdsManager").add<AdsManager>();

        eng::Object& garageWin = s.create("WindowMenu");
        garage = &garageWin.add<MenuWindowControl>();
        garage->menuButtonControl = menu;
        menu->windowMenu = &garageWin;

        eng::Object& noMoneyWin = s.create("WindowNoMoney");
        noMoney = &noMoneyWin.add<NoMoneyWindowControl>();
        noMoney->menuWindowControl = garage;
        noMoney->needCoinTextEN = &text(noMoneyWin, "NeedCoins");
        garage->noMoneyWindowControl = noMoney;
        menu->windowNoMoney = &noMoneyWin;

        eng::Object& rewardWin = s.create("WindowReward");
        reward = &rewardWin.add<RewardWindowControl>();
        reward->menuButtonControl = menu;
        reward->coinDisp = &text(rewardWin, "RewardCoin");
        menu->windowReward = &rewardWin;

        eng::Object& shopWin = s.create("WindowShop");
        shopWindow = &shopWin.add<ShopWindowControl>();
        shopWindow->menuButtonControl = menu;
        shopWindow->rewardWindowControl = reward;
        reward->shopWindowControl = shopWindow;
        noMoney->shopWindowControl = shopWindow;
        menu->windowShop = &shopWin;
        shopWindow->movePack = &s.create("MovePack", &shopWin);
        shopWindow->line2 = &s.create("Line2", &shopWin);

        // A child of the shop window, so hiding and showing that window closes and reopens this
        // block too.
        eng::Object& free = s.create("FreeCoins", &shopWin);
        coinFree = &free.add<CoinFreeTimer>();
        coinFree->adsManager = ads;
        coinFree->windowCoinFreeTimerText = &text(free, "FreeTimerText");
        coinFree->BonusShow = &s.create("ButtonFreeCoins", &free);
        coinFree->BonusHide = &s.create("FreeTimerPanel", &free);
        freeCoins = &free.add<FreeCoinsShopControl>();
        freeCoins->coinFreeTimer = coinFree;
        freeCoins->shopWindowControl = shopWindow;

        eng::Object& lineObj = s.create("LineShopPromoPack", &shopWin);
        line = &lineObj.add<LineShopPromoPack>();
        // wirePacks() copies menu, garage and noMoney, which must all be set by now.
        wirePacks(*line, lineObj);
        garage->lineShopPromoPack = line;

        eng::Object& bannerObj = s.create("BannerPromoPack");
        banner = &bannerObj.add<BannerPromoPack>();
        wirePacks(*banner, bannerObj);
        line->bannerPromoPack = banner;

        eng::Object& bonusBlock = s.create("BonusTimer");
        bonusTimer = &bonusBlock.add<WindowBonusTimer>();
        bonusTimer->windowBonusTimerText = &text(bonusBlock, "BonusTimerText");
        bonusTimer->BonusShow = &s.create("ButtonBonus", &bonusBlock);
        bonusTimer->BonusHide = &s.create("BonusTimerPanel", &bonusBlock);
        eng::Object& bonusWin = s.create("WindowBonusTime");
        bonusWindow = &bonusWin.add<BonusTimeWindowControl>();
        bonusWindow->menuButtonControl = menu;
        menu->windowBonusTime = &bonusWin;
        // Hidden before begin(), so the bonus window is not open at launch. The no-money and
        // reward windows are left active here; a test of their opening should hide them first.
        bonusWin.hide();

        eng::Object& demo = s.create("DemoCarTimer");
        demoTimer = &demo.add<DemoCarTimer>();
        demoTimer->menuWindowControl = garage;
        demoTimer->demoCarSpeedTimerText = &text(demo, "SpeedTimer");
        demoTimer->demoCarControlTimerText = &text(demo, "ControlTimer");
        demoTimer->demoCarSpeedTimerGO = &s.create("SpeedTimerPanel", &demo);
        demoTimer->demoCarControlTimerGO = &s.create("ControlTimerPanel", &demo);
        // Starts switched off; a test enables it directly or by closing the mystery box.
        demoTimer->setEnabled(false);

        eng::Object& boxWin = s.create("Window_MysteryBox");
        // The box rests at y 1700, out of sight, and slides to about 0 when opened.
        boxWin.setLocalPosition({0.0, 1700.0, 50.0});
        box = &boxWin.add<MysteryBoxWindowControl>();
        box->menuWindowControl = garage;
        box->demoCarTimer = demoTimer;
        box->panel = &s.create("BoxPanel", &boxWin);
        box->slide.push_back(&box->panel->add<eng::RectTransform>());
        box->mysteryBox = &s.create("MysteryBox", box->panel);
        box->mysteryBox->add<eng::Animator>();
        box->car1 = &s.create("Car1Picture", box->mysteryBox);
        box->car1->hide();
        box->panel->hide();

        eng::Object& unlock = s.create("BannerShopPack");
        nextUnlock = &unlock.add<BannerShopPack>();
        nextUnlock->menuWindowControl = garage;
        nextUnlock->menuButtonControl = menu;
        nextUnlock->speedIcon = &s.create("SpeedIcon", &unlock);
        nextUnlock->controlIcon = &s.create("ControlIcon", &unlock);
        nextUnlock->textValueUpIcon = &text(unlock, "ValueUp");
        nextUnlock->textCostPrice = &text(unlock, "CostPrice");
        // The arrays are indexed by item number, 2 to 10; slots 0 and 1 get no picture.
        for (std::size_t n = 2; n <= 10; ++n) {
            nextUnlock->car[n] = &s.create("car" + std::to_string(n), &unlock);
            nextUnlock->map[n] = &s.create("map" + std::to_string(n), &unlock);
        }
    }

    // A template, because it relies only on both pack displays having members of the same names.
    template <class P>
    void wirePacks(P& p, eng::Object& o) {
        p.pack1 = &scene().create("Pack1", &o);
        p.pack2 = &scene().create("Pack2", &o);
        p.textPack_old = &text(o, "PriceOld");
        p.textPack_new = &text(o, "PriceNew");
        p.menuWindowControl = garage;
        p.menuButtonControl = menu;
        p.noMoneyWindowControl = noMoney;
    }

    eng::Text& text(eng::Object& parent, const std::string& name) {
        return scene().create(name, &parent).add<eng::Text>();
    }

    eng::Engine& engine() { return *engine_; }
    eng::Scene& scene() { return engine_->scene(); }
    eng::KeyValueStore& store() { return engine_->services().store(); }
    std::uint64_t now() { return engine_->services().clock.nowTicks(); }
    int balance() { return store().getInt("Player Score"); }
    void frame(double dt = kFrame) { engine_->frame(dt); }
    void runFor(double seconds) {
        // The tolerance absorbs rounding in the summed frame times: runFor(1.0) plays 60 frames,
        // not a 61st. A span that is no whole number of frames rounds up, so 0.99 s also takes 60.
        for (double t = 0.0; t < seconds - 1e-9; t += kFrame) frame();
    }
    // Asks about the whole parent chain: an object switched on inside a hidden window is not
    // shown. Null counts as not shown.
    bool shown(const eng::Object* o) { return o && o->activeInHierarchy(); }
    int logLinesWith(const std::string& part) {
        int n = 0;
        for (const auto& l : engine_->services().log.captured())
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
    std::string pair() { return store().getString("ShopPack1") + "/" + store().getString("ShopPack2"); }
    // Writes the ownership flags straight to the store: no coins are spent, no speed or control
    // states are set, and the displays are not refreshed. With maps false only the cars become
    // owned.
    void own(std::initializer_list<int> items, bool maps = true) {
        for (int n : items) {
            store().setInt("LockCar_" + std::to_string(n), 1);
            if (maps) store().setInt("LockMap_" + std::to_string(n), 1);
        }
    }

    std::filesystem::path dir_;
    std::unique_ptr<eng::Engine> engine_;
    MenuButtonControl* menu = nullptr;
    AdsManager* ads = nullptr;
    MenuWindowControl* garage = nullptr;
    NoMoneyWindowControl* noMoney = nullptr;
    RewardWindowControl* reward = nullptr;
    ShopWindowControl* shopWindow = nullptr;
    CoinFreeTimer* coinFree = nullptr;
    FreeCoinsShopControl* freeCoins = nullptr;
    LineShopPromoPack* line = nullptr;
    BannerPromoPack* banner = nullptr;
    WindowBonusTimer* bonusTimer = nullptr;
    BonusTimeWindowControl* bonusWindow = nullptr;
    DemoCarTimer* demoTimer = nullptr;
    MysteryBoxWindowControl* box = nullptr;
    BannerShopPack* nextUnlock = nullptr;
};

}  // namespace shop
