/*
 * Works out the run's state and the list of windows from the scene afresh on each call, keeping
 * nothing in between. The state comes from a chain of tests where the first match wins, so their
 * order ranks the states.
 */
#include "scene/FlowState.h"

#include "platform/core/Scene.h"
#include "platform/core/Ui.h"
#include "run/Car.h"
#include "run/EventManager.h"
#include "shell/InterfaceManager_v2.h"

#include <algorithm>

namespace scene {

namespace {
bool shown(eng::Scene& s, const char* name) { return s.find(name) != nullptr; }
}  // namespace

const char* runState(eng::Scene& s) {
    const auto* shell = s.findComponent<InterfaceManager_v2>();
    // A missing shell does not count as loading by itself.
    if ((shell && !shell->loaded()) || shown(s, "WindowLoading")) return "Starting";
    if (shown(s, "WindowCrash")) return "Crash window";
    if (shown(s, "WindowStart")) return "Start screen";
    const eng::Object* em = s.find("EventManager");
    const auto* events = em ? em->get<EventManager>() : nullptr;
    const bool race = events && events->raceIsRun;
    // One menu window serves two states, told apart by the race flag; without an EventManager the
    // race counts as not running.
    if (shown(s, "WindowMenu")) return race ? "Paused" : "Lobby";
    if (!race) return "Lobby";
    // From the crash until the new game the wreck burns.
    const eng::Object* player = s.find("Player");
    const Car* car = player ? player->get<Car>() : nullptr;
    if (car && car->fireCar && car->fireCar->activeInHierarchy()) return "Crashing";
    return "Running";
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
        // Searching back from position 0 can match only there, making this a prefix test.
        if (o.name().rfind("Window", 0) == 0) ws.push_back({c->sortOrder, o.id(), o.name()});
    }
    // Equal sort orders fall back to the id, which keeps the result repeatable: (order 5, id 9),
    // (5, 3), (1, 7) come out as ids 7, 3, 9.
    std::sort(ws.begin(), ws.end(), [](const W& a, const W& b) { return a.order != b.order ? a.order < b.order : a.id < b.id; });
    std::vector<std::string> out;
    for (auto& w : ws) out.push_back(w.name);
    return out;
}

}  // namespace scene
