#pragma once
// The reward window: pays and shows the coins a rewarded video earned, twice
// the crashed run's coins or the shop's free coins. The coins reach the
// balance when the window is filled; its OK refreshes the balance display
// and closes the window 0.12 s later with the coin sound.

#include "platform/core/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace eng {
class AudioSource;
class Text;
}  // namespace eng
class MenuButtonControl;
class ShopWindowControl;

class RewardWindowControl : public eng::Behaviour<RewardWindowControl> {
public:
    static constexpr double kCloseSeconds = 0.12;

    ShopWindowControl* shopWindowControl = nullptr;
    MenuButtonControl* menuButtonControl = nullptr;
    eng::Text* coinDisp = nullptr;
    int currentCount = 0;
    bool crash = false;  // filled by a crash reward, not yet confirmed
    bool shop = false;   // filled by a free-coins reward, not yet confirmed
    eng::AudioSource* audio = nullptr;
    eng::ClipPtr click;
    eng::ClipPtr coins;

    void SetCountText();       // the crash reward: twice the run's coins
    void SetBonusCountText();  // the shop's free coins
    void ButtonOk();
    void ClickAudio();
    void CoinAudio();

    void remapRefs(const eng::RefRemap& r) override;

private:
    eng::Routine CloseWindow();
    void refreshBalance();
};
