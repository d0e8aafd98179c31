#pragma once
// Every sound of the game, generated in code: engine loops, effects and the
// three music tunes. The same name always gives the same shared clip.
//
// Names: "engine_low_accel", "engine_low_decel", "engine_high_accel",
// "engine_high_decel" (the four-channel engine), "engine" (the single engine
// loop), "explosion", "coin", "click", "pickup", "portal", "box",
// "music_menu", "music_run_1", "music_run_2".

#include "platform/Audio.h"

#include <string>

namespace scene::sounds {

eng::ClipPtr clip(const std::string& name);

}  // namespace scene::sounds
