#pragma once
// The shop window: opened from the garage and from the no-money window. It
// holds the free-coins block (CoinFreeTimer) and the discount-pack line
// (LineShopPromoPack); once the second pack is bought two of its rows move
// up into the line's place.

#include "platform/core/Audio.h"
#include "platform/core/Component.h"

namespace eng {
class AudioSource;
class Object;
}  // namespace eng
class CoinDisplay;
class MenuButtonControl;
class RewardWindowControl;

class ShopWindowControl : public eng::Behaviour<ShopWindowControl> {
public:
    static constexpr int kDefaultFreeCoin = 200;

    MenuButtonControl* menuButtonControl = nullptr;  // holds windowReward
    RewardWindowControl* rewardWindowControl = nullptr;
    CoinDisplay* coinDisplay = nullptr;
    eng::Object* movePack = nullptr;  // rows that move up after the second pack
    eng::Object* line2 = nullptr;
    int freeCoin = kDefaultFreeCoin;  // coins a free-coins video pays
    eng::AudioSource* audio = nullptr;
    eng::ClipPtr click;
    eng::ClipPtr coins;

    void ButtonClose();
    void ButtonFreeCoins();
    void NeedCoins(int need);
    void ClickAudio();
    void CoinAudio();

    void awake() override;
    void update() override;
    void remapRefs(const eng::RefRemap& r) override;
};
