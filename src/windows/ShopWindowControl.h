#pragma once
// The shop window: opened from the garage and from the no-money window. It
// holds the free-coins block (CoinFreeTimer) and the discount-pack line
// (LineShopPromoPack); once the second pack is bought two of its rows move
// up into the line's place.

#include "platform/core/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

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
    // Where those rows go on the interface when they move up (reference
    // pixels, by their RectTransforms); their local positions go to
    // (0, 58, 0) and (0, 116, 0).
    eng::Vec2 movePackUp{0.0, 58.0};
    eng::Vec2 line2Up{0.0, 116.0};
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
