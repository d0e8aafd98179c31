/*
 * Pays a reward into the stored balance as soon as its text is filled in. The crash and shop flags
 * remember that the balance display has yet to catch up; ButtonOk() refreshes it, clears them and
 * starts the delayed close.
 */
#include "windows/RewardWindowControl.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Services.h"
#include "platform/core/Ui.h"
#include "run/CoinDisplay.h"
#include "run/MenuButtonControl.h"
#include "windows/RewardText.h"
#include "windows/WindowSound.h"
#include "windows/ShopWindowControl.h"

#include <string>

// Call once per reward, since each call pays again. A run of 150 coins shows "+300" and adds 300.
void RewardWindowControl::SetCountText() {
    crash = true;
    currentCount = store().getInt("PlayerLevelScore");
    if (coinDisp) coinDisp->text = rewardText(2 * currentCount);
    store().setInt("Player Score", store().getInt("Player Score") + 2 * currentCount);
}

void RewardWindowControl::SetBonusCountText() {
    shop = true;
    // Without a linked shop the default of 200 coins is paid.
    const int amount = shopWindowControl ? shopWindowControl->freeCoin : ShopWindowControl::kDefaultFreeCoin;
    if (coinDisp) coinDisp->text = rewardText(amount);
    store().setInt("Player Score", store().getInt("Player Score") + amount);
}

void RewardWindowControl::refreshBalance() {
    if (eng::Object* events = scene().find("EventControl"))
        if (auto* display = events->get<CoinDisplay>()) display->UpdateCountText();
}

void RewardWindowControl::ButtonOk() {
    // The flags are tested separately because both may be set if two rewards came before one OK.
    if (crash) {
        refreshBalance();
        crash = false;
    }
    if (shop) {
        refreshBalance();
        shop = false;
    }
    startRoutine(CloseWindow());
}

eng::Routine RewardWindowControl::CloseWindow() {
    co_await eng::waitSeconds(kCloseSeconds);
    CoinAudio();
    if (menuButtonControl && menuButtonControl->windowReward) menuButtonControl->windowReward->hide();
}

void RewardWindowControl::ClickAudio() { playOn(audio, click); }

void RewardWindowControl::CoinAudio() { playOn(audio, coins); }

void RewardWindowControl::remapRefs(const eng::RefRemap& r) {
    r(shopWindowControl);
    r(menuButtonControl);
    r(coinDisp);
    r(audio);
}
