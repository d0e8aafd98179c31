#include "platform/render/Renderer.h"

#include "platform/core/DrawnPose.h"
#include "platform/render/GlProgram.h"
#include "platform/render/LampReach.h"
#include "platform/render/Occlusion.h"
#include "platform/core/Object.h"
#include "platform/render/Particles.h"
#include "platform/core/Physics.h"
#include "platform/render/RenderShaders.h"
#include "platform/render/RenderWorld.h"
#include "platform/core/Services.h"

#include <glad/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace eng {

namespace {

// Must equal the size of the light arrays in the lighting shader: pickLights cuts its list to this
// many, and the shader loops over the count it is given.
constexpr int kMaxLights = 8;

// A built program and its uniforms' locations, looked up once when it is
// built: the draws of a frame set uniforms without a lookup by name. A name the
// program lacks is -1, which GL ignores.
struct Program {
    GLuint id = 0;
    struct Uniforms {
        GLint viewProj = -1, camRight = -1, camUp = -1, groundSlope = -1;
        GLint sunDir = -1, sunColor = -1, ambSky = -1, ambGround = -1, fogColor = -1, fog = -1;
        GLint lightCount = -1, lightPos = -1, lightColor = -1, lightDir = -1;
        GLint color = -1, emission = -1, lit = -1;
    } u;

    // `defines` go after the version line ("#define LIGHTS 1\n").
    bool build(const std::string& defines, const std::string& vs, const std::string& fs, std::string& error) {
        id = linkProgram(glslHeader("highp", defines), vs, fs, error);
        if (id == 0) return false;
        auto at = [this](const char* name) { return glGetUniformLocation(id, name); };
        u.viewProj = at("uViewProj");
        u.camRight = at("uCamRight");
        u.camUp = at("uCamUp");
        u.groundSlope = at("uGroundSlope");
        u.sunDir = at("uSunDir");
        u.sunColor = at("uSunColor");
        u.ambSky = at("uAmbSky");
        u.ambGround = at("uAmbGround");
        u.fogColor = at("uFogColor");
        u.fog = at("uFog");
        u.lightCount = at("uLightCount");
        u.lightPos = at("uLightPos");
        u.lightColor = at("uLightColor");
        u.lightDir = at("uLightDir");
        u.color = at("uColor");
        u.emission = at("uEmission");
        u.lit = at("uLit");
        return true;
    }
    void release() {
        if (id) glDeleteProgram(id);
        id = 0;
    }
};

glm::vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

// A piece of a large mesh (a ground tile): its triangles are one run of the
// index buffer, so the pieces in view draw as a few runs. A part of the
// mesh (see MeshPart) is a piece of its own, left out while one of the
// mesh's solids hides it; any piece is left out while the solids of all
// the large meshes in view hide it (see OcclusionMap).
struct Chunk {
    GLsizei first = 0, count = 0;  // in indices
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
    glm::vec3 lo{0.0f}, hi{0.0f};  // bounds
    // For a part, the mesh's solids nearest it, the only ones tried: what
    // hides a part is as a rule right before it, and a frame cannot try them
    // all. None for a piece that is not a part.
    static constexpr int kTried = 16;
    std::array<int, kTried> solids{};
    int solidCount = 0;
    mutable int hider = -1;  // of those, the one that hid the part last, tried first
};

// Whether the segment from a to b runs through the box [lo, hi].
bool segmentHits(const glm::vec3& a, const glm::vec3& b, const glm::vec3& lo, const glm::vec3& hi) {
    float t0 = 0.0f, t1 = 1.0f;
    const glm::vec3 d = b - a;
    for (int k = 0; k < 3; ++k) {
        if (std::abs(d[k]) < 1e-9f) {
            if (a[k] < lo[k] || a[k] > hi[k]) return false;
            continue;
        }
        float u = (lo[k] - a[k]) / d[k], v = (hi[k] - a[k]) / d[k];
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        if (t0 > t1) return false;
    }
    return true;
}

// Whether the solid hides all of the part from the eye (all in mesh space):
// the eye is outside the solid and the line to every corner of the part's
// box runs through it. The points whose line to the eye meets a convex
// solid make a convex set, so then the lines to all of the box do. A hair
// inside the solid, so that a part just grazing its edge stays.
bool solidHides(const std::pair<glm::vec3, glm::vec3>& solid, const Chunk& part, const glm::vec3& eye) {
    if (glm::all(glm::greaterThanEqual(eye, solid.first)) && glm::all(glm::lessThanEqual(eye, solid.second))) return false;
    const glm::vec3 lo = solid.first + 0.01f, hi = solid.second - 0.01f;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 p((i & 1) ? part.hi.x : part.lo.x, (i & 2) ? part.hi.y : part.lo.y, (i & 4) ? part.hi.z : part.lo.z);
        if (!segmentHits(eye, p, lo, hi)) return false;
    }
    return true;
}

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    MeshPtr keep;  // holds the mesh alive while its address is our key
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
    std::vector<Chunk> chunks;  // empty: drawn whole
    // Simpler stand-ins drawn when the object is small on screen: a software
    // rasteriser pays for every triangle, seen or not. `coarse` is three
    // stacked boxes (a car's wheels, body and cabin), `tiny` a single box.
    std::unique_ptr<GpuMesh> coarse, tiny;
    std::unique_ptr<GpuMesh> distant;  // the mesh's own simpler look
    float distantPixels = 0.0f;
    // The frame number of the last lookup, read by evictMeshes.
    std::uint64_t lastUsed = 0;
};

// Radii on screen (pixels) below which an object is drawn coarse, or as one box.
constexpr double kCoarsePixels = 6.0;
constexpr double kTinyPixels = 2.5;
// Software GL's rasteriser threads start on the draws only once they are
// handed over (a flush); until then they wait while this thread shades the
// vertices and sets up the triangles. Handed over every so many triangles,
// they fill in the first draws' pixels while the later ones are set up:
// 20-25 % more frames a second on the full road with two rasteriser threads
// (bench/render_fps.sh; 1000 to 3000 triangles are alike, 500 is worse). A
// GPU's driver hands over on its own, so there it is left alone.
constexpr std::size_t kHandOverTriangles = 2000;
// A newly placed object fades in through the fog over this long; a jump of
// its centre by more than this counts as being placed anew.
constexpr double kFadeSeconds = 0.8;
constexpr double kPlacedJump = 25.0;

// Whether two environments show the same world: every map has a sky, fog
// and ground of its own, so a change of them is a change of map.
bool sameWorld(const RenderEnvironment& a, const RenderEnvironment& b) {
    return a.skyTop == b.skyTop && a.skyHorizon == b.skyHorizon && a.ground == b.ground;
}

// Stand-in boxes for a mesh: its height cut into `slabs` layers, each the
// box around the triangles whose middle lies in it, in their mean colour
// weighted by area (faces looking down are never seen and do not count).
MeshPtr standIn(const Mesh& m, int slabs) {
    // lo and hi start inside out so that the first corner sets both. The colour fields are sums
    // weighted by area, divided by `area` at the end.
    struct Layer {
        glm::vec3 lo{1e30f}, hi{-1e30f};
        double r = 0, g = 0, b = 0, area = 0;
    };
    std::vector<Layer> layers(static_cast<std::size_t>(slabs));
    // The floor on the height keeps a perfectly flat mesh from dividing by zero below.
    const float y0 = m.boundsMin.y, h = std::max(1e-4f, m.boundsMax.y - m.boundsMin.y);
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        const float mid = (a.y + b.y + c.y) / 3.0f;
        // Layer by the mean height of the corners: 0.6 up a mesh 1.5 high with 3 slabs gives 1.2,
        // so layer 1. A face at the very top gives 3 and is clamped to layer 2.
        Layer& L = layers[static_cast<std::size_t>(std::clamp(static_cast<int>((mid - y0) / h * slabs), 0, slabs - 1))];
        for (const glm::vec3& p : {a, b, c}) {
            L.lo = glm::min(L.lo, p);
            L.hi = glm::max(L.hi, p);
        }
        const glm::vec3 n = glm::cross(b - a, c - a);
        const double area = glm::length(n) * 0.5;
        // Comes after the box has grown, so a face looking down still widens its layer and merely
        // leaves the colour alone. Zero-area triangles have no direction to test.
        if (area <= 0.0 || n.y < -0.9f * glm::length(n)) continue;
        // The first corner's colour stands for the whole triangle; a mesh without colours gets the
        // default one.
        const Color& col = m.colors.size() > m.indices[t] ? m.colors[m.indices[t]] : Color{};
        L.r += col.r * area;
        L.g += col.g * area;
        L.b += col.b * area;
        L.area += area;
    }
    auto p = std::make_shared<Mesh>();
    p->name = m.name + ":stand-in";
    for (int i = 0; i < slabs; ++i) {
        const Layer& L = layers[static_cast<std::size_t>(i)];
        // A layer with no counted faces has no mean colour to divide out, so it gets no box.
        if (L.area <= 0.0) continue;
        const Color col{static_cast<float>(L.r / L.area), static_cast<float>(L.g / L.area), static_cast<float>(L.b / L.area), 1.0f};
        // Each layer keeps to its own height, so the boxes stack.
        glm::vec3 lo = L.lo, hi = L.hi;
        // A triangle belongs to one layer by its middle but may reach into others, so the box is
        // cut back to the layer's own slice of the height.
        lo.y = std::max(lo.y, y0 + h * static_cast<float>(i) / slabs);
        hi.y = std::min(hi.y, y0 + h * static_cast<float>(i + 1) / slabs);
        if (hi.y <= lo.y) continue;
        const glm::vec3 mid = (lo + hi) * 0.5f, hs = (hi - lo) * 0.5f;
        // Five faces: the underside is left out.
        const glm::vec3 normals[5] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (const glm::vec3& nn : normals) {
            // u and v span the face, and u x v equals nn for either choice of u. The corners below
            // therefore run counter-clockwise around the outward normal, as the culling in render
            // expects.
            const glm::vec3 u = std::abs(nn.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
            const glm::vec3 v = glm::cross(nn, u);
            const auto base = static_cast<std::uint32_t>(p->positions.size());
            for (int k = 0; k < 4; ++k) {
                const float su = (k == 1 || k == 2) ? 1.0f : -1.0f, sv = k >= 2 ? 1.0f : -1.0f;
                // nn moves to the middle of the face, u and v out to its corner, and hs scales
                // each axis to the half size of the box.
                p->positions.push_back(mid + hs * (nn + u * su + v * sv));
                p->normals.push_back(nn);
                p->colors.push_back(col);
            }
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) p->indices.push_back(base + k);
        }
    }
    p->computeBounds();
    return p;
}

// Instance layout for meshes: a 3x4 affine matrix (camera-relative), the
// 3x3 matrix for normals and the extra fog of a fade-in, 22 floats.
struct MeshInstance {
    float row[3][4];
    float nrm[3][3];
    float fog;
};
static_assert(sizeof(MeshInstance) == 22 * sizeof(float));

// Leaves vertices where they are, for triangles that are already relative to the camera.
MeshInstance identityInstance() {
    MeshInstance in{};
    for (int r = 0; r < 3; ++r) {
        in.row[r][r] = 1.0f;
        in.nrm[r][r] = 1.0f;
    }
    return in;
}

// Two groups of four floats, read by the shadow shader as iCentre and iShape at byte offsets 0 and
// 16. Reordering the fields breaks the drawing without a compile error.
struct ShadowInstance {
    float centre[4];
    float shape[4];
};

// Same shape as ShadowInstance, so one setup routine serves both. The colour is premultiplied; its
// fourth value says how much of the background is covered, and 0 makes the sprite purely additive.
struct SpriteInstance {
    float pos[4];
    float color[4];
};

// Straight alpha here, unlike the sprites, so trails need their own blend function.
struct TrailVertex {
    float pos[3];
    float color[4];
};

// What the renderer keeps per MeshRenderer (through its backendData).
struct Slot {
    MeshRenderer* owner = nullptr;
    std::uint64_t version = ~0ull;
    const Mesh* boundsOf = nullptr;
    Mat4 world{1.0};
    glm::mat3 normal{1.0f};
    double maxScale = 1.0;
    bool mirrored = false;
    Vec3 centre{0.0};
    double radius = 0.0;
    glm::dvec2 footprint{0.0};  // half sizes in x and z, for the contact shadow
    double bottom = 0.0;        // world y of the lowest point
    double height = 0.0;        // from the lowest to the highest point
    const Rigidbody* body = nullptr;  // that it moves with: drawn between its steps
    double placedAt = -1e9;           // game time it was last put somewhere new: it fades in from then
    Vec3 lastRel{0.0};                // its centre from the camera in the last frame
    bool seen = false;
    bool free = false;
};

struct BatchKey {
    const GpuMesh* mesh;
    const Material* material;
    bool mirrored;
    std::uint32_t lamps;  // the frame's lamps that reach it, one bit each
    bool operator==(const BatchKey& o) const {
        return mesh == o.mesh && material == o.material && mirrored == o.mirrored && lamps == o.lamps;
    }
};
struct BatchKeyHash {
    std::size_t operator()(const BatchKey& k) const {
        return std::hash<const void*>()(k.mesh) ^ (std::hash<const void*>()(k.material) * 31u) ^ (k.mirrored ? 0x9e37u : 0u) ^
               (static_cast<std::size_t>(k.lamps) << 17);
    }
};

struct Batch {
    BatchKey key{};
    std::vector<MeshInstance> instances;
    // Distance from the camera to the closest bounding sphere's surface, used to order the
    // batches.
    double nearest = 0.0;
    std::size_t offset = 0;  // in the frame's instance buffer
};

// A single object drawn on its own: see-through ones and chunked ones.
struct SingleItem {
    Slot* slot;
    const GpuMesh* mesh;
    double distance;
    MeshInstance instance;
    std::uint32_t lamps = 0;
    std::size_t offset = 0;
};

// The normal has unit length and points inwards: dot(n, p) + d is the signed distance, positive
// inside.
struct Plane {
    glm::dvec3 n;
    double d;
};

struct Frustum {
    std::array<Plane, 6> planes;
    double reach = 0.0;
    bool visible(const Vec3& centreRel, double radius) const {
        return glm::length(centreRel) - radius <= reach && withinPlanes(centreRel, radius);
    }
    // Not wholly beyond one side of the view; the reach aside (the sky lies
    // beyond it).
    bool withinPlanes(const Vec3& centreRel, double radius) const {
        for (const Plane& p : planes)
            if (glm::dot(p.n, centreRel) + p.d < -radius) return false;
        return true;
    }
    // All of the points beyond one side of the view: nothing between them
    // can show.
    bool excludes(const glm::vec3* points, std::size_t count) const {
        return std::any_of(planes.begin(), planes.end(), [&](const Plane& p) {
            for (std::size_t k = 0; k < count; ++k)
                if (glm::dot(p.n, glm::dvec3(points[k])) + p.d >= 0.0) return false;
            return true;
        });
    }
};

// Splits a large mesh into pieces of about 30 x 40 m so that what is behind
// the camera or beside the view is not drawn. Reorders the index buffer.
std::vector<Chunk> makeChunks(const Mesh& m, std::vector<std::uint32_t>& indices) {
    const glm::vec3 size = m.boundsMax - m.boundsMin;
    if (std::max(size.x, size.z) < 60.0f) return {};
    constexpr float kCellX = 40.0f, kCellZ = 30.0f;
    const int nx = std::max(1, static_cast<int>(std::ceil(size.x / kCellX)));
    const int nz = std::max(1, static_cast<int>(std::ceil(size.z / kCellZ)));
    std::vector<std::vector<std::uint32_t>> cells(static_cast<std::size_t>(nx * nz));
    // The parts come last in the index buffer and stay pieces of their own.
    const std::size_t beforeParts = m.parts.empty() ? m.indices.size() : std::min<std::size_t>(m.parts.front().first, m.indices.size());
    for (std::size_t t = 0; t + 2 < beforeParts; t += 3) {
        const glm::vec3 c = (m.positions[m.indices[t]] + m.positions[m.indices[t + 1]] + m.positions[m.indices[t + 2]]) / 3.0f;
        const int ix = std::clamp(static_cast<int>((c.x - m.boundsMin.x) / kCellX), 0, nx - 1);
        const int iz = std::clamp(static_cast<int>((c.z - m.boundsMin.z) / kCellZ), 0, nz - 1);
        auto& cell = cells[static_cast<std::size_t>(iz * nx + ix)];
        cell.insert(cell.end(), {m.indices[t], m.indices[t + 1], m.indices[t + 2]});
    }
    std::vector<Chunk> chunks;
    indices.clear();
    for (const auto& cell : cells) {
        if (cell.empty()) continue;
        glm::vec3 lo(1e30f), hi(-1e30f);
        for (std::uint32_t i : cell) {
            lo = glm::min(lo, m.positions[i]);
            hi = glm::max(hi, m.positions[i]);
        }
        Chunk ch;
        ch.first = static_cast<GLsizei>(indices.size());
        ch.count = static_cast<GLsizei>(cell.size());
        ch.lo = lo;
        ch.hi = hi;
        ch.centre = (lo + hi) * 0.5f;
        ch.radius = glm::length(hi - lo) * 0.5f;
        indices.insert(indices.end(), cell.begin(), cell.end());
        chunks.push_back(ch);
    }
    for (const MeshPart& part : m.parts) {
        if (part.count == 0 || std::size_t(part.first) + part.count > m.indices.size()) continue;
        Chunk ch;
        ch.first = static_cast<GLsizei>(indices.size());
        ch.count = static_cast<GLsizei>(part.count);
        ch.lo = part.lo;
        ch.hi = part.hi;
        ch.centre = (part.lo + part.hi) * 0.5f;
        ch.radius = glm::length(part.hi - part.lo) * 0.5f;
        std::vector<std::pair<float, int>> near;
        for (std::size_t i = 0; i < m.solids.size(); ++i) {
            const glm::vec3 gap = glm::max(glm::vec3(0.0f), glm::max(m.solids[i].first - part.hi, part.lo - m.solids[i].second));
            near.emplace_back(glm::length(gap), static_cast<int>(i));
        }
        const auto tried = std::min<std::size_t>(near.size(), Chunk::kTried);
        std::partial_sort(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(tried), near.end());
        for (std::size_t i = 0; i < tried; ++i) ch.solids[i] = near[i].second;
        ch.solidCount = static_cast<int>(tried);
        indices.insert(indices.end(), m.indices.begin() + part.first, m.indices.begin() + part.first + part.count);
        chunks.push_back(ch);
    }
    return chunks;
}

}  // namespace

struct Renderer::Impl : SceneObserver {
    // The scene has to outlive this object, since the destructor still unregisters from it.
    Scene& scene;
    RenderEnvironment env;
    RenderStats stats;
    ParticleSim particles;

    // The mesh programs without lamps and with them, opaque and see-through.
    struct MeshPrograms {
        Program plain, lit;
    };
    MeshPrograms opaque, seeThrough;
    Program shadow, sprite, trail;
    GLuint emptyVao = 0;
    GLuint instanceVbo = 0, identityVbo = 0, shadowVbo = 0, spriteVbo = 0, trailVbo = 0, worldVbo = 0, worldIbo = 0;
    GLuint shadowVao = 0, spriteVao = 0, trailVao = 0, worldVao = 0;

    // Keyed by address. Entries do not move when the map grows, so pointers to them hold until
    // evictMeshes erases one.
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    // Never shrinks while the renderer lives; slots of removed components wait in freeSlots to be
    // used again.
    std::vector<std::unique_ptr<Slot>> slots;
    std::vector<Slot*> freeSlots;
    std::vector<Light*> lights;
    std::vector<Camera*> cameras;
    std::vector<TrailRenderer*> trails;
    std::vector<ParticleSystem*> systems;

    // Per-frame scratch, kept to reuse its memory.
    std::vector<Batch> batches;
    std::unordered_map<BatchKey, std::size_t, BatchKeyHash> batchIndex;
    std::vector<std::size_t> batchOrder;
    std::vector<MeshInstance> frameInstances;
    std::vector<SingleItem> transparent, chunked;
    // The solids of the large meshes in view, seen from this frame's camera.
    OcclusionMap occlusion;
    std::vector<ShadowInstance> shadows;
    std::vector<SpriteInstance> sprites;
    std::vector<TrailVertex> trailVerts;
    std::vector<std::pair<Vec3, double>> trailLine;  // one trail's points, then where its object is
    std::vector<std::pair<float, SpriteInstance>> sortedParticles;  // by squared distance
    struct LightPick {
        const Light* light;
        double distance;
    };
    std::vector<LightPick> lightPicks;
    std::vector<world::Vertex> groundVerts, markingVerts, skyVerts;
    // Counts calls of render and serves as the clock for mesh eviction.
    std::uint64_t frameNo = 0;

    // The last frame's camera, for worldToPixel.
    Vec3 lastCamPos{0.0};
    glm::mat4 lastViewProj{1.0f};
    int lastWidth = 0, lastHeight = 0;
    bool haveLast = false;

    explicit Impl(Scene& s) : scene(s) {}

    bool init(std::string& error) {
        const auto* glName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        softwareRasteriser = softwareGl(glName ? glName : "");
        const std::string lit = shaders::kLighting;
        for (const bool see : {false, true}) {
            MeshPrograms& m = see ? seeThrough : opaque;
            const std::string defines = see ? "#define SEE_THROUGH 1\n" : "#define SEE_THROUGH 0\n";
            const char* fragment = see ? shaders::kColorFragment : shaders::kOpaqueFragment;
            if (!m.plain.build(defines + "#define LIGHTS 0\n", lit + shaders::kMeshVertex, fragment, error)) return false;
            if (!m.lit.build(defines + "#define LIGHTS 1\n", lit + shaders::kMeshVertex, fragment, error)) return false;
        }
        if (!shadow.build("#define LIGHTS 0\n", lit + shaders::kShadowVertex, shaders::kShadowFragment, error)) return false;
        if (!sprite.build("#define LIGHTS 0\n", lit + shaders::kSpriteVertex, shaders::kSpriteFragment, error)) return false;
        if (!trail.build("#define LIGHTS 0\n", lit + shaders::kTrailVertex, shaders::kColorFragment, error)) return false;

        glGenVertexArrays(1, &emptyVao);
        glGenBuffers(1, &instanceVbo);
        glGenBuffers(1, &identityVbo);
        const MeshInstance id = identityInstance();
        glBindBuffer(GL_ARRAY_BUFFER, identityVbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof id, &id, GL_STATIC_DRAW);

        auto instancedQuads = [](GLuint& vao, GLuint& vbo, GLsizei stride) {
            glGenVertexArrays(1, &vao);
            glGenBuffers(1, &vbo);
            glBindVertexArray(vao);
            glBindBuffer(GL_ARRAY_BUFFER, vbo);
            for (GLuint i = 0; i < 2; ++i) {
                glEnableVertexAttribArray(i);
                glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<const void*>(static_cast<std::uintptr_t>(i * 16)));
                glVertexAttribDivisor(i, 1);
            }
        };
        instancedQuads(shadowVao, shadowVbo, sizeof(ShadowInstance));
        instancedQuads(spriteVao, spriteVbo, sizeof(SpriteInstance));

        glGenVertexArrays(1, &trailVao);
        glGenBuffers(1, &trailVbo);
        glBindVertexArray(trailVao);
        glBindBuffer(GL_ARRAY_BUFFER, trailVbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TrailVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(TrailVertex),
                              reinterpret_cast<const void*>(offsetof(TrailVertex, color)));

        // The ground and the sky: triangles made each frame, drawn with the
        // mesh program through the identity instance.
        glGenVertexArrays(1, &worldVao);
        glGenBuffers(1, &worldVbo);
        glGenBuffers(1, &worldIbo);
        glBindVertexArray(worldVao);
        glBindBuffer(GL_ARRAY_BUFFER, worldVbo);
        setVertexLayout();
        bindInstance(identityVbo, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, worldIbo);
        glBindVertexArray(0);

        for (Component* c : scene.allComponents())
            if (c) componentAdded(*c);
        scene.addObserver(this);
        return true;
    }

    ~Impl() override {
        scene.removeObserver(this);
        for (auto& s : slots)
            if (!s->free && s->owner) s->owner->backendData = nullptr;
        for (auto& [k, m] : meshes) releaseMesh(m);
        for (Program* p : {&opaque.plain, &opaque.lit, &seeThrough.plain, &seeThrough.lit, &shadow, &sprite, &trail}) p->release();
        GLuint vaos[] = {emptyVao, shadowVao, spriteVao, trailVao, worldVao};
        glDeleteVertexArrays(5, vaos);
        GLuint vbos[] = {instanceVbo, identityVbo, shadowVbo, spriteVbo, trailVbo, worldVbo, worldIbo};
        glDeleteBuffers(7, vbos);
    }

    static void releaseMesh(GpuMesh& m) {
        if (m.coarse) releaseMesh(*m.coarse);
        if (m.tiny) releaseMesh(*m.tiny);
        if (m.distant) releaseMesh(*m.distant);
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }

    template <class T>
    static void eraseFrom(std::vector<T*>& v, T* p) {
        // A pointer that is not in the list leaves it unchanged.
        v.erase(std::remove(v.begin(), v.end(), p), v.end());
    }

    // Vertex attributes 0..2 (position, normal, colour) of the bound array buffer.
    static void setVertexLayout() {
        const GLsizei stride = 10 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    }
    // Instance attributes 3..8 from `vbo`, starting at instance `offset`.
    static void bindInstance(GLuint vbo, std::size_t offset) {
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        const std::uintptr_t base = offset * sizeof(MeshInstance);
        const GLsizei stride = sizeof(MeshInstance);
        for (GLuint r = 0; r < 3; ++r) {
            glEnableVertexAttribArray(3 + r);
            glVertexAttribDivisor(3 + r, 1);
            glVertexAttribPointer(3 + r, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + offsetof(MeshInstance, row) + r * 4 * sizeof(float)));
        }
        for (GLuint r = 0; r < 3; ++r) {
            glEnableVertexAttribArray(6 + r);
            glVertexAttribDivisor(6 + r, 1);
            glVertexAttribPointer(6 + r, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + offsetof(MeshInstance, nrm) + r * 3 * sizeof(float)));
        }
        glEnableVertexAttribArray(9);
        glVertexAttribDivisor(9, 1);
        glVertexAttribPointer(9, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + offsetof(MeshInstance, fog)));
    }

    // ----- the scene's comings and goings -----

    void componentAdded(Component& c) override {
        if (auto* mr = dynamic_cast<MeshRenderer*>(&c)) {
            Slot* s = nullptr;
            if (!freeSlots.empty()) {
                // A reused slot is reset in full, so the previous owner's version and bounds
                // cannot pass for fresh ones.
                s = freeSlots.back();
                freeSlots.pop_back();
                *s = Slot{};
            } else {
                slots.push_back(std::make_unique<Slot>());
                s = slots.back().get();
            }
            s->owner = mr;
            // Links the component to its slot, so that removal finds it without a search.
            mr->backendData = s;
        } else if (auto* l = dynamic_cast<Light*>(&c)) {
            lights.push_back(l);
        } else if (auto* cam = dynamic_cast<Camera*>(&c)) {
            cameras.push_back(cam);
        } else if (auto* t = dynamic_cast<TrailRenderer*>(&c)) {
            trails.push_back(t);
        } else if (auto* p = dynamic_cast<ParticleSystem*>(&c)) {
            systems.push_back(p);
        }
    }

    void componentRemoved(Component& c) override {
        if (auto* mr = dynamic_cast<MeshRenderer*>(&c)) {
            if (Slot* s = slotOf(*mr)) {
                // The slot object is kept and merely marked free; gather skips it until another
                // component takes it over.
                s->owner = nullptr;
                s->free = true;
                freeSlots.push_back(s);
            }
            mr->backendData = nullptr;
        } else if (auto* l = dynamic_cast<Light*>(&c)) {
            eraseFrom(lights, l);
        } else if (auto* cam = dynamic_cast<Camera*>(&c)) {
            eraseFrom(cameras, cam);
        } else if (auto* t = dynamic_cast<TrailRenderer*>(&c)) {
            eraseFrom(trails, t);
        } else if (auto* p = dynamic_cast<ParticleSystem*>(&c)) {
            eraseFrom(systems, p);
            // The simulation is handed these pointers in Renderer::update, so it has to be told
            // before this one goes stale.
            particles.forget(p);
        }
    }

    static Slot* slotOf(MeshRenderer& mr) {
        auto* s = static_cast<Slot*>(mr.backendData);
        // Null unless slot and component point at each other, so a leftover link is not mistaken
        // for a live one.
        return (s && s->owner == &mr && !s->free) ? s : nullptr;
    }

    // ----- meshes -----

    GpuMesh* gpuMesh(const MeshPtr& m) {
        auto it = meshes.find(m.get());
        if (it != meshes.end()) {
            it->second.lastUsed = frameNo;
            return &it->second;
        }
        if (m->positions.empty() || m->indices.empty()) return nullptr;
        GpuMesh g = upload(m);
        if (g.chunks.empty() && m->indices.size() > 60 * 3) {
            g.coarse = std::make_unique<GpuMesh>(upload(standIn(*m, 3)));
            g.tiny = std::make_unique<GpuMesh>(upload(standIn(*m, 1)));
        }
        if (g.chunks.empty() && m->distant && !m->distant->indices.empty()) {
            g.distant = std::make_unique<GpuMesh>(upload(m->distant));
            g.distantPixels = m->distantPixels;
        }
        return &meshes.emplace(m.get(), std::move(g)).first->second;
    }

    GpuMesh upload(const MeshPtr& m) {
        GpuMesh g;
        g.keep = m;
        g.lastUsed = frameNo;
        // Vertices that are the same in every attribute are shared: the
        // corners of a flat quad are shaded once instead of twice.
        struct VertexKey {
            float v[10];
            bool operator==(const VertexKey& o) const { return std::memcmp(v, o.v, sizeof v) == 0; }
        };
        struct KeyHash {
            std::size_t operator()(const VertexKey& k) const {
                std::uint64_t h = 1469598103934665603ull;  // 64-bit FNV also where size_t is 32 bits
                for (float f : k.v) {
                    std::uint32_t bits;
                    std::memcpy(&bits, &f, sizeof bits);
                    h = (h ^ bits) * 1099511628211ull;
                }
                return static_cast<std::size_t>(h);
            }
        };
        std::unordered_map<VertexKey, std::uint32_t, KeyHash> seen;
        const std::size_t n = m->positions.size();
        std::vector<float> data;
        data.reserve(n * 10);
        std::vector<std::uint32_t> remap(n);
        glm::vec3 lo = m->positions[0], hi = m->positions[0];
        for (std::size_t i = 0; i < n; ++i) {
            const glm::vec3& p = m->positions[i];
            const glm::vec3 nn = i < m->normals.size() ? m->normals[i] : glm::vec3(0, 1, 0);
            const Color c = i < m->colors.size() ? m->colors[i] : Color{};
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
            const VertexKey k{{p.x, p.y, p.z, nn.x, nn.y, nn.z, c.r, c.g, c.b, c.a}};
            auto [it, isNew] = seen.try_emplace(k, static_cast<std::uint32_t>(data.size() / 10));
            if (isNew) data.insert(data.end(), std::begin(k.v), std::end(k.v));
            remap[i] = it->second;
        }
        g.boundsMin = lo;
        g.boundsMax = hi;
        g.centre = (lo + hi) * 0.5f;
        g.radius = glm::length(hi - lo) * 0.5f;
        std::vector<std::uint32_t> indices = m->indices;
        g.chunks = makeChunks(*m, indices);
        for (auto& i : indices) i = remap[i];
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
        setVertexLayout();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
        g.indexCount = static_cast<GLsizei>(indices.size());
        bindInstance(instanceVbo, 0);
        glBindVertexArray(0);
        return g;
    }

    // Meshes nobody else holds any more and that went unused for a while.
    void evictMeshes() {
        // Looks once in 600 frames, so a mesh goes between 601 and 1200 frames after its last use.
        if (frameNo % 600 != 0) return;
        for (auto it = meshes.begin(); it != meshes.end();) {
            // A count of 1 means this cache holds the last reference. The wait spares a mesh that
            // is dropped and soon wanted again a second upload.
            if (it->second.keep.use_count() == 1 && frameNo - it->second.lastUsed > 600) {
                // Before the erase, which would lose the GL names without freeing them.
                releaseMesh(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
    }

    // ----- per-object world data -----

    void refresh(Slot& s, const GpuMesh& g) {
        const Object& o = s.owner->object();
        const std::uint64_t v = o.worldVersion();
        if (v == s.version && s.boundsOf == g.keep.get()) return;
        s.version = v;
        s.boundsOf = g.keep.get();
        s.world = o.localToWorld();
        s.body = o.getInParent<Rigidbody>();
        const glm::dmat3 m3(s.world);
        s.mirrored = glm::determinant(m3) < 0.0;
        s.normal = glm::mat3(glm::transpose(glm::inverse(m3)));
        s.centre = Vec3(s.world * glm::dvec4(glm::dvec3(g.centre), 1.0));
        s.maxScale = std::max({glm::length(m3[0]), glm::length(m3[1]), glm::length(m3[2])});
        s.radius = g.radius * s.maxScale;
        double lowest = 1e300, highest = -1e300;
        for (int i = 0; i < 8; ++i) {
            const glm::dvec3 corner((i & 1) ? g.boundsMax.x : g.boundsMin.x, (i & 2) ? g.boundsMax.y : g.boundsMin.y,
                                    (i & 4) ? g.boundsMax.z : g.boundsMin.z);
            const double y = (s.world * glm::dvec4(corner, 1.0)).y;
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
        }
        s.bottom = lowest;
        s.height = highest - lowest;
        // Half sizes along the object's own x and z (the shadow turns with it).
        const glm::dvec3 ext = glm::dvec3(g.boundsMax - g.boundsMin) * 0.5;
        s.footprint = {ext.x * glm::length(m3[0]), ext.z * glm::length(m3[2])};
    }

    static MeshInstance instanceOf(const Mat4& world, const glm::mat3& normal, const Vec3& cam) {
        MeshInstance in{};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) in.row[r][c] = static_cast<float>(world[c][r]);
            in.row[r][3] = static_cast<float>(world[3][r] - cam[r]);
            for (int c = 0; c < 3; ++c) in.nrm[r][c] = normal[c][r];
        }
        return in;
    }

    // ----- drawn poses of moving bodies -----

    double drawLagNow = 0.0;
    std::vector<std::pair<const Rigidbody*, DrawnMotion>> motions;  // this frame's, by body

    const DrawnMotion& motionOf(const Rigidbody* rb) {
        for (const auto& m : motions)
            if (m.first == rb) return m.second;
        motions.emplace_back(rb, drawnMotion(*rb, drawLagNow));
        return motions.back().second;
    }
    Vec3 drawnAt(const Object& o) {
        const Rigidbody* rb = o.getInParent<Rigidbody>();
        return rb ? motionOf(rb).apply(o.position()) : o.position();
    }

    // ----- the frame -----

    Camera* activeCamera() const {
        Camera* best = nullptr;
        // The highest depth wins, and on a tie the camera that was added first. Null when none is
        // active.
        for (Camera* c : cameras)
            if (c->isActiveAndEnabled() && (!best || c->depth > best->depth)) best = c;
        return best;
    }

    struct LightSet {
        std::array<lamps::Lamp, kMaxLights> lamp{};
        std::array<glm::vec4, kMaxLights> color{};
        int count = 0;
        std::uint32_t all() const { return count > 0 ? (1u << count) - 1u : 0u; }
        std::uint32_t reaching(const Vec3& centreRel, double radius) const {
            return lamps::reachMask(lamp.data(), count, glm::vec3(centreRel), static_cast<float>(radius));
        }
    };

    void setLightingUniforms(Program& p, glm::vec3 fog) {
        const glm::vec3 sun = glm::normalize(glm::vec3(env.sunDirection));
        glUniform3fv(p.u.sunDir, 1, &sun.x);
        const glm::vec3 sc = rgb(env.sunColor), as = rgb(env.ambientSky), ag = rgb(env.ambientGround);
        glUniform3fv(p.u.sunColor, 1, &sc.x);
        glUniform3fv(p.u.ambSky, 1, &as.x);
        glUniform3fv(p.u.ambGround, 1, &ag.x);
        const glm::vec3 fc = rgb(env.skyHorizon);
        glUniform3fv(p.u.fogColor, 1, &fc.x);
        glUniform3fv(p.u.fog, 1, &fog.x);
    }

    // Meshes draw with the pass's plain program, or with its lit one given
    // only the lamps that reach them (their own subset of the frame's lamps).
    const LightSet* passLights = nullptr;
    MeshPrograms* passPrograms = &opaque;
    Program* passProgram = nullptr;
    std::uint32_t uploadedLamps = 0;

    void beginMeshPass(MeshPrograms& programs, const glm::mat4& viewProj, const LightSet& ls, glm::vec3 fog) {
        for (Program* p : {&programs.plain, &programs.lit}) {
            glUseProgram(p->id);
            glUniformMatrix4fv(p->u.viewProj, 1, GL_FALSE, &viewProj[0][0]);
            setLightingUniforms(*p, fog);
        }
        passLights = &ls;
        passPrograms = &programs;
        passProgram = &programs.lit;
        uploadedLamps = ~0u;
    }

    Program& useLamps(std::uint32_t mask) {
        mask &= passLights ? passLights->all() : 0u;
        Program& p = mask ? passPrograms->lit : passPrograms->plain;
        if (&p != passProgram) {
            glUseProgram(p.id);
            passProgram = &p;
        }
        if (mask && mask != uploadedLamps) {
            std::array<glm::vec4, kMaxLights> pos{}, color{}, dir{};
            int n = 0;
            for (int i = 0; i < passLights->count; ++i) {
                if (!(mask & (1u << i))) continue;
                const auto k = static_cast<std::size_t>(i);
                pos[static_cast<std::size_t>(n)] = passLights->lamp[k].pos;
                dir[static_cast<std::size_t>(n)] = passLights->lamp[k].dir;
                color[static_cast<std::size_t>(n)] = passLights->color[k];
                ++n;
            }
            glUniform1i(p.u.lightCount, n);
            glUniform4fv(p.u.lightPos, n, &pos[0].x);
            glUniform4fv(p.u.lightColor, n, &color[0].x);
            glUniform4fv(p.u.lightDir, n, &dir[0].x);
            uploadedLamps = mask;
        }
        return p;
    }

    void setMaterial(Program& p, const Material& m) {
        glUniform4f(p.u.color, m.color.r, m.color.g, m.color.b, m.color.a);
        glUniform3f(p.u.emission, m.emission.r, m.emission.g, m.emission.b);
        glUniform1i(p.u.lit, m.shading != shading::kUnlit ? 1 : 0);
    }

    void render(int width, int height, unsigned framebuffer) {
        ++frameNo;
        stats = RenderStats{};
        sinceHandOver = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glClearColor(env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        Camera* cam = activeCamera();
        if (!cam || width <= 0 || height <= 0) {
            haveLast = false;
            finishState(width, height);
            return;
        }

        // Camera: x right, y up, z forward on screen. GL's eye space looks
        // down -z with x to the right, so the view maps forward to -z and keeps
        // right as +x. That mapping is a reflection (the world's axes are
        // left-handed as seen), so faces wound counter-clockwise around their
        // outward normal show up clockwise: the front faces are the clockwise ones.
        drawLagNow = drawLag(scene.services().time);
        motions.clear();
        const Object& co = cam->object();
        const double aspect = static_cast<double>(width) / static_cast<double>(height);
        Camera::Framing framed{};
        const bool isFramed = cam->framedAt(aspect, framed);
        Vec3 camPos = co.position();
        Quat camRot = co.rotation();
        if (isFramed) {
            const Object* parent = co.parent();
            camPos = parent ? Vec3(parent->localToWorld() * glm::dvec4(framed.localPosition, 1.0)) : framed.localPosition;
            camRot = (parent ? parent->rotation() : Quat(1.0, 0.0, 0.0, 0.0)) * quatFromEuler(Vec3(framed.pitch, 0.0, 0.0));
        }
        camPos += cam->drawShift;
        const glm::vec3 right(camRot * kRight), up(camRot * kUp), fwd(camRot * kForward);
        glm::mat4 view(1.0f);
        for (int i = 0; i < 3; ++i) {
            view[i][0] = right[i];
            view[i][1] = up[i];
            view[i][2] = -fwd[i];
        }
        const double nearClip = std::max(0.01, cam->nearClip);
        const double farClip = std::max(nearClip + 1.0, cam->farClip);
        const float fovy = static_cast<float>((isFramed ? framed.fieldOfView : cam->verticalFieldOfView(aspect)) * kDegToRad);
        const glm::mat4 proj = glm::perspective(fovy, static_cast<float>(width) / static_cast<float>(height),
                                                static_cast<float>(nearClip), static_cast<float>(farClip));
        const glm::mat4 viewProj = proj * view;
        lastCamPos = camPos;
        lastViewProj = viewProj;
        lastWidth = width;
        lastHeight = height;
        haveLast = true;

        Frustum fr;
        {
            const glm::dmat4 m(viewProj);
            const glm::dvec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
            const glm::dvec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
            const glm::dvec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
            const glm::dvec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
            const glm::dvec4 ps[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
            for (int i = 0; i < 6; ++i) {
                const double len = glm::length(glm::dvec3(ps[i]));
                fr.planes[static_cast<std::size_t>(i)] = {glm::dvec3(ps[i]) / len, ps[i].w / len};
            }
        }
        // Beyond the end of the fog everything is fog colour: not drawn.
        fr.reach = std::min(farClip, env.fogEnd);

        const LightSet ls = pickLights(camPos, fr.reach);
        stats.lights = ls.count;

        gather(camPos, fr, farClip, 0.5 * height / std::tan(0.5 * fovy), ls);

        const float fogStart = static_cast<float>(env.fogStart);
        const float fogEnd = static_cast<float>(std::max(env.fogStart + 1.0, env.fogEnd));
        const glm::vec3 normalFog(fogStart, fogEnd, 1.0f);

        // What the scenery's solids hide, for the sky, the pieces of the
        // scenery and the ground to be left out.
        buildOcclusion(viewProj, camPos, width, height);

        // 1. The sky dome, first: everything drawn lies well inside it (the
        // fog ends far short of it), so whatever is drawn later covers it,
        // and it needs no depth test. Drawn first and handed over at once,
        // its many pixels keep software GL's rasterisers busy while this
        // thread sets up the meshes' triangles, rather than at the end of
        // the frame, when this thread has nothing left to do but wait.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        world::buildSkyDome(env, 0.92 * farClip, skyVerts);
        dropHiddenQuads(skyVerts, fr);
        useMeshProgram(opaque.plain, viewProj, glm::vec3(0.0f, 1.0f, 0.0f));
        Material sky;
        sky.shading = shading::kUnlit;
        setMaterial(opaque.plain, sky);
        drawWorld(skyVerts);
        handOver();

        // 2. Opaque meshes, near batches first so that what they cover
        // later ones skip.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        beginMeshPass(opaque, viewProj, ls, normalFog);
        for (std::size_t i : batchOrder) {
            const Batch& b = batches[i];
            glFrontFace(b.key.mirrored ? GL_CCW : GL_CW);
            setMaterial(useLamps(b.key.lamps), *b.key.material);
            drawMeshes(*b.key.mesh, b.offset, b.instances.size());
        }
        for (const SingleItem& c : chunked) {
            glFrontFace(c.slot->mirrored ? GL_CCW : GL_CW);
            drawChunks(*c.mesh, *c.slot, c.offset, camPos, fr, ls);
        }

        // 3. Far scenery around the camera, fogged by its own amount.
        if (GpuMesh* h = env.horizon ? gpuMesh(env.horizon) : nullptr) {
            useMeshProgram(opaque.plain, viewProj, glm::vec3(-2.0f, -1.0f, static_cast<float>(env.horizonFog)));
            glFrontFace(GL_CW);
            setMaterial(opaque.plain, Material{});
            drawMeshes(*h, horizonOffset, 1);
        }

        // 4. The endless ground and road, where nothing covers them.
        glDisable(GL_CULL_FACE);
        const double reach = 0.85 * farClip;
        world::buildGround(env, camPos, reach, fr.reach + 20.0, ls.count > 0, groundVerts, markingVerts);
        dropHiddenQuads(groundVerts, fr);
        dropHiddenQuads(markingVerts, fr);
        beginMeshPass(opaque, viewProj, ls, normalFog);
        setMaterial(useLamps(ls.all()), Material{});
        drawWorld(groundVerts);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -2.0f);
        drawWorld(markingVerts);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDepthMask(GL_FALSE);

        // 5. Contact shadows, multiplied into the ground.
        glEnable(GL_BLEND);
        glBlendFunc(GL_DST_COLOR, GL_ZERO);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -4.0f);
        drawShadows(viewProj, normalFog);

        // 6. Trails.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        drawTrails(viewProj, camPos, normalFog);
        glDisable(GL_POLYGON_OFFSET_FILL);

        // 7. See-through meshes, far to near; each first lays down its depth
        // so that only its front-most surface blends (a ghost car shows the
        // road through it, not its own insides).
        glEnable(GL_CULL_FACE);
        beginMeshPass(seeThrough, viewProj, ls, normalFog);
        for (const SingleItem& t : transparent) {
            glFrontFace(t.slot->mirrored ? GL_CCW : GL_CW);
            setMaterial(useLamps(t.lamps), *t.slot->owner->material);
            glDepthMask(GL_TRUE);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDepthFunc(GL_LESS);
            drawMeshes(*t.mesh, t.offset, 1);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glDepthMask(GL_FALSE);
            glDepthFunc(GL_LEQUAL);
            drawMeshes(*t.mesh, t.offset, 1);
        }
        // A see-through body glows at its outline: its larger copy's back
        // faces, added where the body itself does not cover them.
        if (!transparent.empty()) {
            glBlendFunc(GL_ONE, GL_ONE);
            glCullFace(GL_FRONT);
            Material glowLook;
            glowLook.color = Color{0.0f, 0.0f, 0.0f, 1.0f};
            glowLook.emission = Color{0.16f, 0.42f, 0.55f, 1.0f};
            glowLook.shading = shading::kUnlit;
            setMaterial(useLamps(0), glowLook);
            for (std::size_t i = 0; i < transparent.size(); ++i) {
                glFrontFace(transparent[i].slot->mirrored ? GL_CCW : GL_CW);
                drawMeshes(*transparent[i].mesh, glowOffset + i, 1);
            }
            glCullFace(GL_BACK);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        stats.transparent = static_cast<int>(transparent.size());
        glDepthFunc(GL_LESS);
        glDisable(GL_CULL_FACE);

        // 8. Particles, lamp glows, the sun and the stars.
        glDepthMask(GL_FALSE);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        drawSprites(viewProj, camPos, right, up, fwd, normalFog, 0.92 * farClip, reach, fovy / static_cast<float>(height), fr);

        evictMeshes();
        finishState(width, height);
    }

    void useMeshProgram(Program& p, const glm::mat4& viewProj, glm::vec3 fog) {
        glUseProgram(p.id);
        glUniformMatrix4fv(p.u.viewProj, 1, GL_FALSE, &viewProj[0][0]);
        setLightingUniforms(p, fog);
        passLights = nullptr;
        passProgram = &p;
    }

    LightSet pickLights(const Vec3& camPos, double reach) {
        std::vector<LightPick>& picks = lightPicks;
        picks.clear();
        for (const Light* l : lights) {
            if (!l->isActiveAndEnabled() || l->intensity <= 0.0) continue;
            const bool dir = l->type == Light::Type::Directional;
            const double d = dir ? 0.0 : glm::length(drawnAt(l->object()) - camPos);
            if (!dir && d - l->range > reach) continue;
            picks.push_back({l, d});
        }
        std::sort(picks.begin(), picks.end(), [](const LightPick& a, const LightPick& b) { return a.distance < b.distance; });
        LightSet ls;
        ls.count = static_cast<int>(std::min<std::size_t>(picks.size(), kMaxLights));
        for (int i = 0; i < ls.count; ++i) {
            const Light& l = *picks[static_cast<std::size_t>(i)].light;
            const Vec3 rel = drawnAt(l.object()) - camPos;
            const glm::vec3 dir = glm::normalize(glm::vec3(l.object().forward()));
            const float k = static_cast<float>(l.intensity);
            const auto idx = static_cast<std::size_t>(i);
            ls.color[idx] = glm::vec4(l.color.r * k, l.color.g * k, l.color.b * k, 0.0f);
            lamps::Lamp& lamp = ls.lamp[idx];
            if (l.type == Light::Type::Directional) {
                lamp.pos = glm::vec4(0.0f, 0.0f, 0.0f, -1.0f);
                lamp.dir = glm::vec4(dir, -2.0f);
            } else {
                lamp.pos = glm::vec4(glm::vec3(rel), static_cast<float>(std::max(0.01, l.range)));
                const float cosHalf = static_cast<float>(std::cos(std::clamp(l.spotAngle, 1.0, 179.0) * 0.5 * kDegToRad));
                lamp.dir = glm::vec4(dir, l.type == Light::Type::Spot ? cosHalf : -2.0f);
            }
        }
        return ls;
    }

    std::size_t horizonOffset = 0;
    std::size_t glowOffset = 0;
    std::vector<MeshInstance> glowInstances;

    // Where the camera stood for the last frame gathered. When the camera
    // itself jumps (a new run back at the start line), or the world drawn is
    // another map's, the picture is a cut: it shows what is there at once, as
    // the very first frame does, instead of taking every object for one
    // placed anew.
    Vec3 gatheredFrom{0.0};
    bool gatheredBefore = false;
    bool worldChanged = false;

    // Sorts what is to be drawn into batches, single items and shadows, and
    // uploads the frame's instances.
    // pixelsPerRadian: how many pixels a unit of size at distance 1 covers.
    void gather(const Vec3& camPos, const Frustum& fr, double farClip, double pixelsPerRadian, const LightSet& ls) {
        const double now = scene.services().time.time();
        const bool cut = worldChanged || (gatheredBefore && glm::length(camPos - gatheredFrom) > kPlacedJump);
        worldChanged = false;
        gatheredFrom = camPos;
        gatheredBefore = true;
        for (auto& b : batches) b.instances.clear();
        batchIndex.clear();
        std::size_t used = 0;
        transparent.clear();
        chunked.clear();
        shadows.clear();
        for (auto& sp : slots) {
            Slot& s = *sp;
            if (s.free || !s.owner) continue;
            MeshRenderer& mr = *s.owner;
            if (!mr.isActiveAndEnabled() || !mr.mesh || !mr.material) continue;
            GpuMesh* g = gpuMesh(mr.mesh);
            if (!g) continue;
            refresh(s, *g);
            // An object put somewhere new in the picture (a pooled one placed
            // ahead again, a ground tile leapfrogging) fades in through the
            // fog rather than appearing from nothing; bodies that move by
            // themselves do not, nor does a world moved with its camera.
            const Vec3 relNow = s.centre - camPos;
            if (cut)
                s.placedAt = -1e9;
            else if (s.seen && !s.body && glm::length(relNow - s.lastRel) > kPlacedJump)
                s.placedAt = now;
            s.lastRel = relNow;
            s.seen = true;
            const DrawnMotion* dm = s.body ? &motionOf(s.body) : nullptr;
            const bool moving = dm && dm->moving;
            const Vec3 rel = (moving ? dm->apply(s.centre) : s.centre) - camPos;
            if (!fr.visible(rel, s.radius)) continue;
            MeshInstance inst = moving ? instanceOf(dm->matrix() * s.world, glm::mat3(glm::mat3_cast(dm->turn)) * s.normal, camPos)
                                       : instanceOf(s.world, s.normal, camPos);
            const double age = now - s.placedAt;
            if (age < kFadeSeconds) {
                const double t = std::clamp(age / kFadeSeconds, 0.0, 1.0);
                inst.fog = static_cast<float>(1.0 - t * t * (3.0 - 2.0 * t));
            }
            const std::string& shade = mr.material->shading;
            const std::uint32_t lamps = shade == shading::kUnlit ? 0u : ls.reaching(rel, s.radius);
            if (shade == shading::kTransparent) {
                transparent.push_back({&s, g, glm::length(rel), inst, lamps});
            } else if (!g->chunks.empty()) {
                chunked.push_back({&s, g, glm::length(rel), inst, lamps});
            } else {
                const double px = s.radius * pixelsPerRadian / std::max(glm::length(rel), 1e-3);
                if (g->tiny && px < kTinyPixels)
                    g = g->tiny.get();
                else if (g->coarse && px < kCoarsePixels)
                    g = g->coarse.get();
                else if (g->distant && px < g->distantPixels)
                    g = g->distant.get();
                const BatchKey key{g, mr.material.get(), s.mirrored, lamps};
                auto [it, isNew] = batchIndex.try_emplace(key, used);
                if (isNew) {
                    if (used == batches.size()) batches.emplace_back();
                    batches[used].key = key;
                    batches[used].nearest = 1e300;
                    ++used;
                }
                Batch& b = batches[it->second];
                b.instances.push_back(inst);
                b.nearest = std::min(b.nearest, glm::length(rel) - s.radius);
            }
            addShadow(s, rel, camPos.y, shade);
        }
        batchOrder.resize(used);
        for (std::size_t i = 0; i < used; ++i) batchOrder[i] = i;
        std::sort(batchOrder.begin(), batchOrder.end(),
                  [&](std::size_t a, std::size_t b) { return batches[a].nearest < batches[b].nearest; });
        std::sort(transparent.begin(), transparent.end(),
                  [](const SingleItem& a, const SingleItem& b) { return a.distance > b.distance; });

        frameInstances.clear();
        for (std::size_t i : batchOrder) {
            batches[i].offset = frameInstances.size();
            frameInstances.insert(frameInstances.end(), batches[i].instances.begin(), batches[i].instances.end());
        }
        for (auto* list : {&chunked, &transparent})
            for (auto& t : *list) {
                t.offset = frameInstances.size();
                frameInstances.push_back(t.instance);
            }
        // Each see-through mesh again, a little larger about its centre: its
        // glowing outline.
        for (auto& t : transparent) {
            MeshInstance g = t.instance;
            const glm::vec3 c(t.slot->centre - camPos);
            constexpr float k = 1.03f;
            for (int r = 0; r < 3; ++r) {
                for (int col = 0; col < 3; ++col) g.row[r][col] *= k;
                g.row[r][3] = c[r] + (g.row[r][3] - c[r]) * k;
            }
            glowInstances.push_back(g);
        }
        glowOffset = frameInstances.size();
        frameInstances.insert(frameInstances.end(), glowInstances.begin(), glowInstances.end());
        glowInstances.clear();
        // The horizon sits around the camera on the ground.
        horizonOffset = frameInstances.size();
        const double k = 0.8 * farClip / std::max(1.0, env.horizonRadius);
        MeshInstance h = identityInstance();
        for (int r = 0; r < 3; ++r) h.row[r][r] = static_cast<float>(k);
        h.row[1][3] = static_cast<float>(-camPos.y);
        frameInstances.push_back(h);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frameInstances.size() * sizeof(MeshInstance)),
                     frameInstances.data(), GL_STREAM_DRAW);
    }

    bool softwareRasteriser = false;
    std::size_t sinceHandOver = 0;  // triangles drawn since the last hand-over

    void submitted(std::size_t triangles) {
        stats.triangles += triangles;
        sinceHandOver += triangles;
        if (sinceHandOver >= kHandOverTriangles) handOver();
    }

    void handOver() {
        sinceHandOver = 0;
        if (!softwareRasteriser) return;
        glFlush();
        ++stats.handOvers;
    }

    void drawMeshes(const GpuMesh& g, std::size_t offset, std::size_t count) {
        if (count == 0) return;
        glBindVertexArray(g.vao);
        bindInstance(instanceVbo, offset);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
        ++stats.drawCalls;
        stats.instances += static_cast<int>(count);
        submitted(static_cast<std::size_t>(g.indexCount / 3) * count);
    }

    static glm::mat4 toCamera(const Slot& s, const Vec3& camPos) {
        return glm::mat4(glm::translate(glm::dmat4(1.0), -camPos) * s.world);
    }

    // One cell for about 24 pixels each way: fine enough to find the
    // gaps between buildings, coarse enough to cost the frame little. The
    // solids go in nearest first, so that the map skips most of those behind.
    struct SolidRef {
        float distance;
        const SingleItem* item;
        const std::pair<glm::vec3, glm::vec3>* box;
    };
    std::vector<SolidRef> frameSolids;
    void buildOcclusion(const glm::mat4& viewProj, const Vec3& camPos, int width, int height) {
        occlusion.reset(viewProj, std::clamp(width / 24, 8, 120), std::clamp(height / 24, 8, 120));
        frameSolids.clear();
        for (const SingleItem& c : chunked)
            for (const auto& box : c.mesh->keep->solids) {
                const Vec3 centre = Vec3(c.slot->world * glm::dvec4(glm::dvec3((box.first + box.second) * 0.5f), 1.0)) - camPos;
                frameSolids.push_back({static_cast<float>(glm::length(centre)), &c, &box});
            }
        std::sort(frameSolids.begin(), frameSolids.end(), [](const SolidRef& a, const SolidRef& b) { return a.distance < b.distance; });
        const SingleItem* last = nullptr;
        glm::mat4 m(1.0f);
        for (const SolidRef& r : frameSolids) {
            if (r.item != last) m = toCamera(*r.item->slot, camPos);
            last = r.item;
            occlusion.addBox(m, r.box->first, r.box->second);
        }
    }

    // Leaves out the quads (four corners each) that are out of view, wholly
    // beyond one side of it, or that the frame's solids hide: a software GL
    // shades and clips every corner it is given, and in a city street most
    // of the sky dome and of the ground beyond the road are behind the
    // buildings.
    void dropHiddenQuads(std::vector<world::Vertex>& quads, const Frustum& fr) {
        std::size_t kept = 0;
        for (std::size_t q = 0; q + 3 < quads.size(); q += 4) {
            glm::vec3 corners[4];
            for (std::size_t k = 0; k < 4; ++k) corners[k] = glm::vec3(quads[q + k].pos[0], quads[q + k].pos[1], quads[q + k].pos[2]);
            if (fr.excludes(corners, 4)) continue;
            glm::vec3 lo = corners[0], hi = corners[0];
            for (const glm::vec3& p : corners) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            if (occlusion.hides(glm::mat4(1.0f), lo, hi)) continue;
            if (kept != q) std::copy(quads.begin() + static_cast<std::ptrdiff_t>(q), quads.begin() + static_cast<std::ptrdiff_t>(q + 4),
                                     quads.begin() + static_cast<std::ptrdiff_t>(kept));
            kept += 4;
        }
        stats.hiddenQuads += (quads.size() - kept) / 4;
        quads.resize(kept);
    }

    // The pieces of a chunked mesh that are in view, as runs of the index buffer.
    void drawChunks(const GpuMesh& g, const Slot& s, std::size_t offset, const Vec3& camPos, const Frustum& fr,
                    const LightSet& ls) {
        glBindVertexArray(g.vao);
        bindInstance(instanceVbo, offset);
        ++stats.instances;
        const Material& material = *s.owner->material;
        const bool lit = material.shading != shading::kUnlit;
        GLsizei runFirst = 0, runCount = 0;
        std::uint32_t runLamps = 0;
        auto flush = [&] {
            if (runCount == 0) return;
            setMaterial(useLamps(runLamps), material);
            glDrawElementsInstanced(GL_TRIANGLES, runCount, GL_UNSIGNED_INT,
                                    reinterpret_cast<const void*>(static_cast<std::uintptr_t>(runFirst) * sizeof(std::uint32_t)), 1);
            ++stats.drawCalls;
            submitted(static_cast<std::size_t>(runCount / 3));
            runCount = 0;
        };
        const auto& solids = g.keep->solids;
        const glm::vec3 eye = solids.empty() ? glm::vec3(0.0f) : glm::vec3(glm::inverse(s.world) * glm::dvec4(camPos, 1.0));
        const glm::mat4 meshToCamera = toCamera(s, camPos);
        // A piece's box wholly beyond one side of the view: tighter than its
        // sphere for the long, flat pieces beside the camera.
        auto outOfView = [&](const Chunk& c) {
            glm::vec3 corners[8];
            for (int k = 0; k < 8; ++k)
                corners[k] = glm::vec3(meshToCamera * glm::vec4((k & 1) ? c.hi.x : c.lo.x, (k & 2) ? c.hi.y : c.lo.y,
                                                                (k & 4) ? c.hi.z : c.lo.z, 1.0f));
            return fr.excludes(corners, 8);
        };
        auto hidden = [&](const Chunk& c) {
            auto hides = [&](int k) { return solidHides(solids[static_cast<std::size_t>(c.solids[static_cast<std::size_t>(k)])], c, eye); };
            if (c.hider >= 0 && hides(c.hider)) return true;
            for (int k = 0; k < c.solidCount; ++k)
                if (k != c.hider && hides(k)) {
                    c.hider = k;
                    return true;
                }
            return occlusion.hides(meshToCamera, c.lo, c.hi);
        };
        for (const Chunk& c : g.chunks) {
            const Vec3 centre = Vec3(s.world * glm::dvec4(glm::dvec3(c.centre), 1.0)) - camPos;
            if (!fr.visible(centre, c.radius * s.maxScale) || outOfView(c) || hidden(c)) {
                flush();
                continue;
            }
            const std::uint32_t lamps = lit ? ls.reaching(centre, c.radius * s.maxScale) : 0u;
            if (runCount > 0 && lamps != runLamps) flush();
            runLamps = lamps;
            if (runCount == 0) runFirst = c.first;
            runCount += c.count;
        }
        flush();
    }

    // The ground, its markings and the sky: quads of four corners (see
    // RenderWorld.h), drawn through one index buffer that grows as needed.
    std::size_t worldIndexQuads = 0;  // quads the index buffer holds

    void drawWorld(const std::vector<world::Vertex>& quads) {
        const std::size_t n = quads.size() / 4;
        if (n == 0) return;
        glBindVertexArray(worldVao);
        glBindBuffer(GL_ARRAY_BUFFER, worldVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * 4 * sizeof(world::Vertex)), quads.data(), GL_STREAM_DRAW);
        if (n > worldIndexQuads) {
            std::vector<std::uint32_t> indices;
            indices.reserve(n * 6);
            for (std::uint32_t q = 0; q < n; ++q) indices.insert(indices.end(), {4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3});
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                         GL_STATIC_DRAW);
            worldIndexQuads = n;
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        submitted(n * 2);
    }

    void addShadow(const Slot& s, const Vec3& rel, double camY, const std::string& shade) {
        // Things that stand on or float a little above the ground: cars,
        // pickups, coins. Not the ground itself, not what lies flat on it,
        // not lamps and effects.
        if (shade == shading::kUnlit || s.height < 0.25) return;
        // Footprint holds half sizes, hence the 4: 0.3 by 0.3 gives 0.36 and passes the limit
        // below, 0.25 by 0.25 gives 0.25 and does not.
        const double area = s.footprint.x * s.footprint.y * 4.0;
        if (area < 0.35 || s.footprint.x > 8.0 || s.footprint.y > 14.0) return;
        // Heights are measured from world y = 0, where buildGround puts the ground.
        if (s.bottom > 3.0 || s.bottom < -0.5) return;
        // Fades as the object rises: 0.55 on the ground, 0.275 at a height of 1.5, nothing at 3.
        const double strength = 0.55 * (1.0 - std::clamp(s.bottom / 3.0, 0.0, 1.0));
        const Vec3 f = s.owner->object().forward();
        // Zero when facing +z. The shader turns the quad so that its z side follows (sin, cos) of
        // this angle, which is the forward direction.
        const double yaw = std::atan2(f.x, f.z);
        ShadowInstance si{};
        si.centre[0] = static_cast<float>(rel.x);
        // Fixed to the ground, not to the object: 15 mm above it, over the markings at 4 mm.
        si.centre[1] = static_cast<float>(0.015 - camY);
        si.centre[2] = static_cast<float>(rel.z);
        si.centre[3] = static_cast<float>(strength);
        si.shape[0] = static_cast<float>(s.footprint.x);
        si.shape[1] = static_cast<float>(s.footprint.y);
        si.shape[2] = static_cast<float>(std::sin(yaw));
        si.shape[3] = static_cast<float>(std::cos(yaw));
        shadows.push_back(si);
    }

    void drawShadows(const glm::mat4& viewProj, glm::vec3 fog) {
        if (shadows.empty()) return;
        glUseProgram(shadow.id);
        glUniformMatrix4fv(shadow.u.viewProj, 1, GL_FALSE, &viewProj[0][0]);
        setLightingUniforms(shadow, fog);
        glBindVertexArray(shadowVao);
        glBindBuffer(GL_ARRAY_BUFFER, shadowVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadows.size() * sizeof(ShadowInstance)), shadows.data(),
                     GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(shadows.size()));
        ++stats.drawCalls;
    }

    void drawTrails(const glm::mat4& viewProj, const Vec3& camPos, glm::vec3 fog) {
        trailVerts.clear();
        const double now = scene.services().time.time();
        std::vector<std::pair<Vec3, double>>& line = trailLine;
        for (const TrailRenderer* t : trails) {
            if (!t->isActiveAndEnabled()) continue;
            const auto& pts = t->points();
            if (pts.empty()) continue;
            // The points, then where the object is now, so the ribbon reaches it.
            line.clear();
            for (const auto& p : pts) line.emplace_back(p.position, p.born);
            if (t->emitting) line.emplace_back(drawnAt(t->object()), now);
            if (line.size() < 2) continue;
            const double life = std::max(1e-3, t->time);
            const float halfW = static_cast<float>(t->width * 0.5);
            auto sideAt = [&](std::size_t i) {
                const Vec3 a = line[i == 0 ? 0 : i - 1].first;
                const Vec3 b = line[std::min(line.size() - 1, i + 1)].first;
                const glm::vec3 tangent(b - a);
                const glm::vec3 toCam(camPos - line[i].first);
                const glm::vec3 side = glm::cross(tangent, toCam);
                const float len = glm::length(side);
                return len > 1e-6f ? side / len * halfW : glm::vec3(halfW, 0.0f, 0.0f);
            };
            for (std::size_t i = 0; i + 1 < line.size(); ++i) {
                const Vec3& p0 = line[i].first;
                const Vec3& p1 = line[i + 1].first;
                // A jump (the object was put somewhere else) is not a trail.
                if (glm::length(p1 - p0) > 30.0) continue;
                const float a0 = t->color.a * static_cast<float>(std::clamp(1.0 - (now - line[i].second) / life, 0.0, 1.0));
                const float a1 = t->color.a * static_cast<float>(std::clamp(1.0 - (now - line[i + 1].second) / life, 0.0, 1.0));
                const glm::vec3 r0(p0 - camPos), r1(p1 - camPos);
                const glm::vec3 s0 = sideAt(i), s1 = sideAt(i + 1);
                const Color& c = t->color;
                const TrailVertex v[4] = {
                    {{r0.x - s0.x, r0.y - s0.y, r0.z - s0.z}, {c.r, c.g, c.b, a0}},
                    {{r0.x + s0.x, r0.y + s0.y, r0.z + s0.z}, {c.r, c.g, c.b, a0}},
                    {{r1.x - s1.x, r1.y - s1.y, r1.z - s1.z}, {c.r, c.g, c.b, a1}},
                    {{r1.x + s1.x, r1.y + s1.y, r1.z + s1.z}, {c.r, c.g, c.b, a1}},
                };
                for (int k : {0, 1, 2, 2, 1, 3}) trailVerts.push_back(v[k]);
                ++stats.trailSegments;
            }
        }
        if (trailVerts.empty()) return;
        glUseProgram(trail.id);
        glUniformMatrix4fv(trail.u.viewProj, 1, GL_FALSE, &viewProj[0][0]);
        setLightingUniforms(trail, fog);
        glBindVertexArray(trailVao);
        glBindBuffer(GL_ARRAY_BUFFER, trailVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(trailVerts.size() * sizeof(TrailVertex)), trailVerts.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(trailVerts.size()));
        ++stats.drawCalls;
    }

    void drawSprites(const glm::mat4& viewProj, const Vec3& camPos, glm::vec3 right, glm::vec3 up, glm::vec3 fwd,
                     glm::vec3 fog, double skyRadius, double groundReach, float radiansPerPixel, const Frustum& fr) {
        sprites.clear();
        // The sky's own lights first: they are farthest.
        const float sr = static_cast<float>(skyRadius * 0.97);
        const Vec3 discDir = glm::length(env.sunDiscDirection) > 1e-9 ? env.sunDiscDirection : env.sunDirection;
        const glm::vec3 sd = glm::normalize(glm::vec3(discDir));
        const bool sunInView = glm::dot(sd, fwd) > -0.2f;
        auto skySprite = [&](glm::vec3 dir, float diameter, Color c, bool hard) {
            const glm::vec3 p = dir * sr;
            sprites.push_back({{p.x, p.y, p.z, hard ? -diameter : diameter}, {c.r, c.g, c.b, 0.0f}});
        };
        if (env.stars > 0.0) {
            // Only the stars in view and not behind the buildings: each is two
            // triangles that llvmpipe would shade and clip.
            const float size = sr * radiansPerPixel * 2.2f;
            const float k = static_cast<float>(env.stars);
            int i = 0;
            for (const glm::vec3& d : world::starDirections()) {
                const float b = k * (0.45f + 0.55f * static_cast<float>((i++ * 37) % 11) / 10.0f);
                const glm::vec3 p = d * sr;
                if (!fr.withinPlanes(Vec3(p), size) || occlusion.hides(glm::mat4(1.0f), p - glm::vec3(size), p + glm::vec3(size))) continue;
                skySprite(d, size, Color{b, b, b * 1.05f, 1.0f}, false);
            }
        }
        if (env.sunDiscSize > 0.0 && sunInView) {
            const float d = 2.0f * sr * static_cast<float>(std::tan(env.sunDiscSize * kDegToRad));
            const Color& c = env.sunDisc;
            skySprite(sd, d * 4.0f, Color{c.r * 0.22f, c.g * 0.22f, c.b * 0.22f, 1.0f}, false);
            skySprite(sd, d, c, true);
        }

        // The sky lies beyond the fog; what is in it is not fogged.
        const std::size_t skyCount = sprites.size();

        std::vector<std::pair<float, SpriteInstance>>& sorted = sortedParticles;
        sorted.clear();
        particles.forEachParticle([&](const Particle& p) {
            const glm::vec3 rel(p.position - camPos);
            const Color c = p.color();
            const float cover = c.a * (1.0f - p.additive);
            SpriteInstance s{{rel.x, rel.y, rel.z, p.size()}, {c.r * c.a, c.g * c.a, c.b * c.a, cover}};
            sorted.emplace_back(glm::dot(rel, rel), s);
        });
        stats.particles = sorted.size();
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (auto& s : sorted) sprites.push_back(s.second);

        for (const Light* l : lights) {
            if (!l->isActiveAndEnabled() || l->intensity <= 0.0 || l->type == Light::Type::Directional) continue;
            const glm::vec3 rel(drawnAt(l->object()) - camPos);
            const float dist = glm::length(rel);
            if (dist > env.fogEnd) continue;
            // A beam seen from behind shows less of its lamp.
            float facing = 1.0f;
            if (l->type == Light::Type::Spot) {
                const glm::vec3 dir = glm::normalize(glm::vec3(l->object().forward()));
                const float d = dist > 1e-3f ? glm::dot(dir, -rel / dist) : 1.0f;
                facing = 0.3f + 0.7f * std::clamp((d + 0.2f) / 1.2f, 0.0f, 1.0f);
            }
            const float k = std::clamp(static_cast<float>(l->intensity), 0.2f, 3.0f);
            const float size = (0.5f + 0.5f * k) * (0.6f + 0.4f * facing) * 1.2f;
            const float glow = 0.8f * facing;
            sprites.push_back({{rel.x, rel.y, rel.z, size}, {l->color.r * glow, l->color.g * glow, l->color.b * glow, 0.0f}});
        }
        if (sprites.empty()) return;
        glUseProgram(sprite.id);
        glUniformMatrix4fv(sprite.u.viewProj, 1, GL_FALSE, &viewProj[0][0]);
        glUniform3fv(sprite.u.camRight, 1, &right.x);
        glUniform3fv(sprite.u.camUp, 1, &up.x);
        glBindVertexArray(spriteVao);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sprites.size() * sizeof(SpriteInstance)), sprites.data(),
                     GL_STREAM_DRAW);
        auto draw = [&](std::size_t first, std::size_t count, glm::vec3 f, float groundSlope) {
            if (count == 0) return;
            setLightingUniforms(sprite, f);
            glUniform1f(sprite.u.groundSlope, groundSlope);
            for (GLuint i = 0; i < 2; ++i)
                glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteInstance),
                                      reinterpret_cast<const void*>(first * sizeof(SpriteInstance) + i * 16));
            glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
            ++stats.drawCalls;
        };
        // The ground reaches `groundReach` all round and is nearer than the
        // sky: below that edge the sky's sprites cannot show.
        const float slope = camPos.y > 0.0 ? static_cast<float>(0.98 * camPos.y / groundReach) : -1.0f;
        draw(0, skyCount, glm::vec3(0.0f, 1.0f, 0.0f), slope);
        draw(skyCount, sprites.size() - skyCount, fog, -1.0f);
    }

    // Leaves a plain 2D state behind: no depth test or culling, straight-alpha blending, GL's
    // usual winding. The frame without a camera passes through here too. The target framebuffer
    // stays bound.
    void finishState(int width, int height) {
        glBindVertexArray(0);
        glUseProgram(0);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glFrontFace(GL_CCW);
        glViewport(0, 0, width, height);
    }
};

// ----- Renderer -----

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here, where Impl is a complete type; unique_ptr needs that to delete it.
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::create(Scene& scene, std::string& error) {
    // A GL context with its functions loaded must be current. If a shader fails to build, the
    // caller gets null and the reason in `error`.
    auto impl = std::make_unique<Impl>(scene);
    if (!impl->init(error)) return nullptr;
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

void Renderer::setEnvironment(const RenderEnvironment& env) {
    if (!sameWorld(env, impl_->env)) impl_->worldChanged = true;
    impl_->env = env;
}
const RenderEnvironment& Renderer::environment() const { return impl_->env; }

void Renderer::update() {
    const Time& t = impl_->scene.services().time;
    impl_->particles.update(impl_->systems, t.frameDeltaTime(), drawLag(t));
}

void Renderer::render(int width, int height, unsigned framebuffer) { impl_->render(width, height, framebuffer); }

Camera* Renderer::activeCamera() const { return impl_->activeCamera(); }

bool Renderer::worldToPixel(const Vec3& world, Vec2& pixel) const {
    if (!impl_->haveLast) return false;
    // Uses the camera of the last drawn frame and the same camera-relative step, so the answer
    // fits the picture on screen rather than a camera that has moved since.
    const glm::vec4 clip = impl_->lastViewProj * glm::vec4(glm::vec3(world - impl_->lastCamPos), 1.0f);
    // At or behind the camera's plane the division would fail or mirror the point.
    if (clip.w <= 1e-6f) return false;
    const double nx = clip.x / clip.w, ny = clip.y / clip.w;
    // From -1..1 to pixels with y counted from the top: the centre of a 1920 by 1080 view gives
    // 960, 540. Points beside the screen also return true, with pixels outside its bounds.
    pixel = {(nx * 0.5 + 0.5) * impl_->lastWidth, (1.0 - (ny * 0.5 + 0.5)) * impl_->lastHeight};
    return true;
}

const RenderStats& Renderer::stats() const { return impl_->stats; }

// ----- OffscreenTarget -----

std::unique_ptr<OffscreenTarget> OffscreenTarget::create(int width, int height, int samples, std::string& error) {
    // Owned from the start, so an early return below deletes through the destructor what has been
    // made so far.
    std::unique_ptr<OffscreenTarget> t(new OffscreenTarget());
    t->width_ = width;
    t->height_ = height;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // 1 or less means no multisampling; asking for 8 where the driver allows 4 gives 4.
    t->samples_ = samples > 1 ? std::min(samples, static_cast<int>(maxSamples)) : 0;

    glGenFramebuffers(1, &t->drawFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, t->drawFbo_);
    glGenRenderbuffers(1, &t->colorRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, t->colorRb_);
    // With 0 samples this call makes an ordinary single-sampled buffer, so one path serves both
    // cases.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, t->samples_, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t->colorRb_);
    glGenRenderbuffers(1, &t->depthRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, t->depthRb_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, t->samples_, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->depthRb_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the offscreen framebuffer is incomplete";
        return nullptr;
    }
    // glReadPixels cannot read a multisampled framebuffer, so a second one with plain colour
    // storage takes the averaged image. It needs no depth.
    if (t->samples_ > 0) {
        glGenFramebuffers(1, &t->resolveFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, t->resolveFbo_);
        glGenRenderbuffers(1, &t->resolveRb_);
        glBindRenderbuffer(GL_RENDERBUFFER, t->resolveRb_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t->resolveRb_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            error = "the offscreen resolve framebuffer is incomplete";
            return nullptr;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return t;
}

OffscreenTarget::~OffscreenTarget() {
    // GL ignores zero names in these calls.
    GLuint fbos[] = {drawFbo_, resolveFbo_};
    glDeleteFramebuffers(2, fbos);
    GLuint rbs[] = {colorRb_, depthRb_, resolveRb_};
    glDeleteRenderbuffers(3, rbs);
}

std::vector<std::uint8_t> OffscreenTarget::readPixels() {
    GLuint from = drawFbo_;
    if (samples_ > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        // Blitting averages the samples into one per pixel. Source and destination must be the
        // same size for that.
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        from = resolveFbo_;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, from);
    // Rows follow each other without padding, as the size of px assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width_) * height_ * 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // Leaves the default framebuffer bound; a caller that goes on drawing here has to bind this
    // target again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL's rows start at the bottom; images start at the top.
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Swaps rows from both ends towards the middle. With 5 rows, 0 goes with 4 and 1 with 3, and
    // row 2 stays where it is.
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = px.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = px.data() + static_cast<std::size_t>(height_ - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return px;
}

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba, std::string& error) {
    // The cast comes first so that the product is worked out in size_t and a large image does not
    // overflow an int.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        error = "no pixels to write";
        return false;
    }
    // Alpha is dropped, because blending changes it as well: a trail at alpha 0.5 leaves 0.5 * 0.5
    // + 0.5 = 0.75 in an opaque frame, which a viewer would show as see-through.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];
    // The last argument is the length of a row in bytes. Rows are taken from the top down, the
    // order readPixels returns.
    if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) {
        error = "could not write " + path;
        return false;
    }
    return true;
}

}  // namespace eng
