#pragma once
// The shop window. Only the free-coins amount that the reward window pays
// is here so far; the shop comes with its own issue, and until then the
// scene carries one with this default for the reward window to read.

#include "platform/core/Component.h"

class ShopWindowControl : public eng::Behaviour<ShopWindowControl> {
public:
    static constexpr int kDefaultFreeCoin = 200;
    int freeCoin = kDefaultFreeCoin;  // coins a free-coins video pays
};
