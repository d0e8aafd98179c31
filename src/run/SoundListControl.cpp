#include "run/SoundListControl.h"
void SoundListControl::soundMenu() {}
void SoundListControl::soundAmbient() {}
void SoundListControl::soundStop() {}
