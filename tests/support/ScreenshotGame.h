#pragma once
// The options of a screenshot's game, drawn off screen (CI has no display):
// a fresh store in memory, no sound, the picture w by h, taken at `at`.
#include "app/Options.h"

#include <cstdlib>

namespace testsupport {

inline app::Options screenshotOptions(int w, int h, double at) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    app::Options o;
    o.screenshot = "unused.png";
    o.at = at;
    o.seed = 4;
    o.quiet = true;
    o.width = w;
    o.height = h;
    return o;
}

}  // namespace testsupport
