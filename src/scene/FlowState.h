#pragma once
// Where the game is in its loop, as the headless report and the autopilot
// read it: the state of the run and the windows on screen.

#include <string>
#include <vector>

class Car;
class EventManager;
class InterfaceManager_v2;
namespace eng {
class Object;
class Scene;
}

namespace scene {

enum class RunState { Starting, Lobby, StartScreen, Running, Paused, Crashing, CrashWindow };
// "Starting", "Lobby", "Start screen", "Running", "Paused", "Crashing" or
// "Crash window".
const char* runStateName(RunState s);

// What the state is read from: the shell, the loop's windows, the race and
// the player's car (null where the scene has none).
struct LoopObjects {
    const InterfaceManager_v2* shell = nullptr;
    const eng::Object *loading = nullptr, *crash = nullptr, *start = nullptr, *menu = nullptr;
    const eng::Object *events = nullptr, *player = nullptr;
    const EventManager* race = nullptr;
    const Car* car = nullptr;
};
RunState runStateOf(const LoopObjects& o);

// For a reader every frame: the objects are found the first time, shown or
// hidden, as they live for the whole launch.
class RunStateReader {
public:
    RunState read(eng::Scene& s);

private:
    bool found_ = false;
    LoopObjects objects_;
};

// The state now, its objects looked up by name: for a one-off question.
const char* runState(eng::Scene& s);
// The shown windows (root objects with a canvas whose name begins with
// "Window"), back to front.
std::vector<std::string> visibleWindows(eng::Scene& s);

}  // namespace scene
