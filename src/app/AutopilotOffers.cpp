#include "app/AutopilotOffers.h"

#include "app/AutopilotLoop.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Ui.h"
#include "scene/WindowStyle.h"
#include "windows/LineShopPromoPack.h"
#include "windows/RewardWindowControl.h"

#include <algorithm>

namespace app {

void AutopilotOffers::start() {
    for (std::size_t n = 1; n <= 10; ++n) {
        carKeys_[n] = "LockCar_" + std::to_string(n);
        mapKeys_[n] = "LockMap_" + std::to_string(n);
    }
    carOwnedAt.fill(-1.0);
    mapOwnedAt.fill(-1.0);
    lastLevelCoins_ = store().getInt("PlayerLevelScore");
}

long AutopilotOffers::crashBonusCoins() const {
    const long earned = loop ? loop->coinsEarned : 0;
    // What no other source explains: 1000 earned less 600 pickups, 200 X2, 100 free and 50 bonus
    // coins leaves 50. It is held at 0 when the known sources exceed the total.
    return std::max(0L, earned - pickupsSoFar() - x2Coins - freeCoins - bonusCoins);
}

bool AutopilotOffers::shown(WindowHandle& w) { return w.shown(scene()); }

bool AutopilotOffers::tap(WindowHandle& w) {
    if (!loop || !loop->tap(w)) return false;
    nextTap_ = time().time() + tapGap;
    return true;
}

void AutopilotOffers::keepBooks() {
    // A run's coins count once, when the next run sets them back to 0.
    const int level = store().getInt("PlayerLevelScore");
    if (level < lastLevelCoins_) pickupCoins += lastLevelCoins_;
    lastLevelCoins_ = level;
    const int adFree = store().getInt("CoinsAdFree"), bonus = store().getInt("BonusTimeCoinsFree");
    if (adFree > lastAdFree_) freeCoins += adFree - lastAdFree_;
    if (bonus > lastBonus_) bonusCoins += bonus - lastBonus_;
    lastAdFree_ = adFree;
    lastBonus_ = bonus;
    // The crash window's video pays twice the run's coins through the reward window.
    if (!lookedUp_) {
        lookedUp_ = true;
        if (const eng::Object* w = scene::style::findAny(scene(), "WindowReward"))
            rewardControl_ = w->get<RewardWindowControl>();
        if (const eng::Object* l = scene::style::findAny(scene(), "LineShopPromoPack"))
            promoLine_ = l->get<LineShopPromoPack>();
    }
    const bool reward = shown(reward_);
    if (reward && !rewardShown_ && rewardControl_ && rewardControl_->crash) x2Coins += 2L * level;
    rewardShown_ = reward;
    // Cars and maps are bought in the garage and the shop: asked every frame
    // while one of them is open, else once a second.
    const bool buying = shown(menu_) || shown(shop_);
    if (!buying && ++sinceOwned_ < 60) return;
    sinceOwned_ = 0;
    const double hour = time().time() / 3600.0;
    // Only what is not owned yet is asked for.
    for (std::size_t n = 1; n <= 10; ++n) {
        if (carOwnedAt[n] < 0.0 && (n == 1 || store().getInt(carKeys_[n]) == 1))
            carOwnedAt[n] = hour;
        if (mapOwnedAt[n] < 0.0 && (n == 1 || store().getInt(mapKeys_[n]) == 1))
            mapOwnedAt[n] = hour;
    }
}

void AutopilotOffers::inShop() {
    if (tap(freeCoins_)) {
        ++freeCoinsTaken;
        return;
    }
    if (tap(bonus_)) {
        ++bonusesTaken;
        return;
    }
    if (shown(buyPack_)) {
        const eng::Text* price = scene::style::buttonText(*buyPack_.object(scene()));
        const int cost = price ? std::atoi(price->text.c_str()) : 0;
        if (promoLine_ && promoLine_->waiting()) return;  // paid; the line moves on in a moment
        if (cost > 0 && store().getInt("Player Score") >= cost && tap(buyPack_)) {
            ++packsBought;
            return;
        }
    }
    if (tap(shopClose_)) shopDone_ = true;
}

void AutopilotOffers::update() {
    keepBooks();
    const RunState state = reader_.read(scene());
    if (!seenState_ || state != lastState_) {
        if (state == RunState::Paused) shopDone_ = false;
        lastState_ = state;
        seenState_ = true;
    }
    if (state != RunState::Paused || time().time() < nextTap_) return;
    // What the shop opened: the bonus window's OK; the reward window and the
    // video are the loop's.
    if (tap(bonusOk_)) return;
    if (shown(bonusTime_) || shown(video_) || shown(reward_) || shown(noMoney_)) return;
    if (shown(shop_)) {
        inShop();
        return;
    }
    if (!shopDone_ && tap(openShop_)) ++shopVisits;
}

scene::ReportObject offersReport(const AutopilotOffers& o) {
    // Built a field at a time: g++ 12 warns falsely on nested brace lists of these.
    auto hours = [](const std::array<double, 11>& at) {
        scene::ReportList l;
        // Item n lands at position n - 1, and an item never owned reports -1.
        for (std::size_t n = 1; n <= 10; ++n) l.emplace_back(at[n]);
        return l;
    };
    scene::ReportObject coins;
    coins.emplace_back("pickups", static_cast<std::int64_t>(o.pickupsSoFar()));
    coins.emplace_back("crash_bonus", static_cast<std::int64_t>(o.crashBonusCoins()));
    // This already includes free_coins, so leave that entry out when adding the sources up to the
    // total.
    coins.emplace_back("videos", static_cast<std::int64_t>(o.x2Coins + o.freeCoins));
    coins.emplace_back("free_coins", static_cast<std::int64_t>(o.freeCoins));
    coins.emplace_back("bonus_time", static_cast<std::int64_t>(o.bonusCoins));
    scene::ReportObject r;
    r.emplace_back("shop_visits", o.shopVisits);
    r.emplace_back("free_coins_taken", o.freeCoinsTaken);
    r.emplace_back("bonuses_taken", o.bonusesTaken);
    r.emplace_back("packs_bought", o.packsBought);
    r.emplace_back("coins", std::move(coins));
    r.emplace_back("car_owned_hour", hours(o.carOwnedAt));
    r.emplace_back("map_owned_hour", hours(o.mapOwnedAt));
    return r;
}

}  // namespace app
