/*
 * Shows how many coins are missing and leads on to the shop or the mystery box. The amount is kept
 * in needCoins because ButtonBuy() passes it to the shop later.
 */
#include "windows/NoMoneyWindowControl.h"

#include "platform/core/Audio.h"
#include "platform/core/Object.h"
#include "platform/core/Ui.h"
#include "platform/core/Scene.h"
#include "run/MenuWindowControl.h"
#include "windows/MysteryBoxWindowControl.h"
#include "windows/ShopWindowControl.h"

#include <string>

void NoMoneyWindowControl::ShowTextNeedCoins(int _needCoins) {
    needCoins = _needCoins;
    if (needCoinTextEN) needCoinTextEN->text = std::to_string(needCoins);
}

void NoMoneyWindowControl::ButtonClose() { object().hide(); }

void NoMoneyWindowControl::ButtonBuy() {
    if (menuWindowControl) menuWindowControl->ButtonShop();
    if (shopWindowControl) shopWindowControl->NeedCoins(needCoins);
    object().hide();
}

// Only raises a flag: the box window's own update() shows its panel and slides it in. This window
// stays open meanwhile.
void NoMoneyWindowControl::ButtonShopBox() {
    if (eng::Object* box = scene().find("Window_MysteryBox"))
        if (auto* m = box->get<MysteryBoxWindowControl>()) m->WindowOn = true;
}

void NoMoneyWindowControl::ClickAudio() {
    if (audio) audio->play();
}

void NoMoneyWindowControl::remapRefs(const eng::RefRemap& r) {
    r(needCoinTextEN);
    r(menuWindowControl);
    r(audio);
    r(shopWindowControl);
}
