#pragma once
// Which of the frame's lamps can add any light to a sphere. The renderer
// hands each draw only the lamps that reach it, so that what lies outside
// every beam costs what it costs by day: a software GL shades every vertex
// once per lamp it is given.

#include "platform/core/Math.h"

#include <cstdint>

namespace eng::lamps {

// A lamp as the shaders see it (relative to the camera): `pos` xyz and its
// range in w (w < 0: directional, lighting everything); `dir` the direction
// of the beam and in w the cosine of its half angle (-2: all round).
struct Lamp {
    glm::vec4 pos{0.0f};
    glm::vec4 dir{0.0f};
};

// False only where the shaders' light from `lamp` is exactly zero everywhere
// in the sphere: beyond its range, or wholly outside its beam.
bool reaches(const Lamp& lamp, const glm::vec3& centre, float radius);

// Bit i set for each of the first `count` lamps that reaches the sphere.
std::uint32_t reachMask(const Lamp* lamps, int count, const glm::vec3& centre, float radius);

}  // namespace eng::lamps
