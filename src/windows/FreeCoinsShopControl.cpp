/*
 * Starts the cool-down and then has the shop window give the coins; each step is skipped if its
 * reference is null.
 */
#include "windows/FreeCoinsShopControl.h"

#include "windows/CoinFreeTimer.h"
#include "windows/ShopWindowControl.h"

void FreeCoinsShopControl::VideoFreeCoinsConfirm() {
    if (coinFreeTimer) coinFreeTimer->Click();
    if (shopWindowControl) shopWindowControl->ButtonFreeCoins();
}

void FreeCoinsShopControl::remapRefs(const eng::RefRemap& r) {
    r(shopWindowControl);
    r(coinFreeTimer);
}
