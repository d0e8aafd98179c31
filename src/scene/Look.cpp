// Materials by name, and the plain box for helpers and placeholders. The
// meshes live in LookCars.cpp, LookTraffic.cpp, LookItems.cpp and LookMaps.cpp.
#include "scene/Look.h"
#include "scene/LookMeshBuilder.h"

#include <map>

namespace scene::look {

eng::MeshPtr box(const glm::dvec3& size, eng::Color color) {
    MeshBuilder mb;
    mb.box({0.0f, static_cast<float>(size.y) * 0.5f, 0.0f}, vec3(size), color);
    return mb.build("box");
}

eng::MaterialPtr material(const std::string& name) {
    static std::map<std::string, eng::MaterialPtr> all;
    auto& m = all[name];
    if (!m) {
        m = std::make_shared<eng::Material>();
        m->name = name;
        if (name == "PlayerCar") {
            // The alpha is only read by the see-through shading: the ghost
            // car keeps its colours and shows the road through it.
            m->color.a = 0.38f;
        } else if (name == "Lamp" || name == "Effect") {
            m->shading = eng::shading::kUnlit;
        } else if (name == "Coin") {
            // A little light of their own: coins read on the night maps and
            // through the fog.
            m->emission = {0.2f, 0.14f, 0.0f, 1.0f};
        } else if (name == "Pickup") {
            m->emission = {0.12f, 0.12f, 0.12f, 1.0f};
        }
    }
    return m;
}

}  // namespace scene::look
