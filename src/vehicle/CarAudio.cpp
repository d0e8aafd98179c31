#include "vehicle/CarAudio.h"
void CarAudio::soundEngine() {}
void CarAudio::soundExplosion() {}
void CarAudio::soundStop() {}
