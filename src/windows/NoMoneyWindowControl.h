#pragma once
// The window that opens when the player tries to buy something for more
// coins than the balance holds: it says how many coins are missing.
//
// Its ways on: the shop (through the garage's shop button) and the mystery
// box window ("Window_MysteryBox"), which slides in over it.

#include "platform/core/Component.h"

namespace eng {
class AudioSource;
class Text;
}  // namespace eng
class MenuWindowControl;
class ShopWindowControl;

class NoMoneyWindowControl : public eng::Behaviour<NoMoneyWindowControl> {
public:
    int needCoins = 0;
    eng::Text* needCoinTextEN = nullptr;
    MenuWindowControl* menuWindowControl = nullptr;
    eng::AudioSource* audio = nullptr;
    ShopWindowControl* shopWindowControl = nullptr;  // told how many coins were missing

    // The caller has shown the window and passes the price minus the balance.
    void ShowTextNeedCoins(int _needCoins);
    void ButtonClose();
    void ButtonBuy();
    void ButtonShopBox();
    void ClickAudio();

    void remapRefs(const eng::RefRemap& r) override;
};
