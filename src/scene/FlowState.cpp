/*
 * Works out where the game loop stands from which objects are active at the moment of asking; the
 * state itself is not stored. Both routes fill a LoopObjects and pass it to runStateOf:
 * RunStateReader looks the objects up once and keeps the pointers, while runState searches again
 * on each call. The window list is built separately, from the scene's canvases.
 */
#include "scene/FlowState.h"

#include "platform/core/Scene.h"
#include "platform/core/Ui.h"
#include "run/Car.h"
#include "run/EventManager.h"
#include "scene/WindowStyle.h"
#include "shell/InterfaceManager_v2.h"

#include <algorithm>

namespace scene {

const char* runStateName(RunState s) {
    switch (s) {
        case RunState::Starting: return "Starting";
        case RunState::Lobby: return "Lobby";
        case RunState::StartScreen: return "Start screen";
        case RunState::Running: return "Running";
        case RunState::Paused: return "Paused";
        case RunState::Crashing: return "Crashing";
        case RunState::CrashWindow: return "Crash window";
    }
    return "";
}

// The first match wins, so the order of the tests is the priority: a crash window hides a start
// screen, and both hide the menu. A null object counts as hidden.
RunState runStateOf(const LoopObjects& o) {
    auto shown = [](const eng::Object* w) { return w && w->activeInHierarchy(); };
    const bool shell = o.shell && o.shell->object().activeInHierarchy();
    if ((shell && !o.shell->loaded()) || shown(o.loading)) return RunState::Starting;
    if (shown(o.crash)) return RunState::CrashWindow;
    if (shown(o.start)) return RunState::StartScreen;
    const bool race = shown(o.events) && o.race && o.race->raceIsRun;
    // The same menu means two things: over a running race it is a pause, without one the lobby.
    if (shown(o.menu)) return race ? RunState::Paused : RunState::Lobby;
    if (!race) return RunState::Lobby;
    // From the crash until the new game the wreck burns.
    if (shown(o.player) && o.car && o.car->fireCar && o.car->fireCar->activeInHierarchy()) return RunState::Crashing;
    return RunState::Running;
}

namespace {
// The objects by `find(name)`, which finds shown ones (a one-off read) or by
// `findAny` (shown or hidden, for a reader that keeps them).
template <class Find>
LoopObjects loopObjects(const InterfaceManager_v2* shell, Find find) {
    LoopObjects o;
    o.shell = shell;
    o.loading = find("WindowLoading");
    o.crash = find("WindowCrash");
    o.start = find("WindowStart");
    o.menu = find("WindowMenu");
    o.events = find("EventManager");
    o.player = find("Player");
    o.race = o.events ? o.events->get<EventManager>() : nullptr;
    o.car = o.player ? o.player->get<Car>() : nullptr;
    return o;
}
}  // namespace

RunState RunStateReader::read(eng::Scene& s) {
    if (!found_) {
        // Set before the search, so an object absent at the first call stays null for this reader,
        // and a different scene passed later is ignored.
        found_ = true;
        // The shell too, whether it is shown yet or not.
        const InterfaceManager_v2* shell = nullptr;
        // A failed cast resets shell to null, so it ends null when nothing matches.
        for (eng::Component* c : s.allComponents())
            if ((shell = dynamic_cast<const InterfaceManager_v2*>(c))) break;
        objects_ = loopObjects(shell, [&s](const char* n) -> const eng::Object* { return style::findAny(s, n); });
    }
    return runStateOf(objects_);
}

const char* runState(eng::Scene& s) {
    return runStateName(runStateOf(loopObjects(s.findComponent<InterfaceManager_v2>(), [&s](const char* n) -> const eng::Object* { return s.find(n); })));
}

std::vector<std::string> visibleWindows(eng::Scene& s) {
    struct W {
        int order;
        std::uint64_t id;
        std::string name;
    };
    std::vector<W> ws;
    for (const eng::Canvas* c : s.findComponents<eng::Canvas>()) {
        const eng::Object& o = c->object();
        // rfind from position 0 can match only at the start: "WindowMenu" passes, "MainWindow"
        // does not.
        if (o.name().rfind("Window", 0) == 0) ws.push_back({c->sortOrder, o.id(), o.name()});
    }
    // Equal sort orders fall back to the id, which keeps the list repeatable: (order 5, id 3), (1,
    // 9), (5, 2) come out as ids 9, 2, 3.
    std::sort(ws.begin(), ws.end(), [](const W& a, const W& b) { return a.order != b.order ? a.order < b.order : a.id < b.id; });
    std::vector<std::string> out;
    for (auto& w : ws) out.push_back(w.name);
    return out;
}

}  // namespace scene
