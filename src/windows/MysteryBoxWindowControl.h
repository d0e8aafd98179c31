#pragma once
// The mystery box window ("Window_MysteryBox"), reached from the no-money
// window. It slides in from above with a closed box; the first tap opens the
// box (it holds car 1, stored as owned), the second closes it, and a second
// later the window slides out and the demo car timer starts.
//
// The window object stays active so that it can slide; its `panel` (the
// visible part, with the box) is shown while it slides in and hidden once it
// is out of sight, so an unseen window takes no presses and no focus.

#include "platform/core/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

#include <vector>

namespace eng {
class Animator;
class AudioSource;
class Object;
class RectTransform;
}  // namespace eng
class DemoCarTimer;
class MenuWindowControl;

class MysteryBoxWindowControl : public eng::Behaviour<MysteryBoxWindowControl> {
public:
    static constexpr double kCloseSeconds = 1.0;
    static constexpr double kSoundSeconds = 0.5;

    eng::Object* mysteryBox = nullptr;  // the box; its animator is taken at start
    eng::Animator* animBox = nullptr;   // "OpenBox", "CloseBox"
    eng::Object* car1 = nullptr;        // car 1's picture inside the box
    MenuWindowControl* menuWindowControl = nullptr;
    DemoCarTimer* demoCarTimer = nullptr;
    bool WindowOn = false;
    bool WindowOff = false;
    bool buttonClick = false;
    eng::Vec3 startPos{0.0, 1700.0, 50.0};
    eng::Vec3 finishPos{0.0, 0.0, 50.0};
    int countClick = 0;
    eng::AudioSource* audio = nullptr;
    eng::ClipPtr openBox;
    // The window on screen: shown while it slides in, hidden once it is out.
    eng::Object* panel = nullptr;
    // The interface parts that slide: each keeps its own offset from the
    // window's local position.
    std::vector<eng::RectTransform*> slide;

    void ButtonClose();  // a tap on the box
    void SoundBox();

    bool closing() const { return closing_; }

    void start() override;
    void update() override;
    void remapRefs(const eng::RefRemap& r) override;

private:
    eng::Routine CloseBox();
    eng::Routine PlayOpenSound();
    void follow();
    bool closing_ = false;
    std::vector<eng::Vec2> slideBase_;
};
