#pragma once
// The hourly bonus block: counts the hour down, and once it is over shows
// the bonus button, which opens the bonus-time window and starts the next
// hour. The start of the hour is saved, so the wait goes on across restarts.

#include "platform/core/Component.h"

#include <cstdint>

namespace eng {
class Object;
class Text;
}  // namespace eng

class WindowBonusTimer : public eng::Behaviour<WindowBonusTimer> {
public:
    static constexpr const char* kKey = "WindowBonusTimer";

    std::uint64_t windowBonusTimer = 0;  // ticks when the current hour started; 0: none
    eng::Text* windowBonusTimerText = nullptr;
    float msToWait = 3600000.0f;
    eng::Object* BonusShow = nullptr;  // the bonus button
    eng::Object* BonusHide = nullptr;  // the panel shown while the wait runs

    void Click();  // the next hour starts now

    float secondsLeft() const;

    void start() override;
    void update() override;
    void remapRefs(const eng::RefRemap& r) override;
};
