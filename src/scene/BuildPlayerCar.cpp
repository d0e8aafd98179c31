#include "scene/BuildScene.h"

#include "platform/Engine.h"

namespace scene {

void buildPlayerCar(eng::Engine&, const SceneOptions&, BuiltScene&) {}

}  // namespace scene

std::vector<scene::ScriptVerb> scene::playerCarScriptVerbs() { return {}; }
