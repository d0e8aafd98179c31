#include "windows/NoMoneyWindowControl.h"

#include "platform/core/Audio.h"
#include "platform/core/Object.h"
#include "platform/core/Ui.h"
#include "run/MenuWindowControl.h"

#include <string>

void NoMoneyWindowControl::ShowTextNeedCoins(int _needCoins) {
    needCoins = _needCoins;
    if (needCoinTextEN) needCoinTextEN->text = std::to_string(needCoins);
}

void NoMoneyWindowControl::ButtonClose() { object().hide(); }

void NoMoneyWindowControl::ButtonBuy() {
    if (menuWindowControl) menuWindowControl->ButtonShop();
    object().hide();
}

void NoMoneyWindowControl::ClickAudio() {
    if (audio) audio->play();
}

void NoMoneyWindowControl::remapRefs(const eng::RefRemap& r) {
    r(needCoinTextEN);
    r(menuWindowControl);
    r(audio);
}
