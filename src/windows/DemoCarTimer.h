#pragma once
// The demo car's countdown beside the garage's speed and control bars. It is
// switched on (enabled) when a mystery box closes; its start moment is saved,
// so the countdown goes on across a restart of the game.

#include "platform/core/Component.h"

#include <cstdint>
#include <string>

namespace eng {
class Object;
class Text;
}  // namespace eng
class MenuWindowControl;

class DemoCarTimer : public eng::Behaviour<DemoCarTimer> {
public:
    static constexpr const char* kKey = "DemoCarTimer";

    std::uint64_t demoCarTimer = 0;  // start moment in local-clock ticks; 0: none
    float msToWait = 60000.0f;
    float secondLeft = 1000.0f;
    eng::Text* demoCarSpeedTimerText = nullptr;
    eng::Text* demoCarControlTimerText = nullptr;
    eng::Object* demoCarSpeedTimerGO = nullptr;
    eng::Object* demoCarControlTimerGO = nullptr;
    MenuWindowControl* menuWindowControl = nullptr;

    void StartTimer();

    void start() override;
    void update() override;
    void remapRefs(const eng::RefRemap& r) override;

private:
    void setTexts(const std::string& t);
};
