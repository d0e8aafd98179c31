/*
 * Handles the buttons of a rating window: each answer is logged and hides the window, while rating
 * and refusing also store 2 under RateLater before hiding it. Later leaves the key as it was.
 */
#include "windows/WindowRateControl.h"

#include "platform/core/Audio.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Object.h"

void WindowRateControl::Rate() {
    store().setInt("RateLater", 2);
    Close();
    log("RM: Rate");
}

void WindowRateControl::Later() {
    log("RM: Later");
    Close();
}

void WindowRateControl::No() {
    log("RM: No");
    store().setInt("RateLater", 2);
    Close();
}

void WindowRateControl::Close() {
    if (Window_RateApp) Window_RateApp->hide();
}

void WindowRateControl::ClickAudio() {
    if (audio) audio->play();
}

void WindowRateControl::remapRefs(const eng::RefRemap& r) {
    r(Window_RateApp);
    r(audio);
}
