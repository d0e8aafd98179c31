#pragma once
// The windows' click and coin sounds share one source: a clip replaces the
// one before it.

#include "platform/core/Audio.h"

inline void playOn(eng::AudioSource* audio, const eng::ClipPtr& clip) {
    if (!audio) return;
    audio->clip = clip;
    audio->play();
}
