/*
 * Keeps the data that drawing relies on: mesh bounds, the known shading names, a trail's recent
 * points and a particle system's play state.
 */
#include "platform/Render.h"

#include "platform/Object.h"
#include "platform/Time.h"

#include <cstring>

namespace eng {

void Mesh::computeBounds() {
    if (positions.empty()) {
        // An empty mesh gets a zero-sized box at the origin.
        boundsMin = boundsMax = glm::vec3(0.0f);
        return;
    }
    boundsMin = boundsMax = positions.front();
    for (auto& p : positions) {
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}

bool shading::exists(const std::string& name) {
    return name == kDiffuse || name == kTransparent || name == kUnlit;
}

void TrailRenderer::lateUpdate() {
    // The oldest point is in front, so dropping stops at the first young one. It comes before the
    // emitting test so that a switched-off trail still dies out.
    const double now = Component::time().time();
    while (!points_.empty() && now - points_.front().born > time) points_.pop_front();
    if (!emitting) return;
    const Vec3 p = object().position();
    if (points_.empty() || glm::length(p - points_.back().position) >= minVertexDistance) points_.push_back({p, now});
}

void ParticleSystem::play() {
    playing_ = true;
    // Changes at each call, so a restart while already playing can be noticed.
    ++playGen_;
}

void ParticleSystem::stop() { playing_ = false; }

}  // namespace eng
