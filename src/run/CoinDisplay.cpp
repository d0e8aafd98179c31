/*
 * Keeps the coin balance in memory and in the store together: a pickup adds to both counts and
 * saves them at once, while UpdateCountText() goes the other way and takes the stored balance
 * back.
 */
#include "run/CoinDisplay.h"

#include "pickups/CoinControl.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Object.h"
#include "platform/core/Physics.h"
#include "platform/core/Ui.h"

#include <string>

void CoinDisplay::awake() {
    coinCount = store().getInt("Player Score");
    SetCountText();
}

void CoinDisplay::onTriggerEnter(eng::Collider& other) {
    eng::Object& o = other.object();
    if (o.isDestroyed()) return;
    int value = 0;
    if (o.compareTag("Coin1"))
        value = kCoin1Value;
    else if (o.compareTag("Coin2"))
        value = kCoin2Value;
    else
        return;
    if (auto* coin = o.getInParent<CoinControl>()) coin->PickItem();
    // The multiplier applies to both counts, so a Coin2 during the x5 bonus adds 15 * 5 = 75 to
    // each.
    coinCount += value * x5Coin;
    levelCoinCount += value * x5Coin;
    SetCountText();
}

void CoinDisplay::UpdateCountText() {
    coinCount = store().getInt("Player Score");
    show();
}

void CoinDisplay::SetCountText() {
    show();
    store().setInt("Player Score", coinCount);
    store().setInt("PlayerLevelScore", levelCoinCount);
}

void CoinDisplay::show() {
    if (coinDisp) coinDisp->text = std::to_string(coinCount);
}

void CoinDisplay::remapRefs(const eng::RefRemap& r) {
    r(coinDisp);
}
