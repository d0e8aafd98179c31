#pragma once
// Screenshot mode: run the game (or the look preview) in fixed frames of
// 1/60 s up to game time --at, as the headless runner does (script and all),
// then draw that frame offscreen and write it to a PNG file.

#include "app/Options.h"

namespace app {

class Game;

// Returns the exit code: 0 written, 1 no GL or the file could not be written.
int runScreenshot(Game& game, const Options& options);

}  // namespace app
