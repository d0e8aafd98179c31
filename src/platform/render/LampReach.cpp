#include "platform/render/LampReach.h"

#include <algorithm>
#include <cmath>

namespace eng::lamps {

bool reaches(const Lamp& lamp, const glm::vec3& centre, float radius) {
    if (lamp.pos.w < 0.0f) return true;
    const glm::vec3 v = centre - glm::vec3(lamp.pos);
    const float dist = glm::length(v);
    // The light fades to nothing at its range.
    if (dist - radius >= lamp.pos.w) return false;
    if (lamp.dir.w < -1.5f || dist <= radius) return true;
    // A beam: the sphere is out of it when the angle from the beam's axis to
    // the sphere's nearest side is wider than the beam's half angle.
    const float half = std::acos(std::clamp(lamp.dir.w, -1.0f, 1.0f));
    const float toCentre = std::acos(std::clamp(glm::dot(v / dist, glm::vec3(lamp.dir)), -1.0f, 1.0f));
    const float spread = std::asin(std::min(1.0f, radius / dist));
    return toCentre - spread < half;
}

std::uint32_t reachMask(const Lamp* lamps, int count, const glm::vec3& centre, float radius) {
    std::uint32_t mask = 0;
    for (int i = 0; i < count; ++i)
        if (reaches(lamps[i], centre, radius)) mask |= 1u << i;
    return mask;
}

}  // namespace eng::lamps
