#pragma once
// The shop's free-coins block: after each paid-out free-coins video a
// cool-down runs (an hour by default) and its time left is shown; once it is
// over, opening the shop with a video loaded offers the next video.
//
// The offer button is only ever shown when the block becomes active or its
// control is pressed, never by the per-frame step, which hides it again
// while the cool-down runs.

#include "platform/core/Component.h"

#include <cstdint>

namespace eng {
class Object;
class Text;
}  // namespace eng
class AdsManager;

class CoinFreeTimer : public eng::Behaviour<CoinFreeTimer> {
public:
    static constexpr const char* kKey = "WindowCoinFreeTimer";

    std::uint64_t windowCoinFreeTimer = 0;  // ticks of the last paid-out video; 0: none
    eng::Text* windowCoinFreeTimerText = nullptr;
    float msToWait = 3600000.0f;
    eng::Object* BonusShow = nullptr;  // the button that offers the video
    eng::Object* BonusHide = nullptr;  // the panel with the running cool-down
    AdsManager* adsManager = nullptr;

    void CheckLoadAds();
    void ButtonBlock_FreeTimer();
    void Click();  // the cool-down starts now

    // Seconds left of the cool-down (negative: over).
    float secondsLeft() const;

    void onEnable() override;
    void start() override;
    void update() override;
    void remapRefs(const eng::RefRemap& r) override;
};
