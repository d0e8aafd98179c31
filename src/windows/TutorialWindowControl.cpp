/*
 * Starts a run from one button by telling each linked part to go. A null link is skipped and the
 * others still start, and the race flag is raised only after the parts before it.
 */
#include "windows/TutorialWindowControl.h"

#include "platform/core/Object.h"
#include "vehicle/CarControl.h"  // before the wave, which refers to it
#include "road/WaveControl.h"
#include "run/Car.h"
#include "run/EventManager.h"
#include "run/SoundListControl.h"
#include "vehicle/CarAudio.h"

void TutorialWindowControl::SkipWindow() {
    if (car) car->PausedGameOff();
    if (waveControl) waveControl->active = true;
    if (soundListControl) soundListControl->soundAmbient();
    if (carAudio) carAudio->soundEngine();
    if (eventManager) eventManager->raceIsRun = true;
    object().hide();
}

void TutorialWindowControl::remapRefs(const eng::RefRemap& r) {
    r(car);
    r(waveControl);
    r(soundListControl);
    r(carAudio);
    r(eventManager);
}
