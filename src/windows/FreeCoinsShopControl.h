#pragma once
// Pays the shop's free coins once the ad manager reports that a video shown
// for the shop has paid out: the cool-down starts first, then the coins go
// through the reward window.

#include "platform/core/Component.h"

class CoinFreeTimer;
class ShopWindowControl;

class FreeCoinsShopControl : public eng::Behaviour<FreeCoinsShopControl> {
public:
    ShopWindowControl* shopWindowControl = nullptr;
    CoinFreeTimer* coinFreeTimer = nullptr;

    void VideoFreeCoinsConfirm();

    void remapRefs(const eng::RefRemap& r) override;
};
