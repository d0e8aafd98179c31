#pragma once
// Every sound of the game, generated in code: engine loops, effects and the
// three music tunes. The same name always gives the same shared clip, and
// naming a clip is cheap: its samples are made when a sound device first
// needs them.
//
// Names: "engine_low_accel", "engine_low_decel", "engine_high_accel",
// "engine_high_decel" (the four-channel engine), "engine" (the single engine
// loop), "explosion", "coin", "click", "pickup", "portal", "box",
// "music_menu", "music_run_1", "music_run_2".

#include "platform/core/Audio.h"

#include <string>
#include <vector>

namespace scene::sounds {

eng::ClipPtr clip(const std::string& name);

// All the names above, in that order.
const std::vector<std::string>& names();

// A plain sine, made at once (for tests and tools that measure playback).
eng::ClipPtr tone(double hz, double seconds, float amplitude = 0.5f);

}  // namespace scene::sounds
