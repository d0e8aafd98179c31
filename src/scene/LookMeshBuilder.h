#pragma once
// Building blocks for the generated low-poly meshes of Look*.cpp: flat-shaded
// boxes, wedges, extruded profiles, solids of revolution, placed through a
// transform stack. Every face gets its own normal and colour; faces are wound
// counter-clockwise around their outward normal (what the renderer expects).
// Colours above 1 glow (see platform/render/Renderer.h).

#include "platform/core/Render.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace scene::look {

using eng::Color;
using glm::vec2;
using glm::vec3;

// Colour helpers: hex RGB, shades, glow.
Color rgb(std::uint32_t hex);
Color shade(const Color& c, float k);            // k < 1 darker, > 1 lighter (stays <= 1)
Color mixc(const Color& a, const Color& b, float t);
Color glow(const Color& c, float k);             // k > 1: scaled above 1, so it glows

// A camera that may show a mesh, standing anywhere along z and looking
// along +z: its height, how far it looks down, and the tangents of half its
// vertical and horizontal fields of view.
struct Viewpoint {
    float height, pitchDeg, tanHalfV, tanHalfH;
};

class MeshBuilder {
public:
    // Transform stack for everything added afterwards.
    void push();
    void pop();
    void translate(vec3 t);
    void rotateY(float deg);  // positive turns +z towards +x
    void rotateX(float deg);  // positive turns +y towards +z
    void rotateZ(float deg);  // positive turns +x towards +y
    void scale(vec3 s);

    // A triangle and a quad as given (counter-clockwise around the normal).
    void tri(vec3 a, vec3 b, vec3 c, const Color& col);
    void quad(vec3 a, vec3 b, vec3 c, vec3 d, const Color& col);
    // Both sides (leaves, flags, thin panels).
    void quad2(vec3 a, vec3 b, vec3 c, vec3 d, const Color& col);
    // Wound so that the face looks along `normal`, whatever the order given.
    void triToward(vec3 a, vec3 b, vec3 c, vec3 normal, const Color& col);
    void quadToward(vec3 a, vec3 b, vec3 c, vec3 d, vec3 normal, const Color& col);

    // Axis-aligned box around `centre`; top colour separate when given. The
    // solids below take the face towards -z, the near end, into part
    // `nearEndPart` (see addPart) when given one.
    static constexpr int kSamePart = -2;
    void box(vec3 centre, vec3 size, const Color& col);
    void box(vec3 centre, vec3 size, const Color& sides, const Color& top, int nearEndPart = kSamePart);
    // Six faces from eight corners: bottom four then top four, each in the
    // order (-x,-z) (+x,-z) (+x,+z) (-x,+z). Makes wedges and tapered blocks.
    void hexa(const vec3 c[8], const Color& col);
    void hexa(const vec3 c[8], const Color& sides, const Color& top, int nearEndPart = kSamePart);
    // A box whose top is narrower (inset in x and z) and shifted in z.
    void taper(vec3 bottomCentre, vec3 size, float insetX, float insetZFront, float insetZBack, const Color& sides,
               const Color& top, int nearEndPart = kSamePart);

    // A side profile (points (z, y), any winding, simple polygon) extruded
    // from x0 to x1.
    void extrudeX(const std::vector<vec2>& profile, float x0, float x1, const Color& sides, const Color& caps);
    // A profile in (x, y) extruded along z from z0 to z1.
    void extrudeZ(const std::vector<vec2>& profile, float z0, float z1, const Color& sides, const Color& caps);

    // Solid of revolution: profile points (axial position, radius), swept
    // around an axis (0 = x, 1 = y, 2 = z) through the origin.
    void revolve(const std::vector<vec2>& profile, int axis, int segments, const std::vector<Color>& bandColors,
                 float startDeg = 0.0f);
    void cylinder(vec3 centre, int axis, float radius, float length, int segments, const Color& side, const Color& caps);
    void cone(vec3 baseCentre, float radius, float height, int segments, const Color& col);  // without its base
    void sphere(vec3 centre, vec3 radii, int segments, int rings, const Color& col);
    // A ring around an axis: tube of `minor` radius around a circle of `major` radius.
    void torus(vec3 centre, int axis, float major, float minor, int segments, int sides, const Color& col);
    // A cylinder from a to b (any direction).
    void beam(vec3 a, vec3 b, float radius, int segments, const Color& col);
    // A thin flat polygon facing up at height y (decals on the road).
    void discUp(vec3 centre, float radius, int segments, const Color& col);
    void polygonUp(const std::vector<vec2>& xz, float y, const Color& col);

    void append(const eng::Mesh& other);  // through the current transform

    // Leaves out what no eye can see, for a software rasteriser pays for
    // every triangle: faces turned away from every eye in the box [lo, hi].
    void dropFacingAway(vec3 lo, vec3 hi);
    // Faces that none of `views`, with x between xMin and xMax, sees from any
    // z: turned away from all of them, or turned towards +z and out of the
    // picture wherever a camera stands that faces their front.
    void dropUnseen(const std::vector<Viewpoint>& views, float xMin, float xMax);
    // Faces beside the road that solid blocks nearer the road hide from every
    // eye: eyes stand with x between xMin and xMax, at most `top` high,
    // anywhere along z from `reach` behind a face (farther off it is all
    // fog) up to the face itself. The blocks repeat every `period` along z
    // (tiles laid end to end), back to one period before the mesh; before
    // that nothing hides anything. Faces not wholly beyond every block stay.
    void dropHiddenBehind(const std::vector<std::pair<vec3, vec3>>& blocks, float period, float xMin, float xMax, float top,
                          float reach);
    // Faces buried in a solid box: every corner strictly inside it. The box
    // is in the mesh's own axes, not through the transform.
    void dropInside(vec3 lo, vec3 hi);
    // Parts the mesh's solids may hide from the camera (eng::MeshPart):
    // addPart makes one, usePart(id) puts the triangles added next in it
    // (-1: in none), addSolid adds a box that nothing is seen through, in
    // the mesh's own axes, not through the transform.
    int addPart();
    void usePart(int part);
    void addSolid(vec3 lo, vec3 hi);
    std::size_t triangleCount() const { return mesh_.indices.size() / 3; }
    eng::MeshPtr build(const std::string& name);

private:
    vec3 apply(vec3 p) const;
    void emitTri(vec3 a, vec3 b, vec3 c, const Color& col);  // world-space, normal from winding

    eng::Mesh mesh_;
    std::vector<int> partOf_;  // each triangle's part, -1 for none
    int part_ = -1, parts_ = 0;
    std::vector<std::pair<vec3, vec3>> solids_;
    glm::mat4 m_{1.0f};
    std::vector<glm::mat4> stack_;
};

// `near` built as `name`, carrying `far` as its simpler look, which the
// renderer draws while the mesh's radius on screen is under `pixels`.
eng::MeshPtr buildWithDistant(MeshBuilder& near, MeshBuilder& far, const std::string& name, float pixels);

// Triangulates a simple polygon (ear clipping); returns index triples into
// `poly`, wound like the polygon.
std::vector<int> triangulate(const std::vector<vec2>& poly);
float signedArea(const std::vector<vec2>& poly);

// A deterministic random source for placing scenery.
class Scatter {
public:
    explicit Scatter(std::uint32_t seed) : rng_(seed) {}
    float range(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
    int rangeInt(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }
    bool chance(float p) { return range(0.0f, 1.0f) < p; }
    template <class T>
    const T& pick(const std::vector<T>& v) {
        return v[static_cast<std::size_t>(rangeInt(0, static_cast<int>(v.size()) - 1))];
    }

private:
    std::mt19937 rng_;
};

}  // namespace scene::look
