#pragma once
// The autopilot's use of the shop's offers, beside its loop through the
// windows (AutopilotLoop): each time the loop pauses into the garage it
// first opens the shop and takes what a player would take there — the free
// coins when a video is offered, the hourly bonus when it is due, the
// discount pack when the balance pays it — then closes the shop and leaves
// the garage's cheapest item to the loop.
//
// It also keeps the balance report's books: where the coins came from and
// the game hour at which each car and map was owned.

#include "app/AutopilotLoop.h"
#include "platform/core/Component.h"
#include "scene/Report.h"

#include <array>
#include <string>

class LineShopPromoPack;
class RewardWindowControl;

namespace app {

class AutopilotOffers : public eng::Behaviour<AutopilotOffers> {
public:
    AutopilotLoop* loop = nullptr;  // its count of every rise of the balance
    double tapGap = 0.35;

    int freeCoinsTaken = 0;
    int bonusesTaken = 0;
    int packsBought = 0;
    int shopVisits = 0;
    // Coins by source.
    long pickupCoins = 0;  // the ended runs' own coins
    long pickupsSoFar() const { return pickupCoins + lastLevelCoins_; }  // and the run on the road
    long x2Coins = 0;      // the crash window's video
    long freeCoins = 0;    // the shop's free-coins videos
    long bonusCoins = 0;   // bonus time
    long crashBonusCoins() const;  // the rest: the crash window's OK
    // Game hours at which car / map N was first owned (-1: not yet).
    std::array<double, 11> carOwnedAt{}, mapOwnedAt{};

    void start() override;
    void update() override;

private:
    bool tap(WindowHandle& w);
    bool shown(WindowHandle& w);
    void keepBooks();
    void inShop();

    RunStateReader reader_;
    RunState lastState_ = RunState::Starting;
    bool seenState_ = false;
    WindowHandle bonusOk_{"WindowBonusTime/ButtonOk"}, bonusTime_{"WindowBonusTime"}, video_{"WindowVideo"},
        reward_{"WindowReward"}, noMoney_{"WindowNoMoney"}, shop_{"WindowShop"},
        freeCoins_{"WindowShop/ButtonFreeCoins"}, bonus_{"WindowShop/ButtonBonus"},
        buyPack_{"WindowShop/LineShopPromoPack/BuyPack"}, shopClose_{"WindowShop/ButtonClose"},
        openShop_{"WindowMenu/ButtonShop"}, menu_{"WindowMenu"};
    int sinceOwned_ = 60;  // frames since the owned cars and maps were asked for
    bool lookedUp_ = false;  // the two windows' own controls below
    const RewardWindowControl* rewardControl_ = nullptr;
    const LineShopPromoPack* promoLine_ = nullptr;
    // "LockCar_N" and "LockMap_N", made once: asked every frame.
    std::array<std::string, 11> carKeys_, mapKeys_;
    double nextTap_ = 0.0;
    bool shopDone_ = false;  // this garage visit
    int lastLevelCoins_ = 0;
    int lastAdFree_ = 0, lastBonus_ = 0;
    bool rewardShown_ = false;
};

// The report's "offers": what was taken, coins by source, owned hours.
scene::ReportObject offersReport(const AutopilotOffers& o);

}  // namespace app
