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
//   lights light the scene (per vertex), and each point or spot light shows
//   a glow.
// - Trails: a ribbon through TrailRenderer::points() and the object's
//   present position, fading out with the age of each point.
// - Particles: see Particles.h.
// - Objects that stand on the ground get a soft contact shadow under them.
//
// The sky, fog, sun, the endless ground and road come from a
// RenderEnvironment that the program sets (each map has its own).

#include "platform/Math.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/Ui.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct RenderEnvironment {
    Color skyTop{0.32f, 0.52f, 0.86f, 1.0f};
    Color skyHorizon{0.72f, 0.80f, 0.90f, 1.0f};  // also the colour of the fog
    double fogStart = 60.0;                        // m from the camera
    double fogEnd = 260.0;                         // fully fogged beyond, and not drawn
    Vec3 sunDirection{-0.35, 0.8, 0.5};            // towards the sun
    Color sunColor{1.0f, 0.96f, 0.88f, 1.0f};
    Color ambientSky{0.42f, 0.46f, 0.55f, 1.0f};   // light from above
    Color ambientGround{0.25f, 0.24f, 0.22f, 1.0f};  // light from below
    Color sunDisc{1.0f, 0.98f, 0.9f, 1.0f};        // the sun (or moon) seen in the sky
    double sunDiscSize = 2.0;                       // degrees of radius; 0: no disc
    // Where the disc shows; zero: along sunDirection. The light can come from
    // behind the camera (lit faces read better) while the disc sits ahead.
    Vec3 sunDiscDirection{0.0};
    double stars = 0.0;                             // 0..1

    // A ground plane at y = 0 that follows the camera and never ends.
    Color ground{0.36f, 0.52f, 0.30f, 1.0f};
    // Stripes of other ground along z, each from x `from` to x `to` (sea,
    // fields); at most four.
    struct Band {
        double from, to;
        Color color;
    };
    std::vector<Band> bands;
    // Glowing grid lines on the ground beside the road, every `gridSpacing` m
    // from x = 0 and z = 0; 0: none.
    double gridSpacing = 0.0;
    Color gridColor{0.0f, 0.0f, 0.0f, 1.0f};

    // An endless road on that ground along z.
    struct Road {
        bool enabled = false;
        double left = -17.1, right = 16.2;  // x of its edges
        Color surface{0.23f, 0.23f, 0.25f, 1.0f};
        Color shoulder{0.5f, 0.5f, 0.5f, 1.0f};
        double shoulderWidth = 0.0;  // m outside each edge
        Color line{0.92f, 0.92f, 0.88f, 1.0f};  // above 1 glows
        double lineWidth = 0.22;
        std::vector<double> dashedLines;  // x of each dashed line (at most 8)
        std::vector<double> solidLines;   // x of each solid line (at most 4)
        double dashPeriod = 11.5;         // z repeat of the dashes, from z = 0
        double dashLength = 4.5;
    } road;

    // Far scenery (mountains, a skyline) that moves with the camera, modelled
    // around the origin at `horizonRadius` and drawn at 80 % of the far clip.
    MeshPtr horizon;
    double horizonRadius = 1000.0;
    double horizonFog = 0.5;  // how far it fades into the fog colour
};

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;
    std::size_t triangles = 0;
    int transparent = 0;
    int lights = 0;
    std::size_t particles = 0;
    int trailSegments = 0;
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
