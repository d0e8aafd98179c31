#pragma once
// On "EventControl": driving through an x5 coin starts the x5 bonus.
#include "platform/core/Component.h"

class CoinDisplay;
class DisplayBonusControl;

class CoinX5Event : public eng::Behaviour<CoinX5Event> {
public:
    DisplayBonusControl* displayBonusControl = nullptr;
    CoinDisplay* coinDisplay = nullptr;
    bool x5ActiveOn = false;

    static constexpr int kMultiplier = 5;

    void onTriggerEnter(eng::Collider& other) override;

    void remapRefs(const eng::RefRemap& r) override;
};
