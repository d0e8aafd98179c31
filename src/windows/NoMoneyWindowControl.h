#pragma once
// The window that opens when the player tries to buy something for more
// coins than the balance holds: it says how many coins are missing.
//
// Seam: the ways on from here (the shop, the mystery box) come with the shop
// issue. ButtonBuy already opens the shop through the garage, which shows
// the shop window once it exists; ButtonShopBox does nothing yet.

#include "platform/core/Component.h"

namespace eng {
class AudioSource;
class Text;
}  // namespace eng
class MenuWindowControl;

class NoMoneyWindowControl : public eng::Behaviour<NoMoneyWindowControl> {
public:
    int needCoins = 0;
    eng::Text* needCoinTextEN = nullptr;
    MenuWindowControl* menuWindowControl = nullptr;
    eng::AudioSource* audio = nullptr;

    // The caller has shown the window and passes the price minus the balance.
    void ShowTextNeedCoins(int _needCoins);
    void ButtonClose();
    void ButtonBuy();
    void ButtonShopBox() {}
    void ClickAudio();

    void remapRefs(const eng::RefRemap& r) override;
};
