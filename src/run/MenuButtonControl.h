#pragma once
// The menu button and the registry of window objects that other windows open
// and close through it. The menu button opens the garage, which is also the
// pause menu; at launch every window starts shown so its set-up runs, and
// one second later this hides the garage, shop, crash, reward and no-money
// windows.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace eng {
class AudioSource;
}
class Car;
class CarAudio;
class MenuWindowControl;
class SoundListControl;
class WaveControl;

class MenuButtonControl : public eng::Behaviour<MenuButtonControl> {
public:
    static constexpr double kHideDelay = 1.0;  // s after launch

    eng::Object* windowMenu = nullptr;       // the garage, also the pause menu
    eng::Object* windowShop = nullptr;
    eng::Object* windowCrash = nullptr;      // the crash window object a crash makes visible
    eng::Object* windowReward = nullptr;
    eng::Object* windowNoMoney = nullptr;
    eng::Object* windowBonusTime = nullptr;

    MenuWindowControl* menuWindowControl = nullptr;
    SoundListControl* soundListControl = nullptr;
    CarAudio* carAudio = nullptr;
    Car* car = nullptr;
    WaveControl* waveControl = nullptr;
    eng::AudioSource* audio = nullptr;  // the click

    // Opens the garage and pauses: shown, previews and bars loaded, then the pause.
    void ShowWindow();
    // The pause alone: menu music, engine quiet, car frozen, wave off.
    void PausedGame();
    void ClickAudio();

    void start() override;
    void remapRefs(const eng::RefRemap& r) override;

private:
    eng::Routine HideWindowsAfterStart();
};
