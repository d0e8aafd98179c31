#pragma once
// Where the game is in its loop, as the headless report and the autopilot
// read it: the state of the run and the windows on screen.

#include <string>
#include <vector>

namespace eng {
class Scene;
}

namespace scene {

// "Starting", "Lobby", "Start screen", "Running", "Paused", "Crashing" or
// "Crash window".
const char* runState(eng::Scene& s);
// The shown windows (root objects with a canvas whose name begins with
// "Window"), back to front.
std::vector<std::string> visibleWindows(eng::Scene& s);

}  // namespace scene
