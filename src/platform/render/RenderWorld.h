#pragma once
// The parts of the world the renderer makes itself each frame, as quads
// around the camera: the endless ground with its road and markings, and the
// sky dome. Each four vertices a, b, c, d are one quad, drawn as the
// triangles a b c and a c d (a software GL then shades four corners a quad,
// not six). Positions are relative to the camera.

#include "platform/render/Renderer.h"

#include <vector>

namespace eng::world {

struct Vertex {
    float pos[3];
    float normal[3];
    float color[4];
};

// The ground and road out to `reach` metres around the camera. The surface
// comes in rows that get longer with distance (fog and lamps are worked out
// per vertex), finer where `lamps` shine; the markings lie just above it.
void buildGround(const RenderEnvironment& env, const Vec3& camPos, double reach, double markingsReach, bool lamps,
                 std::vector<Vertex>& surface, std::vector<Vertex>& markings);

// A dome of `radius` around the camera, coloured from the horizon to the top.
void buildSkyDome(const RenderEnvironment& env, double radius, std::vector<Vertex>& out);

// Fixed directions of the stars, all above the horizon.
const std::vector<glm::vec3>& starDirections();

}  // namespace eng::world
