/*
 * Wires the car's empty references when the scene begins, then starts the run once, on the first
 * update, and switches itself off. References already set are kept.
 */
#include "scene/RunStart.h"

#include "platform/core/Scene.h"
#include "vehicle/CarControl.h"  // before the wave, which refers to it
#include "road/WaveControl.h"
#include "run/Car.h"
#include "run/CoinDisplay.h"
#include "run/EventManager.h"
#include "run/RecordControl.h"
#include "run/SoundListControl.h"
#include "vehicle/CarAudio.h"

namespace scene {

void RunStart::awake() {
    const eng::Scene& s = scene();
    // The wave and the sound list are found first because the car is given these same pointers
    // below.
    if (!wave) wave = s.findComponent<WaveControl>();
    if (!soundListControl) soundListControl = s.findComponent<SoundListControl>();
    if (!car) return;
    if (!carAudio) carAudio = car->carAudio;
    if (!car->soundListControl) car->soundListControl = soundListControl;
    if (!car->waveControl) car->waveControl = wave;
    if (!car->coinDisplay) car->coinDisplay = s.findComponent<CoinDisplay>();
    if (!car->recordControl) car->recordControl = s.findComponent<RecordControl>();
}

void RunStart::update() {
    // Guards against a second start should the component be enabled again.
    if (started) return;
    started = true;
    if (car) car->PausedGameOff();
    if (wave) wave->active = true;
    if (soundListControl) soundListControl->soundAmbient();
    if (carAudio) carAudio->soundEngine();
    if (eventManager) eventManager->raceIsRun = true;
    setEnabled(false);
}

// Lists every pointer member; a new one must be added here too.
void RunStart::remapRefs(const eng::RefRemap& r) {
    r(car);
    r(eventManager);
    r(wave);
    r(soundListControl);
    r(carAudio);
}

}  // namespace scene
