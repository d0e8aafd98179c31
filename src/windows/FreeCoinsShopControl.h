#pragma once
// The shop's free-coins offer. Only the call the ad manager makes when the
// shop's video has paid out is declared so far; the shop itself (its
// cool-down and its window) comes with the shop, and nothing in the scene
// carries this component yet, so the ad manager's reference stays null.

#include "platform/core/Component.h"

class FreeCoinsShopControl : public eng::Behaviour<FreeCoinsShopControl> {
public:
    void VideoFreeCoinsConfirm();
};
