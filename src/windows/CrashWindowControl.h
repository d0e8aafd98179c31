#pragma once
// The crash window: half a second after a crash the car shows it and calls
// CrashNow. It shows the run's coins and a bonus of half of them, and offers
// two ways on: OK pays the bonus and starts a new run at once; X2 asks the
// ad manager for the crash video, whose reward (twice the run's coins, in
// the reward window) arrives through ButtonX2Confirm, at most once a crash.
// It sits on the window object itself: hiding the object hides the window.

#include "platform/core/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace eng {
class AudioSource;
class Button;
class Text;
}  // namespace eng
class AdsManager;
class CoinDisplay;
class MenuButtonControl;
class RewardWindowControl;
class WaveControl;

class CrashWindowControl : public eng::Behaviour<CrashWindowControl> {
public:
    static constexpr double kFreezeSeconds = 0.5;  // real time

    AdsManager* adsManager = nullptr;
    CoinDisplay* coinDisplay = nullptr;
    MenuButtonControl* menuButtonControl = nullptr;
    RewardWindowControl* rewardWindowControl = nullptr;
    WaveControl* waveControl = nullptr;
    eng::Button* buttonX2 = nullptr;
    eng::Text* coinDisp = nullptr;       // "+" and the run's coins
    eng::Text* coinDispBonus = nullptr;  // "+" and half of them
    eng::AudioSource* audio = nullptr;
    eng::ClipPtr click;
    eng::ClipPtr coins;
    bool crashFreeze = false;
    int playerLevelScore = 0;
    int saveCoinRecord = 0;
    int nowCoinRecord = 0;

    void CrashNow();  // the window has just been shown after a crash
    void SetCountText();
    void UpdateCoinRecord();
    void ButtonOk();
    void ButtonX2Confirm();
    void WaveOn();  // switches the chasing wave back on for a new game
    void ClickAudio();
    void CoinAudio();

    void remapRefs(const eng::RefRemap& r) override;

private:
    eng::Routine CrashFreeze();
};
