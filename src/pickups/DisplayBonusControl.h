#pragma once
// The three bonus bars (magnet, ghost, x5): a pick-up fills its bar and
// shows its indicator; the bar empties over 12 s and then ends its bonus.
#include "platform/core/Component.h"

class CoinX5Event;
class GhostEvent;
class MagnetEvent;
class MagnetZoneControl;
namespace eng {
class Image;
class Object;
}  // namespace eng

class DisplayBonusControl : public eng::Behaviour<DisplayBonusControl> {
public:
    eng::Image* Magnet = nullptr;
    eng::Image* Ghost = nullptr;
    eng::Image* X5Coins = nullptr;
    eng::Object* gMagnet = nullptr;
    eng::Object* gGhost = nullptr;
    eng::Object* gX5Coins = nullptr;
    bool magnetOn = false;
    bool ghostOn = false;
    bool x5CoinOn = false;
    // A bar loses 2.5 / waitTime of its fill a second: 12 s with 30.
    float waitTime = 30.0f;
    MagnetZoneControl* magnetZoneControl = nullptr;
    GhostEvent* ghostEvent = nullptr;
    CoinX5Event* coinX5Event = nullptr;
    MagnetEvent* magnetEvent = nullptr;

    void update() override;

    // What every pick-up handler does to start its bar.
    static void StartBar(eng::Image* bar, eng::Object* indicator, bool& running);
};
