#include "scene/BuildScene.h"

#include "platform/Engine.h"

namespace scene {

void buildInterface(eng::Engine&, const SceneOptions&, BuiltScene&) {}

}  // namespace scene
