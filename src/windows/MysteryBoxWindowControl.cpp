/*
 * Drives a sliding window from flags that update() polls: WindowOn eases it toward finishPos,
 * WindowOff toward startPos. Taps are counted in ButtonClose(); the second one starts CloseBox(),
 * which waits, swaps the flags and hands over to the demo car timer. The interface parts don't
 * move by themselves, so follow() copies the window's offset to them after each move.
 */
#include "windows/MysteryBoxWindowControl.h"

#include "platform/core/KeyValueStore.h"
#include "platform/core/Object.h"
#include "platform/core/Render.h"
#include "platform/core/Time.h"
#include "platform/core/Ui.h"
#include "run/MenuWindowControl.h"
#include "windows/DemoCarTimer.h"
#include "windows/WindowSound.h"


void MysteryBoxWindowControl::start() {
    if (mysteryBox && !animBox) animBox = mysteryBox->get<eng::Animator>();
    slideBase_.clear();
    // A null entry still gets a base, so slideBase_ and slide keep matching indexes.
    for (eng::RectTransform* rt : slide) slideBase_.push_back(rt ? rt->anchoredPosition : eng::Vec2{});
    follow();
}

void MysteryBoxWindowControl::update() {
    const eng::Vec3 p = object().localPosition();
    // The easing only approaches startPos, so arrival means within one unit: with y 1700, from
    // 1699 up. buttonClick limits this to a window that was closed.
    if (p.y >= startPos.y - 1.0 && buttonClick) {
        buttonClick = false;
        WindowOff = false;
        if (panel) panel->hide();  // out of sight
    }
    const double dt = time().deltaTime();
    if (WindowOn) {
        if (panel && !panel->activeSelf()) panel->show();
        // Each frame covers a share of the remaining distance: at 0.02 s that is 16%, so the slide
        // slows toward its end.
        if (object().localPosition().y != finishPos.y)
            object().setLocalPosition(eng::lerp(object().localPosition(), finishPos, dt * 8.0));
    }
    if (WindowOff && object().localPosition().y != startPos.y)
        object().setLocalPosition(eng::lerp(object().localPosition(), startPos, dt * 10.0));
    follow();
}

void MysteryBoxWindowControl::follow() {
    const eng::Vec3 p = object().localPosition();
    for (std::size_t i = 0; i < slide.size() && i < slideBase_.size(); ++i)
        if (slide[i]) slide[i]->anchoredPosition = slideBase_[i] + eng::Vec2{p.x, p.y};
}

void MysteryBoxWindowControl::ButtonClose() {
    if (closing_) return;  // taps while the box closes change nothing
    const int before = countClick++;
    if (before == 0) {
        SoundBox();
        if (car1) car1->show();
        store().setInt("LockCar_1", 1);
        if (animBox) {
            animBox->setBool("OpenBox", true);
            animBox->setBool("CloseBox", false);
        }
    }
    // closing_ blocks further taps until CloseBox() has reset countClick, so the close is started
    // once.
    if (countClick == 2) {
        closing_ = true;
        startRoutine(CloseBox());
    }
}

void MysteryBoxWindowControl::SoundBox() { startRoutine(PlayOpenSound()); }

eng::Routine MysteryBoxWindowControl::PlayOpenSound() {
    co_await eng::waitSeconds(kSoundSeconds);
    playOn(audio, openBox);
}

eng::Routine MysteryBoxWindowControl::CloseBox() {
    co_await eng::waitSeconds(kCloseSeconds);
    countClick = 0;
    WindowOn = false;
    WindowOff = true;
    if (animBox) {
        animBox->setBool("OpenBox", false);
        animBox->setBool("CloseBox", true);
    }
    if (menuWindowControl) {
        menuWindowControl->LoadStateLockMap();
        menuWindowControl->LoadStateLockCar();
    }
    // Set only now, with WindowOff, so that update() hides the panel after the slide out.
    buttonClick = true;
    store().setString("DemoMysteryBox", "Stop");
    if (demoCarTimer) {
        demoCarTimer->setEnabled(true);
        demoCarTimer->StartTimer();
    }
    closing_ = false;
}

void MysteryBoxWindowControl::remapRefs(const eng::RefRemap& r) {
    r(mysteryBox);
    r(animBox);
    r(car1);
    r(menuWindowControl);
    r(demoCarTimer);
    r(audio);
    r(panel);
    r(slide);
}
