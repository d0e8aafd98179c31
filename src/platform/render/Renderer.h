#pragma once
// Draws a scene's state with OpenGL: every shown MeshRenderer, the lamps,
// trails and particle effects, under the sky, fog and light of the world
// being shown, through the enabled camera with the highest depth.
//
// GL use stays within OpenGL ES 3.0 / WebGL2 (GLSL 330 core shaders that
// port to GLSL ES 300 by their version line). Positions are double precision
// in the scene and drawn relative to the camera in float, so a run at
// z = 10^6 looks exactly like one at z = 0.
//
// What the renderer makes of the state:
// - Shadings: "Mobile/Diffuse" opaque and lit; "Transparent/Diffuse" lit and
//   blended with what is behind, by the alpha of the material colour times the
//   vertex alpha, drawn after everything opaque, far to near, each object
//   showing only its front-most surface; "Unlit/Color" opaque, not lit.
// - Vertex colours above 1 glow: the part above 1 is added unlit, so lamp
//   lenses, lit windows and neon stay bright at night.
// - The material colour multiplies the vertex colours; its emission is added.
// - Lights (enabled, on shown objects): the eight nearest point and spot
//   lights light the scene (per vertex), each draw given only those that
//   reach it, and each point or spot light shows a glow.
// - Trails: a ribbon through TrailRenderer::points() and the object's
//   present position, fading out with the age of each point.
// - Particles: see Particles.h.
// - Objects that stand on the ground get a soft contact shadow under them.
//
// The sky, fog, sun, the endless ground and road come from a
// RenderEnvironment that the program sets (each map has its own).

#include "platform/core/Math.h"
#include "platform/core/RenderEnvironment.h"
#include "platform/core/Render.h"
#include "platform/core/Scene.h"
#include "platform/core/Ui.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;
    std::size_t triangles = 0;
    int transparent = 0;
    int lights = 0;
    std::size_t particles = 0;
    int trailSegments = 0;
    std::size_t hiddenQuads = 0;  // of the ground, its markings and the sky, left out of view or behind solids
    int handOvers = 0;            // flushes within the frame that set software GL's rasterisers going early
};

class Renderer {
public:
    // Needs a current GL context (a Window). Returns null with a reason when
    // the shaders do not build.
    static std::unique_ptr<Renderer> create(Scene& scene, std::string& error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void setEnvironment(const RenderEnvironment& env);
    const RenderEnvironment& environment() const;

    // Advances the particle effects by the frame's game time. Call once after
    // each engine frame, drawn or not, so effects look the same either way.
    void update();
    // Draws the scene into `framebuffer` (0: the window) of the given pixel
    // size. Leaves GL ready for a 2D overlay: no depth test, no culling,
    // alpha blending, full viewport.
    void render(int width, int height, unsigned framebuffer = 0);

    // The camera that draws: enabled on a shown object, highest depth (the
    // first in scene order among equals). Null when there is none.
    Camera* activeCamera() const;
    // Where a world point appears in the last rendered frame, in pixels from
    // the top left; false when it is behind the camera.
    bool worldToPixel(const Vec3& world, Vec2& pixel) const;
    const RenderStats& stats() const;

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// A framebuffer to draw into without a window on screen: screenshots, tests,
// benchmarks. With samples > 1 it is multisampled and resolved on read.
class OffscreenTarget {
public:
    static std::unique_ptr<OffscreenTarget> create(int width, int height, int samples, std::string& error);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    unsigned framebuffer() const { return drawFbo_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // RGBA, 4 bytes a pixel, the top row first.
    std::vector<std::uint8_t> readPixels();

private:
    OffscreenTarget() = default;
    int width_ = 0, height_ = 0, samples_ = 0;
    unsigned drawFbo_ = 0, colorRb_ = 0, depthRb_ = 0;
    unsigned resolveFbo_ = 0, resolveRb_ = 0;
};

// Writes RGBA pixels (top row first) as an RGB PNG file.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error);

}  // namespace eng
