/*
 * Runs the area builders in one fixed order, so that a later one can look up what an earlier one
 * made, as the shop does with the road's EventControl. It also joins the areas' script verbs into
 * one list.
 */
#include "scene/BuildScene.h"

#include "platform/core/Engine.h"

namespace scene {

void buildScene(eng::Engine& engine, const SceneOptions& options, BuiltScene& out) {
    buildWorld(engine, options, out);
    buildPlayerCar(engine, options, out);
    buildInterface(engine, options, out);
    buildRoad(engine, options, out);
    buildGarage(engine, options, out);
    buildRewardWindows(engine, options, out);
    buildLanguages(engine, options, out);
    buildFlowWindows(engine, options, out);
    buildShop(engine, options, out);
    buildSettings(engine, options, out);  // after every window whose texts it keys
}

const std::vector<ScriptVerb>& scriptVerbs() {
    // Filled on the first call; later calls return the same vector, so the reference stays valid.
    static const std::vector<ScriptVerb> verbs = [] {
        std::vector<ScriptVerb> v;
        for (auto& s : playerCarScriptVerbs()) v.push_back(s);
        for (auto& s : roadScriptVerbs()) v.push_back(s);
        for (auto& s : garageScriptVerbs()) v.push_back(s);
        for (auto& s : rewardScriptVerbs()) v.push_back(s);
        for (auto& s : languageScriptVerbs()) v.push_back(s);
        return v;
    }();
    return verbs;
}

}  // namespace scene
