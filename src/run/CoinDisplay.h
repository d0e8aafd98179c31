#pragma once
// Skeleton: the road area completes this class.
#include "platform/Component.h"

class CoinDisplay : public eng::Behaviour<CoinDisplay> {
public:
    int coinCount = 0;
    int levelCoinCount = 0;
    int x5Coin = 1;
    void UpdateCountText();
    void SetCountText();
};
