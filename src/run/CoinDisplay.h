#pragma once
// On "EventControl": the coin balance and the run's coins. Coins the car
// drives through are collected here and both counts are saved at once.
#include "platform/core/Component.h"

namespace eng {
class Text;
}

class CoinDisplay : public eng::Behaviour<CoinDisplay> {
public:
    int coinCount = 0;       // working copy of "Player Score"
    int levelCoinCount = 0;  // coins of the current run
    eng::Text* coinDisp = nullptr;
    int x5Coin = 1;          // 5 while the x5 bonus runs

    static constexpr int kCoin1Value = 5;
    static constexpr int kCoin2Value = 15;

    void awake() override;
    void start() override { levelCoinCount = 0; }
    void onTriggerEnter(eng::Collider& other) override;

    // Re-reads the balance and shows it (after anything else changed it).
    void UpdateCountText();
    // Shows the balance and saves it with the run's coins.
    void SetCountText();

    void remapRefs(const eng::RefRemap& r) override;

private:
    void show();
};
