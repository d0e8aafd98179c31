// Placeholder look: coloured boxes of the right sizes until the real meshes land.
#include "scene/Look.h"

#include <map>
#include <mutex>

namespace scene::look {

namespace {

eng::MeshPtr makeBox(const glm::dvec3& size, eng::Color c, double lift) {
    auto m = std::make_shared<eng::Mesh>();
    const glm::vec3 h(static_cast<float>(size.x / 2), static_cast<float>(size.y / 2), static_cast<float>(size.z / 2));
    const glm::vec3 o(0.0f, static_cast<float>(lift), 0.0f);
    const glm::vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const auto& nn : n) {
        const glm::vec3 u = std::abs(nn.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        const glm::vec3 v = glm::cross(nn, u);
        const auto base = static_cast<std::uint32_t>(m->positions.size());
        for (int i = 0; i < 4; ++i) {
            const float su = (i == 1 || i == 2) ? 1.0f : -1.0f;
            const float sv = (i >= 2) ? 1.0f : -1.0f;
            m->positions.push_back(o + h * (nn + u * su + v * sv));
            m->normals.push_back(nn);
            m->colors.push_back(c);
        }
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) m->indices.push_back(base + k);
    }
    m->computeBounds();
    return m;
}

}  // namespace

eng::MeshPtr box(const glm::dvec3& size, eng::Color color) { return makeBox(size, color, size.y / 2); }

eng::MeshPtr carBody(int) { return makeBox({2.0, 1.2, 4.2}, {0.9f, 0.2f, 0.2f, 1.0f}, 0.8); }
eng::MeshPtr carWheel(int, double radius, double width) {
    return makeBox({width, radius * 2, radius * 2}, {0.1f, 0.1f, 0.1f, 1.0f}, 0.0);
}
eng::MeshPtr wreck() { return makeBox({2.0, 1.0, 4.2}, {0.15f, 0.15f, 0.15f, 1.0f}, 0.5); }
glm::dvec3 trafficCarSize(int cls) {
    if (cls <= 2) return {2.0, 1.5, 4.2};
    if (cls <= 4) return {2.4, 2.2, 5.5};
    return {2.8, 3.2, 9.0};
}
eng::MeshPtr trafficCar(int cls, int) { return box(trafficCarSize(cls), {0.3f, 0.4f, 0.8f, 1.0f}); }
eng::MeshPtr groundScenery(int) {
    auto m = makeBox({34.0, 0.1, kTileLength}, {0.25f, 0.25f, 0.27f, 1.0f}, -0.05);
    return m;
}
eng::MeshPtr coin(int) { return makeBox({1.0, 1.0, 0.2}, {1.0f, 0.85f, 0.1f, 1.0f}, 1.0); }
eng::MeshPtr coinX5Look(int) { return makeBox({1.2, 1.2, 0.2}, {1.0f, 0.4f, 0.1f, 1.0f}, 1.0); }
eng::MeshPtr x5Pickup() { return makeBox({1.5, 1.5, 1.5}, {1.0f, 0.5f, 0.0f, 1.0f}, 1.0); }
eng::MeshPtr magnetPickup() { return makeBox({1.5, 1.5, 1.5}, {0.9f, 0.1f, 0.1f, 1.0f}, 1.0); }
eng::MeshPtr ghostPickup() { return makeBox({1.5, 1.5, 1.5}, {0.7f, 0.9f, 1.0f, 1.0f}, 1.0); }
eng::MeshPtr portalPickup() { return makeBox({4.0, 4.0, 0.5}, {0.6f, 0.2f, 0.9f, 1.0f}, 2.0); }
eng::MeshPtr wave() { return makeBox({40.0, 6.0, 2.0}, {0.2f, 0.5f, 1.0f, 1.0f}, 3.0); }
eng::MeshPtr decor(int, int) { return makeBox({1.0, 0.05, 3.0}, {0.9f, 0.9f, 0.9f, 1.0f}, 0.0); }

eng::MaterialPtr material(const std::string& name) {
    static std::map<std::string, eng::MaterialPtr> all;
    auto& m = all[name];
    if (!m) {
        m = std::make_shared<eng::Material>();
        m->name = name;
    }
    return m;
}

const MapTheme& mapTheme(int map) {
    static const MapTheme themes[kMaps] = {
        {"city", {0.55f, 0.7f, 0.9f, 1}, {0.7f, 0.78f, 0.88f, 1}, 60, 260, {1, 0.97f, 0.9f, 1}, {0.4f, 0.42f, 0.48f, 1}},
        {"desert", {0.9f, 0.8f, 0.6f, 1}, {0.9f, 0.82f, 0.65f, 1}, 60, 260, {1, 0.95f, 0.8f, 1}, {0.5f, 0.45f, 0.4f, 1}},
        {"snow", {0.8f, 0.85f, 0.9f, 1}, {0.9f, 0.92f, 0.95f, 1}, 50, 220, {1, 1, 1, 1}, {0.55f, 0.58f, 0.62f, 1}},
        {"forest", {0.5f, 0.7f, 0.6f, 1}, {0.55f, 0.7f, 0.6f, 1}, 50, 240, {1, 0.95f, 0.85f, 1}, {0.35f, 0.42f, 0.35f, 1}},
        {"night", {0.05f, 0.05f, 0.15f, 1}, {0.08f, 0.08f, 0.18f, 1}, 40, 200, {0.5f, 0.55f, 0.8f, 1}, {0.15f, 0.15f, 0.25f, 1}},
        {"beach", {0.5f, 0.8f, 1.0f, 1}, {0.7f, 0.88f, 1.0f, 1}, 60, 260, {1, 0.98f, 0.9f, 1}, {0.45f, 0.5f, 0.55f, 1}},
        {"canyon", {0.9f, 0.6f, 0.4f, 1}, {0.85f, 0.6f, 0.45f, 1}, 60, 250, {1, 0.85f, 0.7f, 1}, {0.45f, 0.35f, 0.3f, 1}},
        {"farm", {0.6f, 0.8f, 0.95f, 1}, {0.75f, 0.85f, 0.9f, 1}, 60, 260, {1, 0.97f, 0.88f, 1}, {0.42f, 0.45f, 0.4f, 1}},
        {"industrial", {0.5f, 0.5f, 0.5f, 1}, {0.55f, 0.55f, 0.55f, 1}, 40, 220, {0.9f, 0.9f, 0.85f, 1}, {0.35f, 0.35f, 0.35f, 1}},
        {"neon", {0.1f, 0.0f, 0.2f, 1}, {0.2f, 0.0f, 0.3f, 1}, 40, 220, {0.8f, 0.4f, 1.0f, 1}, {0.2f, 0.1f, 0.3f, 1}},
    };
    const int i = (map >= 1 && map <= kMaps) ? map - 1 : 0;
    return themes[i];
}

}  // namespace scene::look
