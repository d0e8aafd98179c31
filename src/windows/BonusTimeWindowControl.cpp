/*
 * Pays the bonus coins into the saved score when OK is pressed, then closes the window after a
 * short delay with the coin sound. The paid flag links the steps: a successful payment sets it,
 * and the next opening clears it. The on-screen coin count is refreshed only after the new score
 * has been stored.
 */
#include "windows/BonusTimeWindowControl.h"

#include "platform/core/KeyValueStore.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "run/CoinDisplay.h"
#include "run/MenuButtonControl.h"
#include "windows/WindowSound.h"

// Counts only this launch's bonus coins.
void BonusTimeWindowControl::awake() { store().setInt("BonusTimeCoinsFree", 0); }

void BonusTimeWindowControl::ButtonOk() {
    if (paid_) return;
    // The bonus and its count change together or not at all.
    if (!store().writeTogether({{"BonusTimeCoinsFree", store().getInt("BonusTimeCoinsFree") + bonusCoin},
                                {"Player Score", store().getInt("Player Score") + bonusCoin}})) {
        log("BTW: the bonus was not saved; nothing was paid");
        return;
    }
    // Set only after the write has succeeded, so a failed save leaves OK usable for another try.
    paid_ = true;
    if (eng::Object* events = scene().find("EventControl"))
        if (auto* display = events->get<CoinDisplay>()) display->UpdateCountText();
    startRoutine(CloseWindow());
}

// The waits add up: the sound plays 0.12 s after the payment and the window goes 0.5 s later, at
// about 0.62 s.
eng::Routine BonusTimeWindowControl::CloseWindow() {
    co_await eng::waitSeconds(kCoinSoundSeconds);
    CoinAudio();
    co_await eng::waitSeconds(kHideSeconds);
    if (menuButtonControl && menuButtonControl->windowBonusTime) menuButtonControl->windowBonusTime->hide();
    else object().hide();
}

void BonusTimeWindowControl::ClickAudio() { playOn(audio, click); }

void BonusTimeWindowControl::CoinAudio() { playOn(audio, coins); }

void BonusTimeWindowControl::remapRefs(const eng::RefRemap& r) {
    r(menuButtonControl);
    r(audio);
}
