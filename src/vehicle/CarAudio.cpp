/*
 * Drives one audio source whose clip is swapped between engine loop and explosion, while update()
 * keeps resetting its volume from the car's speed.
 */
#include "vehicle/CarAudio.h"

#include "run/SoundListControl.h"
#include "vehicle/CarControl.h"

void CarAudio::update() {
    if (!player || !carControl) return;
    // 100 km/h gives a volume of 0.3.
    player->volume = carControl->speedInKmH * 0.003;
    // Standing still (a wreck after a crash) plays at the explosion's volume.
    if (carControl->speedInKmH == 0.0f) player->volume = 0.8;
}

void CarAudio::soundEngine() {
    if (!player) return;
    // Starts silent; the next update() sets the volume from the speed.
    player->volume = 0.0;
    player->clip = engineHigh;
    player->play();
    player->loop = true;
}

void CarAudio::soundExplosion() {
    // The sound list is stopped even when the car has no source of its own.
    if (soundListControl) soundListControl->soundStop();
    if (!player) return;
    player->volume = 0.8;
    player->clip = explosion;
    player->play();
    player->loop = false;
}

void CarAudio::soundStop() {
    if (player) player->stop();
}

void CarAudio::remapRefs(const eng::RefRemap& r) {
    r(player);
    r(carControl);
    r(soundListControl);
}
