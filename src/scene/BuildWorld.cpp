#include "scene/BuildScene.h"

#include "platform/Engine.h"

namespace scene {

void buildWorld(eng::Engine&, const SceneOptions&, BuiltScene&) {}

}  // namespace scene
