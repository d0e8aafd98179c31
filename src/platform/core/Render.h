#pragma once
// Rendering attributes as plain state: meshes, materials with a shading by
// name, lights, cameras, trails, particle effects and animators. The renderer
// draws from this state each frame; headless runs simply have no renderer.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ui.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// A run of a mesh's triangles that solid blocks may hide from the camera (a
// building's near end behind the building before it).
struct MeshPart {
    std::uint32_t first = 0, count = 0;  // in indices
    glm::vec3 lo{0.0f}, hi{0.0f};        // bounds, mesh space
};

// Geometry in the object's own axes, flat shaded: one normal and colour per
// vertex, triangles as index triples.
struct Mesh {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
    // Parts come after every triangle outside them in `indices`; `solids`
    // are boxes (min, max; mesh space) that nothing can be seen through. A
    // renderer may leave out a part, or anything else, while solids hide all
    // of it from the camera; one that knows nothing of them draws it all.
    std::vector<MeshPart> parts;
    std::vector<std::pair<glm::vec3, glm::vec3>> solids;
    // A simpler look of the same thing, drawn instead while the mesh's
    // bounding radius covers fewer than `distantPixels` pixels on screen.
    std::shared_ptr<const Mesh> distant;
    float distantPixels = 0.0f;
    void computeBounds();
};
using MeshPtr = std::shared_ptr<const Mesh>;

// Whether a GL renderer's name (GL_RENDERER) is one that draws on the CPU:
// Mesa's llvmpipe, softpipe or swrast. There every pixel and triangle costs
// the machine's own time, so the window leaves multisampling off and the
// renderer hands its draws over as it goes.
bool softwareGl(const std::string& glRenderer);

// Shadings the renderer knows, found by name.
namespace shading {
inline constexpr const char* kDiffuse = "Mobile/Diffuse";                 // opaque, lit
inline constexpr const char* kTransparent = "Transparent/Diffuse";       // see-through, lit
inline constexpr const char* kUnlit = "Unlit/Color";                     // sky, lamps, effects
bool exists(const std::string& name);
}  // namespace shading

// Shared by every renderer that uses it, so changing it changes them all.
struct Material {
    std::string name;
    std::string shading = shading::kDiffuse;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};  // multiplies the vertex colours
    Color emission{0.0f, 0.0f, 0.0f, 0.0f};
};
using MaterialPtr = std::shared_ptr<Material>;

class MeshRenderer : public Behaviour<MeshRenderer> {
public:
    MeshPtr mesh;
    MaterialPtr material;
    void* backendData = nullptr;
    void remapRefs(const RefRemap&) override { backendData = nullptr; }
};

class Light : public Behaviour<Light> {
public:
    enum class Type { Directional, Point, Spot };
    Type type = Type::Point;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    double intensity = 1.0;
    double range = 10.0;        // m, point and spot
    double spotAngle = 60.0;    // degrees, spot
};

class Camera : public Behaviour<Camera> {
public:
    // The vertical field of view in degrees on a screen of this shape.
    double verticalFieldOfView(double aspect) const;

    // A camera framed for the screen's shape: each key gives, for screens of
    // its shape (width / height), where the camera sits in its parent's axes,
    // how far it looks down and its vertical field. Between keys the values
    // blend; beyond the ends the end keys hold. Two keys of the same shape
    // make a step there: the one listed first serves the narrower screens.
    // Without keys the camera's own pose and verticalFieldOfView are drawn.
    struct Framing {
        double aspect;
        Vec3 localPosition;
        double pitch;        // degrees down
        double fieldOfView;  // vertical, degrees
    };
    std::vector<Framing> framing;  // by aspect, narrowest first
    // The key for this screen; false when the camera has none.
    bool framedAt(double aspect, Framing& out) const;

    double fieldOfView = 60.0;  // vertical, degrees
    // On a screen narrower than this (width / height) the view keeps the
    // width it has at this shape, the vertical field growing up to
    // widestFieldOfView, so a phone held upright still sees across the road.
    // 0: the vertical field stays as it is on every screen.
    double narrowestAspect = 0.0;
    double widestFieldOfView = 120.0;  // degrees, vertical
    double nearClip = 0.3;
    double farClip = 1000.0;
    Color background{0.5f, 0.7f, 0.9f, 1.0f};
    int depth = 0;  // with several enabled cameras, the highest draws
    // Added to the camera's position when drawing only: a camera that follows
    // a moving body follows where that body is drawn (DrawnPose.h).
    Vec3 drawShift{0.0};
};

// A ribbon behind a moving object. Each point lives `time` seconds.
class TrailRenderer : public Behaviour<TrailRenderer> {
public:
    double time = 5.0;
    double width = 0.3;
    Color color{0.1f, 0.1f, 0.1f, 0.8f};
    bool emitting = true;
    double minVertexDistance = 0.3;
    struct Point {
        Vec3 position;
        double born;
    };
    const std::deque<Point>& points() const { return points_; }
    void clear() { points_.clear(); }
    void lateUpdate() override;

private:
    std::deque<Point> points_;
};

// A particle effect by kind ("fire", "burst", "portal", "nitro", ...); the
// renderer simulates and draws the particles.
class ParticleSystem : public Behaviour<ParticleSystem> {
public:
    std::string kind = "burst";
    Color color{1.0f, 0.8f, 0.2f, 1.0f};
    double rate = 30.0;     // particles per second while playing
    double lifetime = 1.0;  // s
    double speed = 3.0;     // m/s
    double size = 0.3;      // m
    bool loop = true;
    bool playOnAwake = false;
    // A body the object keeps up with by copying its position rather than by
    // hanging under it (a volume that follows the car): its particles are
    // born where that body is drawn, as they are under a body.
    Object* movesWith = nullptr;
    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    std::uint64_t playGeneration() const { return playGen_; }
    // Plays each time its object is shown, not only the first time: pick-up
    // effects are shown and hidden again and again and must replay.
    void onEnable() override {
        if (playOnAwake) play();
    }
    void remapRefs(const RefRemap& r) override { r(movesWith); }

private:
    bool playing_ = false;
    std::uint64_t playGen_ = 0;
};

// Boolean parameters that drive small transform animations.
class Animator : public Behaviour<Animator> {
public:
    void setBool(const std::string& name, bool v) { bools_[name] = v; }
    bool getBool(const std::string& name) const {
        auto it = bools_.find(name);
        return it != bools_.end() && it->second;
    }
    const std::map<std::string, bool>& bools() const { return bools_; }

private:
    std::map<std::string, bool> bools_;
};

}  // namespace eng
