/*
 * Opens the garage in three steps: show the window, reload its contents from the store, then pause
 * the race. The pause can also be called alone. Each reference is checked before use, so a scene
 * may leave some unset and the other steps still run.
 */
#include "run/MenuButtonControl.h"

#include "platform/core/Audio.h"
#include "vehicle/CarControl.h"  // before the wave, which refers to it
#include "road/WaveControl.h"
#include "run/Car.h"
#include "run/MenuWindowControl.h"
#include "run/SoundListControl.h"
#include "vehicle/CarAudio.h"

void MenuButtonControl::start() { startRoutine(HideWindowsAfterStart()); }

eng::Routine MenuButtonControl::HideWindowsAfterStart() {
    co_await eng::waitSeconds(kHideDelay);
    // windowBonusTime is not in this list, so it keeps the state it has.
    for (eng::Object* w : {windowMenu, windowShop, windowCrash, windowReward, windowNoMoney})
        if (w) w->hide();
}

void MenuButtonControl::ShowWindow() {
    if (windowMenu) windowMenu->show();
    if (menuWindowControl) {
        // Resets the previews to the saved map and car, dropping an earlier browse to another
        // item.
        menuWindowControl->LoadSaveCountMap();
        menuWindowControl->LoadSaveCountCar();
        menuWindowControl->LoadButtonMute();
        menuWindowControl->LoadProgressBar();
    }
    PausedGame();
}

void MenuButtonControl::PausedGame() {
    if (soundListControl) soundListControl->soundMenu();
    if (carAudio) carAudio->soundStop();
    if (car) car->PausedGameOn();
    if (waveControl) waveControl->ActiveOff();
}

void MenuButtonControl::ClickAudio() {
    if (audio) audio->play();
}

void MenuButtonControl::remapRefs(const eng::RefRemap& r) {
    r(windowMenu);
    r(windowShop);
    r(windowCrash);
    r(windowReward);
    r(windowNoMoney);
    r(windowBonusTime);
    r(menuWindowControl);
    r(soundListControl);
    r(carAudio);
    r(car);
    r(waveControl);
    r(audio);
}
