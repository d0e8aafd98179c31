/*
 * Turns contact with an object tagged "x5" into a full bar, a raised x5ActiveOn that coins poll,
 * and a coin multiplier. CoinControl::X5ActiveTimer resets the last two after the bar has run out.
 */
#include "pickups/CoinX5Event.h"

#include "pickups/CoinX5Control.h"
#include "pickups/DisplayBonusControl.h"
#include "platform/core/Object.h"
#include "platform/core/Physics.h"
#include "run/CoinDisplay.h"

void CoinX5Event::onTriggerEnter(eng::Collider& other) {
    eng::Object& o = other.object();
    if (!o.compareTag("x5")) return;
    if (displayBonusControl)
        DisplayBonusControl::StartBar(displayBonusControl->X5Coins, displayBonusControl->gX5Coins,
                                      displayBonusControl->x5CoinOn);
    x5ActiveOn = true;
    if (coinDisplay) coinDisplay->x5Coin = kMultiplier;
    if (auto* c = o.getInParent<CoinX5Control>()) c->PickItem();
}

void CoinX5Event::remapRefs(const eng::RefRemap& r) {
    r(displayBonusControl);
    r(coinDisplay);

}
