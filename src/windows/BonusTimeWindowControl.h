#pragma once
// The bonus-time window: its OK pays the hourly bonus and closes the window
// with the coin sound. The bonus is paid once per opening: further taps on
// OK while the window closes pay nothing.

#include "platform/core/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace eng {
class AudioSource;
}
class MenuButtonControl;

class BonusTimeWindowControl : public eng::Behaviour<BonusTimeWindowControl> {
public:
    static constexpr double kCoinSoundSeconds = 0.12;
    static constexpr double kHideSeconds = 0.5;

    MenuButtonControl* menuButtonControl = nullptr;  // holds windowBonusTime
    int bonusCoin = 100;
    eng::AudioSource* audio = nullptr;
    eng::ClipPtr click;
    eng::ClipPtr coins;

    void ButtonOk();
    void ClickAudio();
    void CoinAudio();

    bool paid() const { return paid_; }

    void awake() override;
    void onEnable() override { paid_ = false; }
    void remapRefs(const eng::RefRemap& r) override;

private:
    eng::Routine CloseWindow();
    bool paid_ = false;
};
