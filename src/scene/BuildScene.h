#pragma once
// Builds the whole game scene: objects, templates, tuning values and the
// generated content, wired together as the game's behaviour classes expect.
// Each area has its own builder file; they run in the order of buildScene()
// and later ones find what earlier ones made by name.

#include "scene/GameSettings.h"
#include "scene/Report.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace scene {

struct SceneOptions {
    bool headless = true;
    bool emptyRoad = false;  // no traffic, decor, pickups or wave: the bare road and the car
    GameSettings settings;   // from the settings file
};

struct BuiltScene {
    Report report;  // fields of the headless JSON line
};

void buildScene(eng::Engine& engine, const SceneOptions& options, BuiltScene& out);

// The area builders, in the order buildScene() calls them.
void buildWorld(eng::Engine& engine, const SceneOptions& options, BuiltScene& out);      // BuildWorld.cpp
void buildPlayerCar(eng::Engine& engine, const SceneOptions& options, BuiltScene& out);  // BuildPlayerCar.cpp
void buildInterface(eng::Engine& engine, const SceneOptions& options, BuiltScene& out);  // BuildInterface.cpp
void buildRoad(eng::Engine& engine, const SceneOptions& options, BuiltScene& out);       // BuildRoad.cpp
void buildGarage(eng::Engine& engine, const SceneOptions& options, BuiltScene& out);     // BuildGarage.cpp
// Opens the garage over the run as the menu button does (window, previews,
// toggles, bars, then the pause): for scripts and tests.
void openGarage(eng::Engine& engine);  // BuildGarage.cpp
void buildRewardWindows(eng::Engine& engine, const SceneOptions& options, BuiltScene& out);  // BuildRewardWindows.cpp
void buildLanguages(eng::Engine& engine, const SceneOptions& options, BuiltScene& out);  // BuildLanguages.cpp
void buildSettings(eng::Engine& engine, const SceneOptions& options, BuiltScene& out);   // BuildSettings.cpp
void buildShop(eng::Engine& engine, const SceneOptions& options, BuiltScene& out);         // BuildShop.cpp
void buildFlowWindows(eng::Engine& engine, const SceneOptions& options, BuiltScene& out);  // BuildWindows.cpp

// Script verbs that the scene adds to the runner's own (keys and pointers).
// `parse` checks the arguments of one line and returns what to do at its time.
struct ScriptVerb {
    std::string name;
    std::string usage;  // for error messages, e.g. "obstacle <x> <z>"
    std::function<bool(const std::vector<std::string>& args, std::string& error,
                       std::function<void(eng::Engine&)>& action)>
        parse;
};
const std::vector<ScriptVerb>& scriptVerbs();
// Each area's own verbs, gathered by scriptVerbs().
std::vector<ScriptVerb> playerCarScriptVerbs();
std::vector<ScriptVerb> roadScriptVerbs();
std::vector<ScriptVerb> garageScriptVerbs();
std::vector<ScriptVerb> rewardScriptVerbs();
std::vector<ScriptVerb> languageScriptVerbs();

}  // namespace scene
