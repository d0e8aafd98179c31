/*
 * Runs the shop's buttons and its row layout. The free-coins button shows the reward window and
 * lets it pay, while update() watches the store for the second pack's purchase.
 */
#include "windows/ShopWindowControl.h"

#include "platform/core/KeyValueStore.h"
#include "platform/core/Object.h"
#include "platform/core/Ui.h"
#include "run/CoinDisplay.h"
#include "run/MenuButtonControl.h"
#include "windows/RewardWindowControl.h"
#include "windows/WindowSound.h"

#include <string>

namespace {
void moveTo(eng::Object* row, double y, eng::Vec2 onScreen) {
    if (!row) return;
    // Sets both the object's local position and, where there is a RectTransform, its place on the
    // interface.
    row->setLocalPosition({0.0, y, 0.0});
    if (auto* rt = row->get<eng::RectTransform>()) rt->anchoredPosition = onScreen;
}
}  // namespace

// Counts only this launch's free coins.
void ShopWindowControl::awake() { store().setInt("CoinsAdFree", 0); }

void ShopWindowControl::update() {
    // Polled every frame, so a purchase made elsewhere moves the rows too. The targets are fixed,
    // so repeating the move changes nothing.
    if (store().getString("ShopPack2") != "Buy") return;
    moveTo(movePack, 58.0, movePackUp);
    moveTo(line2, 116.0, line2Up);
}

void ShopWindowControl::ButtonClose() { object().hide(); }

void ShopWindowControl::ButtonFreeCoins() {
    if (menuButtonControl && menuButtonControl->windowReward) menuButtonControl->windowReward->show();
    // A running total only: two videos at 200 make 400. The balance itself is raised by
    // SetBonusCountText().
    store().setInt("CoinsAdFree", store().getInt("CoinsAdFree") + freeCoin);
    if (rewardWindowControl) rewardWindowControl->SetBonusCountText();
}

void ShopWindowControl::NeedCoins(int need) { log("SWC: coins needed " + std::to_string(need)); }

void ShopWindowControl::ClickAudio() { playOn(audio, click); }

void ShopWindowControl::CoinAudio() { playOn(audio, coins); }

void ShopWindowControl::remapRefs(const eng::RefRemap& r) {
    r(menuButtonControl);
    r(rewardWindowControl);
    r(coinDisplay);
    r(movePack);
    r(line2);
    r(audio);
}
