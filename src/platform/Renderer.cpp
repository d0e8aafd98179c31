/*
 * Draws a scene's meshes, road, sky, trails, particles and lamp glows with OpenGL, and reads
 * finished frames back for PNG files. Impl observes the scene, so its component lists follow what
 * is added and removed and a frame needs no search. render() gathers the visible meshes into
 * batches, uploads all their instances at once and runs eight passes whose order the depth and
 * blend states depend on. World positions stay double until the camera's position is subtracted.
 * The GL context must be current from creation to destruction.
 */
#include "platform/Renderer.h"

#include "platform/Object.h"
#include "platform/Particles.h"
#include "platform/RenderShaders.h"
#include "platform/Services.h"

#include <glad/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace eng {

namespace {

// GLSL wants the version before everything else, and the sources are joined from parts, so build()
// adds it at the very front.
constexpr const char* kVersionLine = "#version 330 core\n";
// Has to equal the length of the uLight arrays in kLighting.
constexpr int kMaxLights = 8;

// Returns 0 on failure with the driver's log in error. The shader object is deleted by then, so
// the caller has nothing to free.
GLuint compile(GLenum type, const std::string& src, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// A linked program with a cache of its uniform locations. There is no destructor: the owner calls
// release() while the GL context still exists.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;

    bool build(const std::string& vs, const std::string& fs, std::string& error) {
        GLuint v = compile(GL_VERTEX_SHADER, kVersionLine + vs, error);
        if (!v) return false;
        GLuint f = compile(GL_FRAGMENT_SHADER, kVersionLine + fs, error);
        if (!f) {
            glDeleteShader(v);
            return false;
        }
        id = glCreateProgram();
        glAttachShader(id, v);
        glAttachShader(id, f);
        glLinkProgram(id);
        // GL keeps an attached shader until its program is deleted, so the stages can be let go
        // here whether or not the link worked.
        glDeleteShader(v);
        glDeleteShader(f);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {0};
            glGetProgramInfoLog(id, sizeof log, nullptr, log);
            error = std::string("link: ") + log;
            // id stays set after a failed link; release() deletes the program.
            return false;
        }
        return true;
    }
    // A location of -1, for a name the linker dropped or never saw, is cached like any other. GL
    // ignores writes to -1, which lets setLightingUniforms() serve programs that use only the fog.
    GLint u(const char* name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        const GLint l = glGetUniformLocation(id, name);
        locations.emplace(name, l);
        return l;
    }
    void release() {
        if (id) glDeleteProgram(id);
        id = 0;
    }
};

glm::vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

// GL names and local bounds of one uploaded mesh. Copies would share the same names, so
// releaseMesh() has to run once per mesh, before its map entry goes.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    MeshPtr keep;  // holds the mesh alive while its address is our key
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
    // The frameNo of the latest gpuMesh() call for it; evictMeshes() measures idleness from this.
    std::uint64_t lastUsed = 0;
};

// Instance layout for meshes: a 3x4 affine matrix (camera-relative) and the
// 3x3 matrix for normals, 21 floats.
struct MeshInstance {
    // Stored by rows, unlike glm's columns: row[r][3] is the translation along axis r.
    float row[3][4];
    float nrm[3][3];
};
// drawMeshes() gives GL byte offsets into this struct, so padding would shift the attributes: 3 *
// 4 + 3 * 3 = 21.
static_assert(sizeof(MeshInstance) == 21 * sizeof(float));

// Camera-relative centre with the strength in the fourth float, then half sizes x and z and the
// sine and cosine of the yaw. Both halves have to stay four floats, as init() sets them up as two
// vec4.
struct ShadowInstance {
    float centre[4];
    float shape[4];
};

// Same two-vec4 layout as ShadowInstance: the diameter follows the position, the coverage follows
// the premultiplied colour.
struct SpriteInstance {
    float pos[4];
    float color[4];
};

// The colour is straight alpha, not premultiplied, to suit the blend function of the trail pass.
struct TrailVertex {
    float pos[3];
    float color[4];
};

// What the renderer keeps per MeshRenderer (through its backendData).
struct Slot {
    MeshRenderer* owner = nullptr;
    std::uint64_t version = ~0ull;
    // Together with version this tells whether the cached values below still hold. It starts null,
    // which forces the first refresh().
    const Mesh* boundsOf = nullptr;
    Mat4 world{1.0};
    glm::mat3 normal{1.0f};
    // The world matrix flips handedness, so the winding on screen turns round and glFrontFace has
    // to follow.
    bool mirrored = false;
    Vec3 centre{0.0};
    double radius = 0.0;
    glm::dvec2 footprint{0.0};  // half sizes in x and z, for the contact shadow
    double bottom = 0.0;        // world y of the lowest point
    // Set while the slot waits in freeSlots; the frame loop skips it.
    bool free = false;
};

// What one instanced draw call can share: the mesh fixes the buffers, the material the uniforms,
// mirrored the front face. Comparison is by address, so two equal materials held separately make
// two batches.
struct BatchKey {
    const GpuMesh* mesh;
    const Material* material;
    bool mirrored;
    bool operator==(const BatchKey& o) const {
        return mesh == o.mesh && material == o.material && mirrored == o.mirrored;
    }
};
struct BatchKeyHash {
    std::size_t operator()(const BatchKey& k) const {
        return std::hash<const void*>()(k.mesh) ^ (std::hash<const void*>()(k.material) * 31u) ^ (k.mirrored ? 0x9e37u : 0u);
    }
};

struct Batch {
    BatchKey key{};
    std::vector<MeshInstance> instances;
    // Distance to the near side of the closest bounding sphere; negative when the camera is inside
    // it.
    double nearest = 0.0;
    std::size_t offset = 0;  // in the frame's instance buffer
};

// See-through meshes are not batched, since each must be drawn in its place by distance. slot and
// mesh point into Impl's own storage and are good for the current frame.
struct TransparentItem {
    Slot* slot;
    const GpuMesh* mesh;
    double distance;
    MeshInstance instance;
};

// A point p is on the inner side when dot(n, p) + d is at least 0. n has unit length, so the sum
// is a distance that can be compared with a radius.
struct Plane {
    glm::dvec3 n;
    double d;
};

}  // namespace

// Holds references and raw pointers into the scene, so the scene has to outlive it.
struct Renderer::Impl : SceneObserver {
    Scene& scene;
    RenderEnvironment env;
    RenderStats stats;
    ParticleSim particles;

    Program mesh, ground, sky, shadow, sprite, trail;
    // The core profile will not draw without a vertex array bound; the ground and sky passes have
    // no attributes and bind this one.
    GLuint emptyVao = 0;
    GLuint instanceVbo = 0, shadowVbo = 0, spriteVbo = 0, trailVbo = 0;
    GLuint shadowVao = 0, spriteVao = 0, trailVao = 0;

    // Keyed by address, which stays unique because each entry keeps its mesh alive. Pointers to
    // entries survive the insertion of others, and batches rely on that during a frame.
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    // Each slot is allocated by itself so that its address stays put while the vector grows;
    // backendData and freeSlots point at it.
    std::vector<std::unique_ptr<Slot>> slots;
    std::vector<Slot*> freeSlots;
    std::vector<Light*> lights;
    std::vector<Camera*> cameras;
    std::vector<TrailRenderer*> trails;
    std::vector<ParticleSystem*> systems;

    // Per-frame scratch, kept to reuse its memory.
    std::vector<Batch> batches;
    // Where each key seen in this frame sits in batches.
    std::unordered_map<BatchKey, std::size_t, BatchKeyHash> batchIndex;
    std::vector<std::size_t> batchOrder;
    std::vector<MeshInstance> frameInstances;
    std::vector<TransparentItem> transparent;
    std::vector<ShadowInstance> shadows;
    std::vector<SpriteInstance> sprites;
    std::vector<TrailVertex> trailVerts;
    std::uint64_t frameNo = 0;

    // The last frame's camera, for worldToPixel.
    Vec3 lastCamPos{0.0};
    // Rotation and projection without the camera's position, so lastCamPos has to be subtracted
    // from a point first.
    glm::mat4 lastViewProj{1.0f};
    int lastWidth = 0, lastHeight = 0;
    bool haveLast = false;

    explicit Impl(Scene& s) : scene(s) {}

    // Builds the programs and buffers, then takes in the scene. It returns at the first shader
    // that fails, with the reason in error.
    bool init(std::string& error) {
        const std::string lit = shaders::kLighting;
        if (!mesh.build(shaders::kMeshVertex, lit + shaders::kMeshFragment, error)) return false;
        if (!ground.build(shaders::kGroundVertex, lit + shaders::kGroundFragment, error)) return false;
        if (!sky.build(shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
        if (!shadow.build(shaders::kShadowVertex, lit + shaders::kShadowFragment, error)) return false;
        // Here the lighting text goes to the vertex stage, because a sprite is fogged once as a
        // whole.
        if (!sprite.build(lit + shaders::kSpriteVertex, shaders::kSpriteFragment, error)) return false;
        if (!trail.build(shaders::kTrailVertex, lit + shaders::kTrailFragment, error)) return false;

        glGenVertexArrays(1, &emptyVao);
        glGenBuffers(1, &instanceVbo);

        // Sets up two vec4 attributes at bytes 0 and 16 that step once per instance. The vertex
        // array remembers the buffer they read from, so later uploads into the same vbo need no
        // new setup.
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
        glBindVertexArray(0);

        // Components that already exist are entered by hand, since the observer is registered only
        // afterwards and hears of later ones.
        for (Component* c : scene.allComponents())
            if (c) componentAdded(*c);
        scene.addObserver(this);
        return true;
    }

    // Leaves the scene first, then clears backendData, so that renderers which live on hold no
    // pointer to a slot about to be freed. The GL objects go last.
    ~Impl() override {
        scene.removeObserver(this);
        for (auto& s : slots)
            if (!s->free && s->owner) s->owner->backendData = nullptr;
        for (auto& [k, m] : meshes) releaseMesh(m);
        for (Program* p : {&mesh, &ground, &sky, &shadow, &sprite, &trail}) p->release();
        GLuint vaos[] = {emptyVao, shadowVao, spriteVao, trailVao};
        glDeleteVertexArrays(4, vaos);
        GLuint vbos[] = {instanceVbo, shadowVbo, spriteVbo, trailVbo};
        glDeleteBuffers(4, vbos);
    }

    // Frees the GL side only and leaves the names as they were; the caller has to drop the entry
    // as well.
    static void releaseMesh(GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }

    template <class T>
    static void eraseFrom(std::vector<T*>& v, T* p) {
        // Keeps the order of the others, and a pointer that is not in the list changes nothing.
        v.erase(std::remove(v.begin(), v.end(), p), v.end());
    }

    // ----- the scene's comings and goings -----

    void componentAdded(Component& c) override {
        // The kinds that are drawn or that steer drawing go into their own lists; other components
        // are ignored.
        if (auto* mr = dynamic_cast<MeshRenderer*>(&c)) {
            Slot* s = nullptr;
            // Freed slots are used first. The reset wipes the old owner's version and bounds, so
            // the next refresh() computes everything anew.
            if (!freeSlots.empty()) {
                s = freeSlots.back();
                freeSlots.pop_back();
                *s = Slot{};
            } else {
                slots.push_back(std::make_unique<Slot>());
                s = slots.back().get();
            }
            s->owner = mr;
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
            // The slot stays in slots and is only marked free, so the addresses of the others do
            // not move.
            if (Slot* s = slotOf(*mr)) {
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
            // The simulation is told too, because update() hands it these same raw pointers.
            particles.forget(p);
        }
    }

    // Accepts backendData only when the slot points back at this very renderer, so a pointer
    // copied from another component yields null.
    static Slot* slotOf(MeshRenderer& mr) {
        auto* s = static_cast<Slot*>(mr.backendData);
        return (s && s->owner == &mr && !s->free) ? s : nullptr;
    }

    // ----- meshes -----

    GpuMesh* gpuMesh(const MeshPtr& m) {
        // The address is the whole key, so a mesh counts as fixed once uploaded: later edits to
        // its arrays do not reach the GPU copy.
        auto it = meshes.find(m.get());
        if (it != meshes.end()) {
            it->second.lastUsed = frameNo;
            return &it->second;
        }
        // Null tells the caller to skip it. Nothing is stored, so a mesh that is filled later is
        // uploaded then.
        if (m->positions.empty() || m->indices.empty()) return nullptr;
        GpuMesh g;
        g.keep = m;
        g.lastUsed = frameNo;
        const std::size_t n = m->positions.size();
        std::vector<float> data;
        data.reserve(n * 10);
        glm::vec3 lo = m->positions[0], hi = m->positions[0];
        for (std::size_t i = 0; i < n; ++i) {
            const glm::vec3& p = m->positions[i];
            // Normals and colours may be shorter than the positions: a missing normal points up, a
            // missing colour is the default Color.
            const glm::vec3 nn = i < m->normals.size() ? m->normals[i] : glm::vec3(0, 1, 0);
            const Color c = i < m->colors.size() ? m->colors[i] : Color{};
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
            data.insert(data.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, c.r, c.g, c.b, c.a});
        }
        g.boundsMin = lo;
        g.boundsMax = hi;
        g.centre = (lo + hi) * 0.5f;
        // Half the box's diagonal gives a sphere around the centre that holds every vertex. A 4 x
        // 2 x 4 box has a diagonal of 6 and a radius of 3.
        g.radius = glm::length(hi - lo) * 0.5f;
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
        // Ten floats a vertex, 40 bytes: position at 0, normal at 12, colour at 24.
        const GLsizei stride = 10 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
        // The index buffer's binding belongs to the vertex array, so it must happen while g.vao is
        // bound, and the array is unbound before anything else can replace it.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->indices.size() * sizeof(std::uint32_t)),
                     m->indices.data(), GL_STATIC_DRAW);
        g.indexCount = static_cast<GLsizei>(m->indices.size());
        // The six instance attributes are only switched on here. drawMeshes() sets their pointers,
        // because each batch starts at another place in the buffer.
        for (GLuint a = 3; a <= 8; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glBindVertexArray(0);
        // The moved copy takes over the GL names; the pointer stays good until evictMeshes()
        // removes the entry.
        return &meshes.emplace(m.get(), std::move(g)).first->second;
    }

    // Meshes nobody else holds any more and that went unused for a while.
    void evictMeshes() {
        // Looks once in 600 frames. At frame 1200 a mesh last used at 500 has been idle for 700
        // and goes; one last used at 600 has been idle for exactly 600 and waits for the next
        // look.
        if (frameNo % 600 != 0) return;
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.keep.use_count() == 1 && frameNo - it->second.lastUsed > 600) {
                // The GL names are in the entry, so they are freed before it is erased. Erasing
                // also drops the last reference to the mesh.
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
        // With the same world version and the same mesh, the matrix inverse and the corner loop
        // below are skipped.
        if (v == s.version && s.boundsOf == g.keep.get()) return;
        s.version = v;
        s.boundsOf = g.keep.get();
        s.world = o.localToWorld();
        const glm::dmat3 m3(s.world);
        // An odd number of flipped axes makes the determinant negative: scale (-1, 1, 1) gives -1,
        // while (-1, 1, -1) gives 1 and is just a turn.
        s.mirrored = glm::determinant(m3) < 0.0;
        // The inverse transpose keeps normals at right angles to their surface under uneven scale,
        // where the plain matrix would tilt them.
        s.normal = glm::mat3(glm::transpose(glm::inverse(m3)));
        s.centre = Vec3(s.world * glm::dvec4(glm::dvec3(g.centre), 1.0));
        // A sphere has one radius, so the largest axis scale counts: radius 2 under scale (1, 3,
        // 1) becomes 6.
        const double maxScale = std::max({glm::length(m3[0]), glm::length(m3[1]), glm::length(m3[2])});
        s.radius = g.radius * maxScale;
        // World box of the mesh bounds, for the contact shadow.
        glm::dvec3 lo(1e300), hi(-1e300);
        // The bits of i choose the high or low end per axis; i = 5 is high x, low y, high z. All
        // eight are needed because after a turn a different corner may be the lowest.
        for (int i = 0; i < 8; ++i) {
            const glm::dvec3 corner((i & 1) ? g.boundsMax.x : g.boundsMin.x, (i & 2) ? g.boundsMax.y : g.boundsMin.y,
                                    (i & 4) ? g.boundsMax.z : g.boundsMin.z);
            const glm::dvec3 w = glm::dvec3(s.world * glm::dvec4(corner, 1.0));
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
        s.bottom = lo.y;
        // Half sizes along the object's own x and z (the shadow turns with it).
        const glm::dvec3 ext = glm::dvec3(g.boundsMax - g.boundsMin) * 0.5;
        // Taken from the local box and not from the world one, because addShadow() passes the yaw
        // separately. The world box of a car at 45 degrees would already be too wide before being
        // turned again.
        s.footprint = {ext.x * glm::length(m3[0]), ext.z * glm::length(m3[2])};
    }

    // glm indexes by column first, so r and c swap places on the way into the row layout the
    // shader reads.
    static MeshInstance instanceOf(const Slot& s, const Vec3& cam) {
        MeshInstance in{};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) in.row[r][c] = static_cast<float>(s.world[c][r]);
            // Subtracted in double and only then narrowed. Near 100000 a float moves in steps of
            // about 0.008, which would make distant parts of the road tremble.
            in.row[r][3] = static_cast<float>(s.world[3][r] - cam[r]);
            for (int c = 0; c < 3; ++c) in.nrm[r][c] = s.normal[c][r];
        }
        return in;
    }

    // ----- the frame -----

    Camera* activeCamera() const {
        // The highest depth wins. On a tie the camera added first stays, since the comparison is
        // strict.
        Camera* best = nullptr;
        for (Camera* c : cameras)
            if (c->isActiveAndEnabled() && (!best || c->depth > best->depth)) best = c;
        return best;
    }

    // p has to be the program in use, because glUniform writes to the current one. With a count of
    // 0 the light arrays may be null, as in the passes that need only the fog.
    void setLightingUniforms(Program& p, const glm::vec4* lp, const glm::vec4* lc, const glm::vec4* ld, int count,
                             glm::vec3 fog) {
        // Any length will do except zero, which cannot be normalised.
        const glm::vec3 sun = glm::normalize(glm::vec3(env.sunDirection));
        glUniform3fv(p.u("uSunDir"), 1, &sun.x);
        const glm::vec3 sc = rgb(env.sunColor), as = rgb(env.ambientSky), ag = rgb(env.ambientGround);
        glUniform3fv(p.u("uSunColor"), 1, &sc.x);
        glUniform3fv(p.u("uAmbSky"), 1, &as.x);
        glUniform3fv(p.u("uAmbGround"), 1, &ag.x);
        glUniform1i(p.u("uLightCount"), count);
        if (count > 0) {
            glUniform4fv(p.u("uLightPos"), count, &lp[0].x);
            glUniform4fv(p.u("uLightColor"), count, &lc[0].x);
            glUniform4fv(p.u("uLightDir"), count, &ld[0].x);
        }
        // Fog takes the horizon's colour, so distant things melt into the sky with no visible
        // edge.
        const glm::vec3 fc = rgb(env.skyHorizon);
        glUniform3fv(p.u("uFogColor"), 1, &fc.x);
        glUniform3fv(p.u("uFog"), 1, &fog.x);
    }

    void render(int width, int height, unsigned framebuffer) {
        ++frameNo;
        stats = RenderStats{};
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        // glClear obeys the colour and depth masks and the scissor, so all are opened first,
        // whatever was drawn before this frame.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glClearColor(env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        Camera* cam = activeCamera();
        // The frame is then just the clear colour, and worldToPixel() returns false until a frame
        // is drawn with a camera. Leaving here also keeps a zero height out of the aspect ratio.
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
        const Object& co = cam->object();
        const Vec3 camPos = co.position();
        const Quat camRot = co.rotation();
        const glm::vec3 right(camRot * kRight), up(camRot * kUp), fwd(camRot * kForward);
        // Rotation only. Vertices are already relative to the camera, so no translation belongs
        // here.
        glm::mat4 view(1.0f);
        for (int i = 0; i < 3; ++i) {
            view[i][0] = right[i];
            view[i][1] = up[i];
            view[i][2] = -fwd[i];
        }
        // The perspective needs a near plane above 0 and a far plane beyond it, so both are kept
        // in range whatever the camera holds.
        const double nearClip = std::max(0.01, cam->nearClip);
        const double farClip = std::max(nearClip + 1.0, cam->farClip);
        const glm::mat4 proj = glm::perspective(static_cast<float>(cam->fieldOfView * kDegToRad),
                                                static_cast<float>(width) / static_cast<float>(height),
                                                static_cast<float>(nearClip), static_cast<float>(farClip));
        const glm::mat4 viewProj = proj * view;
        lastCamPos = camPos;
        lastViewProj = viewProj;
        lastWidth = width;
        lastHeight = height;
        haveLast = true;

        // Frustum planes (camera-relative) from the combined matrix.
        std::array<Plane, 6> planes;
        {
            // A point is in view when -w <= x <= w and the same for y and z, which makes the
            // planes r3 + r0 and r3 - r0 and so on. glm stores columns, so the rows are picked out
            // by hand. Dividing by the normal's length turns each plane's result into a true
            // distance.
            const glm::dmat4 m(viewProj);
            const glm::dvec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
            const glm::dvec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
            const glm::dvec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
            const glm::dvec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
            const glm::dvec4 ps[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
            for (int i = 0; i < 6; ++i) {
                const double len = glm::length(glm::dvec3(ps[i]));
                planes[i] = {glm::dvec3(ps[i]) / len, ps[i].w / len};
            }
        }
        // From fogEnd on everything has the fog's colour, so nothing is lost by leaving it out.
        const double drawDistance = std::min(farClip, env.fogEnd);
        // Tests a bounding sphere given relative to the camera. A sphere outside near a corner of
        // the view can still pass, which costs a draw but shows nothing wrong.
        auto visible = [&](const Vec3& centreRel, double radius) {
            if (glm::length(centreRel) - radius > drawDistance) return false;
            for (const Plane& p : planes)
                if (glm::dot(p.n, centreRel) + p.d < -radius) return false;
            return true;
        };

        // Lights: the nearest eight of those that can reach what is drawn.
        struct LightPick {
            const Light* light;
            double distance;
        };
        std::vector<LightPick> picks;
        for (const Light* l : lights) {
            if (!l->isActiveAndEnabled() || l->intensity <= 0.0) continue;
            // A distance of 0 sorts directional lights ahead of the lamps, so lamps cannot crowd
            // them out of the eight places.
            const double d = l->type == Light::Type::Directional ? 0.0 : glm::length(l->object().position() - camPos);
            // A lamp beyond the drawn distance counts while its range reaches back in: at 330 with
            // range 20 and a draw distance of 300, 310 is still too far.
            if (l->type != Light::Type::Directional && d - l->range > drawDistance) continue;
            picks.push_back({l, d});
        }
        std::sort(picks.begin(), picks.end(), [](const LightPick& a, const LightPick& b) { return a.distance < b.distance; });
        if (picks.size() > kMaxLights) picks.resize(kMaxLights);
        std::array<glm::vec4, kMaxLights> lpos{}, lcol{}, ldir{};
        const int lightCount = static_cast<int>(picks.size());
        for (int i = 0; i < lightCount; ++i) {
            const Light& l = *picks[static_cast<std::size_t>(i)].light;
            const Vec3 rel = l.object().position() - camPos;
            const glm::vec3 dir = glm::normalize(glm::vec3(l.object().forward()));
            const float k = static_cast<float>(l.intensity);
            lcol[i] = glm::vec4(l.color.r * k, l.color.g * k, l.color.b * k, 0.0f);
            if (l.type == Light::Type::Directional) {
                // The negative w tells the shader to use the direction instead of a position.
                lpos[i] = glm::vec4(0.0f, 0.0f, 0.0f, -1.0f);
                ldir[i] = glm::vec4(dir, -2.0f);
            } else {
                // The shader divides by the range, so it is kept above 0.
                lpos[i] = glm::vec4(glm::vec3(rel), static_cast<float>(std::max(0.01, l.range)));
                // spotAngle is the full cone: 60 degrees gives cos 30, about 0.866. Lights without
                // a cone get -2, which no cosine can be and which the shader takes as all round.
                const float cosHalf = static_cast<float>(std::cos(std::clamp(l.spotAngle, 1.0, 179.0) * 0.5 * kDegToRad));
                ldir[i] = glm::vec4(dir, l.type == Light::Type::Spot ? cosHalf : -2.0f);
            }
        }
        stats.lights = lightCount;

        // Gather the meshes to draw.
        for (auto& b : batches) b.instances.clear();
        batchIndex.clear();
        std::size_t usedBatches = 0;
        transparent.clear();
        shadows.clear();
        for (auto& sp : slots) {
            Slot& s = *sp;
            if (s.free || !s.owner) continue;
            MeshRenderer& mr = *s.owner;
            if (!mr.isActiveAndEnabled() || !mr.mesh || !mr.material) continue;
            GpuMesh* g = gpuMesh(mr.mesh);
            if (!g) continue;
            // Has to come before the visibility test, which uses the centre and radius set here.
            refresh(s, *g);
            const Vec3 rel = s.centre - camPos;
            if (!visible(rel, s.radius)) continue;
            const MeshInstance inst = instanceOf(s, camPos);
            const std::string& shade = mr.material->shading;
            if (shade == shading::kTransparent) {
                // The distance is to the sphere's centre, as it is used only to sort these items
                // among themselves.
                transparent.push_back({&s, g, glm::length(rel), inst});
            } else {
                const BatchKey key{g, mr.material.get(), s.mirrored};
                // One lookup does both jobs: a new key gets the next free index, a known one keeps
                // its own.
                auto [it, isNew] = batchIndex.try_emplace(key, usedBatches);
                if (isNew) {
                    if (usedBatches == batches.size()) batches.emplace_back();
                    batches[usedBatches].key = key;
                    batches[usedBatches].nearest = 1e300;
                    ++usedBatches;
                }
                Batch& b = batches[it->second];
                b.instances.push_back(inst);
                b.nearest = std::min(b.nearest, glm::length(rel) - s.radius);
            }
            // Reached only for meshes in view, so one outside the picture gives no shadow. It uses
            // lastCamPos, which was set for this frame above.
            addShadow(s, rel, shade);
        }

        // Near batches first: what they cover, later ones skip.
        batchOrder.resize(usedBatches);
        for (std::size_t i = 0; i < usedBatches; ++i) batchOrder[i] = i;
        std::sort(batchOrder.begin(), batchOrder.end(),
                  [&](std::size_t a, std::size_t b) { return batches[a].nearest < batches[b].nearest; });
        // Blending needs what lies behind to be in the picture already.
        std::sort(transparent.begin(), transparent.end(),
                  [](const TransparentItem& a, const TransparentItem& b) { return a.distance > b.distance; });

        frameInstances.clear();
        for (std::size_t i : batchOrder) {
            // Counted in instances, not bytes; drawMeshes() does the multiplying.
            batches[i].offset = frameInstances.size();
            frameInstances.insert(frameInstances.end(), batches[i].instances.begin(), batches[i].instances.end());
        }
        // The see-through instances follow in their sorted order, so item i is found at
        // transparentOffset + i.
        const std::size_t transparentOffset = frameInstances.size();
        for (auto& t : transparent) frameInstances.push_back(t.instance);
        // The horizon sits around the camera on the ground, scaled to the far clip.
        GpuMesh* horizonMesh = env.horizon ? gpuMesh(env.horizon) : nullptr;
        const std::size_t horizonOffset = frameInstances.size();
        if (horizonMesh) {
            // Scales the ring to 0.8 of the far clip so that it is not cut off: a radius of 1000
            // with a far clip of 2000 gives k = 1.6, so 1600.
            const double k = 0.8 * farClip / std::max(1.0, env.horizonRadius);
            MeshInstance in{};
            for (int r = 0; r < 3; ++r) {
                in.row[r][r] = static_cast<float>(k);
                in.nrm[r][r] = 1.0f;
            }
            // Only the height is corrected. With no shift in x and z the scenery travels with the
            // camera and never comes closer.
            in.row[1][3] = static_cast<float>(-camPos.y);
            frameInstances.push_back(in);
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        // Fresh storage each frame lets the driver go on reading the last frame's data without a
        // wait.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frameInstances.size() * sizeof(MeshInstance)),
                     frameInstances.empty() ? nullptr : frameInstances.data(), GL_STREAM_DRAW);

        const float fogStart = static_cast<float>(env.fogStart);
        // The shader divides by end minus start, so at least 1 is kept between them.
        const float fogEnd = static_cast<float>(std::max(env.fogStart + 1.0, env.fogEnd));
        const glm::vec3 normalFog(fogStart, fogEnd, 1.0f);

        // 1. Opaque meshes.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glUseProgram(mesh.id);
        glUniformMatrix4fv(mesh.u("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
        setLightingUniforms(mesh, lpos.data(), lcol.data(), ldir.data(), lightCount, normalFog);
        glUniform1i(mesh.u("uBlend"), 0);
        for (std::size_t i : batchOrder) {
            const Batch& b = batches[i];
            glFrontFace(b.key.mirrored ? GL_CCW : GL_CW);
            drawMeshes(*b.key.mesh, *b.key.material, b.offset, b.instances.size());
        }

        // 2. Far scenery around the camera, fogged by its own amount.
        if (horizonMesh) {
            // A start of -2 and an end of -1 make the distance term clamp to 1 everywhere, so
            // horizonFog alone sets the amount: 0.6 mixes in 60 percent fog colour at any
            // distance. Lamps are left out with a count of 0.
            setLightingUniforms(mesh, lpos.data(), lcol.data(), ldir.data(), 0,
                                glm::vec3(-2.0f, -1.0f, static_cast<float>(env.horizonFog)));
            glFrontFace(GL_CW);
            const Material plain;
            drawMeshes(*horizonMesh, plain, horizonOffset, 1);
        }

        // 3. The endless ground and road, where nothing covers them.
        glDisable(GL_CULL_FACE);
        // Culling is off from here to the see-through pass, so the winding of the flat quads and
        // ribbons does not matter.
        drawGround(viewProj, camPos, farClip, lpos.data(), lcol.data(), ldir.data(), lightCount, normalFog);

        // 4. The sky, behind everything.
        glDepthFunc(GL_LEQUAL);
        // The sky sits at depth 1, the cleared value, so it needs the less-or-equal test to show
        // where nothing was drawn. Depth writing then stays off for the shadows and trails, which
        // are tested against depth but hide nothing.
        glDepthMask(GL_FALSE);
        drawSky(proj, view);
        glDepthFunc(GL_LESS);

        // 5. Contact shadows, multiplied into the ground.
        glEnable(GL_BLEND);
        glBlendFunc(GL_DST_COLOR, GL_ZERO);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pulls the shadows a little towards the viewer in depth; they lie so close above the
        // ground that the two would flicker otherwise.
        glPolygonOffset(-1.0f, -2.0f);
        drawShadows(viewProj, normalFog);
        glDisable(GL_POLYGON_OFFSET_FILL);

        // 6. Trails.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        drawTrails(viewProj, camPos, normalFog);

        // 7. See-through meshes, far to near; each first lays down its depth
        // so that only its front-most surface blends (a ghost car shows the
        // road through it, not its own insides).
        glEnable(GL_CULL_FACE);
        // Other programs were in use since, and the horizon left its own fog and a light count of
        // 0 in this one, so the lighting is set again. uViewProj still holds from the first pass.
        glUseProgram(mesh.id);
        setLightingUniforms(mesh, lpos.data(), lcol.data(), ldir.data(), lightCount, normalFog);
        glUniform1i(mesh.u("uBlend"), 1);
        for (std::size_t i = 0; i < transparent.size(); ++i) {
            const TransparentItem& t = transparent[i];
            glFrontFace(t.slot->mirrored ? GL_CCW : GL_CW);
            // The first draw writes depth and no colour. The second writes colour and no depth,
            // and passes only where its depth is not behind the stored one, which leaves the front
            // surface. Nearer items come later and still pass over it.
            glDepthMask(GL_TRUE);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDepthFunc(GL_LESS);
            drawMeshes(*t.mesh, *t.slot->owner->material, transparentOffset + i, 1);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glDepthMask(GL_FALSE);
            glDepthFunc(GL_LEQUAL);
            drawMeshes(*t.mesh, *t.slot->owner->material, transparentOffset + i, 1);
        }
        stats.transparent = static_cast<int>(transparent.size());
        glDepthFunc(GL_LESS);
        glDisable(GL_CULL_FACE);

        // 8. Particles and lamp glows.
        glDepthMask(GL_FALSE);
        // Premultiplied blending lets one pass hold both kinds: coverage 0 only adds light,
        // coverage 1 hides what is behind.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        drawSprites(viewProj, camPos, glm::vec3(right), glm::vec3(up), normalFog);

        // Waits until the last draw, because batches and see-through items point into meshes
        // during the frame.
        evictMeshes();
        finishState(width, height);
    }

    // Draws count instances starting at offset in the shared buffer. The mesh program must be in
    // use, and front face, depth and blend state are the caller's.
    void drawMeshes(const GpuMesh& g, const Material& m, std::size_t offset, std::size_t count) {
        if (count == 0) return;
        const bool lit = m.shading != shading::kUnlit;
        glUniform4f(mesh.u("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
        glUniform3f(mesh.u("uEmission"), m.emission.r, m.emission.g, m.emission.b);
        glUniform1i(mesh.u("uLit"), lit ? 1 : 0);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        // The start is put into the attribute pointers, as OpenGL 3.3 has no draw call with a
        // first instance. With 84 bytes an instance, offset 10 starts at byte 840: its second row
        // is at 856 and its normal rows begin at 888.
        const std::uintptr_t base = offset * sizeof(MeshInstance);
        const GLsizei stride = sizeof(MeshInstance);
        for (GLuint r = 0; r < 3; ++r)
            glVertexAttribPointer(3 + r, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + offsetof(MeshInstance, row) + r * 4 * sizeof(float)));
        for (GLuint r = 0; r < 3; ++r)
            glVertexAttribPointer(6 + r, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + offsetof(MeshInstance, nrm) + r * 3 * sizeof(float)));
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
        ++stats.drawCalls;
        stats.instances += static_cast<int>(count);
        stats.triangles += static_cast<std::size_t>(g.indexCount / 3) * count;
    }

    void addShadow(const Slot& s, const Vec3& rel, const std::string& shade) {
        // Things that stand on or float a little above the ground: cars,
        // pickups, coins. Not the ground itself, not lamps and effects.
        if (shade == shading::kUnlit) return;
        // The footprint holds half sizes, hence the factor 4: half sizes of 1 and 2.25 make 9,
        // while 0.25 by 0.25 makes 0.25 and is too small. The upper limits keep large pieces from
        // darkening the road.
        const double area = s.footprint.x * s.footprint.y * 4.0;
        if (area < 0.35 || s.footprint.x > 8.0 || s.footprint.y > 14.0) return;
        if (s.bottom > 3.0 || s.bottom < -0.5) return;
        // Fades with height: full at the ground, 0.55 * 0.5 = 0.275 with the bottom at 1.5, none
        // at 3. A bottom slightly below 0 clamps to full strength.
        const double strength = 0.55 * (1.0 - std::clamp(s.bottom / 3.0, 0.0, 1.0));
        const Object& o = s.owner->object();
        const Vec3 f = o.forward();
        // The turn about the vertical axis, 0 when facing +z; any tilt of the object is left out
        // of the shadow.
        const double yaw = std::atan2(f.x, f.z);
        ShadowInstance si{};
        si.centre[0] = static_cast<float>(rel.x);
        // Lies at world height 0.015, just over the ground at 0, however high the object floats.
        si.centre[1] = static_cast<float>(0.015 - lastCamPos.y);
        si.centre[2] = static_cast<float>(rel.z);
        si.centre[3] = static_cast<float>(strength);
        si.shape[0] = static_cast<float>(s.footprint.x);
        si.shape[1] = static_cast<float>(s.footprint.y);
        si.shape[2] = static_cast<float>(std::sin(yaw));
        si.shape[3] = static_cast<float>(std::cos(yaw));
        shadows.push_back(si);
    }

    // Relies on the multiplying blend and the depth offset that render() has set.
    void drawShadows(const glm::mat4& viewProj, glm::vec3 fog) {
        if (shadows.empty()) return;
        glUseProgram(shadow.id);
        glUniformMatrix4fv(shadow.u("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
        // The shader reads only the fog from this, so no lights are passed.
        setLightingUniforms(shadow, nullptr, nullptr, nullptr, 0, fog);
        glBindVertexArray(shadowVao);
        glBindBuffer(GL_ARRAY_BUFFER, shadowVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadows.size() * sizeof(ShadowInstance)), shadows.data(),
                     GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(shadows.size()));
        ++stats.drawCalls;
    }

    void drawGround(const glm::mat4& viewProj, const Vec3& camPos, double farClip, const glm::vec4* lp,
                    const glm::vec4* lc, const glm::vec4* ld, int lightCount, glm::vec3 fog) {
        const RenderEnvironment::Road& road = env.road;
        // Pattern repeat: a whole number of dashes and grain cells, near 600 m,
        // so the wrapped camera z keeps every float small and the pattern whole.
        const double dash = road.dashPeriod > 0.1 ? road.dashPeriod : 10.0;
        // A period of 7 fits 600 about 85.7 times, so 86 dashes give a repeat of 602. When the
        // camera's z wraps there, the dashes fall on the same places as before.
        const double repeat = dash * std::max(1.0, std::round(600.0 / dash));
        const double groundCell = repeat / std::max(1.0, std::round(repeat / std::max(0.5, env.groundGrainSize)));
        const double roadCell = repeat / std::round(repeat / 1.5);
        double wrappedZ = std::fmod(camPos.z, repeat);
        // fmod keeps the sign of z: -50 with a repeat of 600 stays -50 and is moved up to 550, the
        // same place in the dash pattern.
        if (wrappedZ < 0.0) wrappedZ += repeat;

        glUseProgram(ground.id);
        glUniformMatrix4fv(ground.u("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
        setLightingUniforms(ground, lp, lc, ld, lightCount, fog);
        // The quad reaches this far from the camera on each side and moves with it, which is what
        // makes the ground endless.
        const float r = static_cast<float>(std::min(farClip, 4000.0));
        glUniform4f(ground.u("uRect"), -r, -r, r, r);
        glUniform1f(ground.u("uY"), static_cast<float>(-camPos.y));
        // x goes in as it is, because the road's edges, lines and bands are given as world x.
        glUniform2f(ground.u("uOrigin"), static_cast<float>(camPos.x), static_cast<float>(wrappedZ));
        glUniform3f(ground.u("uGround"), env.ground.r, env.ground.g, env.ground.b);
        glUniform2f(ground.u("uGroundGrain"), static_cast<float>(env.groundGrain), static_cast<float>(groundCell));
        glUniform1i(ground.u("uRoad"), road.enabled ? 1 : 0);
        glUniform4f(ground.u("uRoadSpan"), static_cast<float>(road.left), static_cast<float>(road.right),
                    static_cast<float>(road.shoulderWidth), static_cast<float>(road.grain));
        glUniform1f(ground.u("uRoadCell"), static_cast<float>(roadCell));
        glUniform3f(ground.u("uRoadColor"), road.surface.r, road.surface.g, road.surface.b);
        glUniform3f(ground.u("uShoulderColor"), road.shoulder.r, road.shoulder.g, road.shoulder.b);
        glUniform3f(ground.u("uLineColor"), road.line.r, road.line.g, road.line.b);
        glUniform3f(ground.u("uLineParams"), static_cast<float>(road.lineWidth), static_cast<float>(dash),
                    static_cast<float>(road.dashLength));
        std::array<float, 8> dashed{};
        std::array<float, 4> solid{};
        // The arrays in the shader have fixed lengths, so lines beyond eight dashed and four solid
        // are left out. The counts keep the shader off the unused zeros.
        const int nd = static_cast<int>(std::min<std::size_t>(8, road.dashedLines.size()));
        const int ns = static_cast<int>(std::min<std::size_t>(4, road.solidLines.size()));
        for (int i = 0; i < nd; ++i) dashed[i] = static_cast<float>(road.dashedLines[i]);
        for (int i = 0; i < ns; ++i) solid[i] = static_cast<float>(road.solidLines[i]);
        glUniform1fv(ground.u("uDashed"), 8, dashed.data());
        glUniform1i(ground.u("uDashedCount"), nd);
        glUniform1fv(ground.u("uSolid"), 4, solid.data());
        glUniform1i(ground.u("uSolidCount"), ns);
        std::array<glm::vec4, 4> bands{};
        std::array<glm::vec3, 4> bandColors{};
        const int nb = static_cast<int>(std::min<std::size_t>(4, env.bands.size()));
        for (int i = 0; i < nb; ++i) {
            const auto& b = env.bands[static_cast<std::size_t>(i)];
            bands[i] = glm::vec4(static_cast<float>(b.from), static_cast<float>(b.to), 0.0f, 0.0f);
            bandColors[i] = rgb(b.color);
        }
        glUniform4fv(ground.u("uBands"), 4, &bands[0].x);
        glUniform3fv(ground.u("uBandColor"), 4, &bandColors[0].x);
        glUniform1i(ground.u("uBandCount"), nb);
        // The spacing is adjusted so that a whole number of cells fits the repeat and the lines
        // stay put when z wraps: 7 in a repeat of 600 becomes 600 / 86, about 6.98. A result of 0
        // turns the grid off.
        const double grid = env.gridSpacing > 0.0 ? repeat / std::max(1.0, std::round(repeat / env.gridSpacing)) : 0.0;
        glUniform4f(ground.u("uGrid"), static_cast<float>(grid), env.gridColor.r, env.gridColor.g,
                    env.gridColor.b);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++stats.drawCalls;
    }

    void drawSky(const glm::mat4& proj, const glm::mat4& view) {
        glUseProgram(sky.id);
        // Both matrices lack the camera's position, so undoing them gives directions from the eye,
        // which is all the sky needs.
        const glm::mat4 inv = glm::inverse(proj * view);
        glUniformMatrix4fv(sky.u("uInvViewProj"), 1, GL_FALSE, &inv[0][0]);
        glUniform3f(sky.u("uTop"), env.skyTop.r, env.skyTop.g, env.skyTop.b);
        glUniform3f(sky.u("uHorizon"), env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b);
        // With no direction of its own the disc appears where the sunlight comes from.
        const Vec3 discDir = glm::length(env.sunDiscDirection) > 1e-9 ? env.sunDiscDirection : env.sunDirection;
        const glm::vec3 sun = glm::normalize(glm::vec3(discDir));
        glUniform3fv(sky.u("uSunDirSky"), 1, &sun.x);
        glUniform3f(sky.u("uSunDisc"), env.sunDisc.r, env.sunDisc.g, env.sunDisc.b);
        // sunDiscSize is an angle in degrees, measured from the disc's middle to its rim. 2 is
        // above any cosine, and the shader then draws no disc.
        glUniform1f(sky.u("uSunCos"),
                    env.sunDiscSize > 0.0 ? static_cast<float>(std::cos(env.sunDiscSize * kDegToRad)) : 2.0f);
        glUniform1f(sky.u("uStars"), static_cast<float>(env.stars));
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
    }

    void drawTrails(const glm::mat4& viewProj, const Vec3& camPos, glm::vec3 fog) {
        trailVerts.clear();
        const double now = scene.services().time.time();
        for (const TrailRenderer* t : trails) {
            if (!t->isActiveAndEnabled()) continue;
            const auto& pts = t->points();
            if (pts.empty()) continue;
            // The points, then where the object is now, so the ribbon reaches it.
            std::vector<std::pair<Vec3, double>> line;
            line.reserve(pts.size() + 1);
            for (const auto& p : pts) line.emplace_back(p.position, p.born);
            if (t->emitting) line.emplace_back(t->object().position(), now);
            if (line.size() < 2) continue;
            // Keeps the fade below from dividing by 0.
            const double life = std::max(1e-3, t->time);
            const float halfW = static_cast<float>(t->width * 0.5);
            auto sideAt = [&](std::size_t i) {
                // The direction at a point runs from its previous to its next neighbour, or from
                // the point itself at the ends. Segments that meet share this side vector, so the
                // ribbon has no cracks. Crossing it with the direction to the camera turns the
                // flat side towards the viewer; if the two are parallel or the points coincide,
                // the x axis stands in.
                const Vec3 a = line[i == 0 ? 0 : i - 1].first;
                const Vec3 b = line[std::min(line.size() - 1, i + 1)].first;
                glm::vec3 tangent(b - a);
                const glm::vec3 toCam(camPos - line[i].first);
                glm::vec3 side = glm::cross(tangent, toCam);
                const float len = glm::length(side);
                return len > 1e-6f ? side / len * halfW : glm::vec3(halfW, 0.0f, 0.0f);
            };
            for (std::size_t i = 0; i + 1 < line.size(); ++i) {
                const Vec3& p0 = line[i].first;
                const Vec3& p1 = line[i + 1].first;
                // A jump (the object was put somewhere else) is not a trail.
                if (glm::length(p1 - p0) > 30.0) continue;
                // Fades with age: a point 0.5 s old with a life of 2 s keeps 0.75 of the colour's
                // alpha. The clamp holds points at the end of their life at 0.
                const float a0 = t->color.a * static_cast<float>(std::clamp(1.0 - (now - line[i].second) / life, 0.0, 1.0));
                const float a1 = t->color.a * static_cast<float>(std::clamp(1.0 - (now - line[i + 1].second) / life, 0.0, 1.0));
                const glm::vec3 r0(p0 - camPos), r1(p1 - camPos);
                const glm::vec3 s0 = sideAt(i), s1 = sideAt(i + 1);
                const TrailVertex v[4] = {
                    {{r0.x - s0.x, r0.y - s0.y, r0.z - s0.z}, {t->color.r, t->color.g, t->color.b, a0}},
                    {{r0.x + s0.x, r0.y + s0.y, r0.z + s0.z}, {t->color.r, t->color.g, t->color.b, a0}},
                    {{r1.x - s1.x, r1.y - s1.y, r1.z - s1.z}, {t->color.r, t->color.g, t->color.b, a1}},
                    {{r1.x + s1.x, r1.y + s1.y, r1.z + s1.z}, {t->color.r, t->color.g, t->color.b, a1}},
                };
                // Separate triangles, not a strip: gaps from jumps and the ribbons of different
                // objects can then go out in a single draw.
                for (int k : {0, 1, 2, 2, 1, 3}) trailVerts.push_back(v[k]);
                ++stats.trailSegments;
            }
        }
        if (trailVerts.empty()) return;
        glUseProgram(trail.id);
        glUniformMatrix4fv(trail.u("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
        setLightingUniforms(trail, nullptr, nullptr, nullptr, 0, fog);
        glBindVertexArray(trailVao);
        glBindBuffer(GL_ARRAY_BUFFER, trailVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(trailVerts.size() * sizeof(TrailVertex)), trailVerts.data(),
                     GL_STREAM_DRAW);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Trails can lie right on the road, so they too are pulled forward in depth.
        glPolygonOffset(-1.0f, -4.0f);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(trailVerts.size()));
        glDisable(GL_POLYGON_OFFSET_FILL);
        ++stats.drawCalls;
    }

    void drawSprites(const glm::mat4& viewProj, const Vec3& camPos, glm::vec3 right, glm::vec3 up, glm::vec3 fog) {
        sprites.clear();
        std::vector<std::pair<float, SpriteInstance>> sorted;
        particles.forEachParticle([&](const Particle& p) {
            const glm::vec3 rel(p.position - camPos);
            const Color c = p.color();
            // An additive of 1 makes the coverage 0, so the particle only brightens; at 0 it
            // covers by its alpha. The colour below is multiplied by alpha in either case.
            const float cover = c.a * (1.0f - p.additive);
            SpriteInstance s{{rel.x, rel.y, rel.z, p.size()}, {c.r * c.a, c.g * c.a, c.b * c.a, cover}};
            // The squared distance sorts the same way and saves a root.
            sorted.emplace_back(glm::dot(rel, rel), s);
        });
        stats.particles = sorted.size();
        // Far to near, since particles with coverage hide what was drawn before them.
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (auto& s : sorted) sprites.push_back(s.second);
        {
            // Glows follow unsorted. Their coverage is 0, so they only add light, and the order
            // among them makes no difference.
            for (const Light* l : lights) {
                if (!l->isActiveAndEnabled() || l->intensity <= 0.0 || l->type == Light::Type::Directional) continue;
                const Vec3 wp = l->object().position();
                const glm::vec3 rel(wp - camPos);
                const float dist = glm::length(rel);
                // Past fogEnd the shader would scale the glow down to nothing.
                if (dist > env.fogEnd) continue;
                // A beam seen from behind shows less of its lamp.
                float facing = 1.0f;
                if (l->type == Light::Type::Spot) {
                    const glm::vec3 dir = glm::normalize(glm::vec3(l->object().forward()));
                    // 1 with the camera straight in the beam, -1 directly behind the lamp. It
                    // becomes a factor of 1.0 in front and drops to 0.3 at -0.2 and below. Very
                    // close up it is set to 1, which avoids dividing by a tiny distance.
                    const float d = dist > 1e-3f ? glm::dot(dir, -rel / dist) : 1.0f;
                    facing = 0.3f + 0.7f * std::clamp((d + 0.2f) / 1.2f, 0.0f, 1.0f);
                }
                const float k = std::clamp(static_cast<float>(l->intensity), 0.2f, 3.0f);
                // Grows with the clamped intensity: at 1 and seen from the front it is 1.0 * 1.0 *
                // 1.2 = 1.2 across, at the top value of 3 it is 2.4.
                const float size = (0.5f + 0.5f * k) * (0.6f + 0.4f * facing) * 1.2f;
                const float glow = 0.8f * facing;
                sprites.push_back({{rel.x, rel.y, rel.z, size}, {l->color.r * glow, l->color.g * glow, l->color.b * glow, 0.0f}});
            }
        }
        if (sprites.empty()) return;
        glUseProgram(sprite.id);
        glUniformMatrix4fv(sprite.u("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
        glUniform3fv(sprite.u("uCamRight"), 1, &right.x);
        glUniform3fv(sprite.u("uCamUp"), 1, &up.x);
        setLightingUniforms(sprite, nullptr, nullptr, nullptr, 0, fog);
        glBindVertexArray(spriteVao);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sprites.size() * sizeof(SpriteInstance)), sprites.data(),
                     GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(sprites.size()));
        ++stats.drawCalls;
    }

    // Leaves a known state for whatever draws on top: no depth test or culling, straight-alpha
    // blending and GL's usual front face. The early return of render() passes through here too.
    void finishState(int width, int height) {
        glBindVertexArray(0);
        glUseProgram(0);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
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
// Defined here because deleting the unique_ptr needs the whole of Impl.
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::create(Scene& scene, std::string& error) {
    // init() can fail where a constructor could not say so; the half-built Impl is then destroyed
    // and the caller gets null with the reason in error.
    auto impl = std::make_unique<Impl>(scene);
    if (!impl->init(error)) return nullptr;
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

// Keeps a copy, so later changes to the caller's object need another call.
void Renderer::setEnvironment(const RenderEnvironment& env) { impl_->env = env; }
const RenderEnvironment& Renderer::environment() const { return impl_->env; }

// Particles advance here and not in render(), so drawing twice in one frame does not speed them
// up.
void Renderer::update() {
    impl_->particles.update(impl_->systems, impl_->scene.services().time.frameDeltaTime());
}

void Renderer::render(int width, int height, unsigned framebuffer) { impl_->render(width, height, framebuffer); }

Camera* Renderer::activeCamera() const { return impl_->activeCamera(); }

// Answers for the camera and size of the last drawn frame, and returns false before there is one.
// Points beside the picture still return true, with pixels outside its bounds.
bool Renderer::worldToPixel(const Vec3& world, Vec2& pixel) const {
    if (!impl_->haveLast) return false;
    const glm::vec4 clip = impl_->lastViewProj * glm::vec4(glm::vec3(world - impl_->lastCamPos), 1.0f);
    // At or behind the eye, where dividing by w would give a mirrored or endless position.
    if (clip.w <= 1e-6f) return false;
    const double nx = clip.x / clip.w, ny = clip.y / clip.w;
    // GL's y points up while pixels count from the top: in an 800 x 600 picture nx = 0 and ny =
    // 0.5 give (400, 150).
    pixel = {(nx * 0.5 + 0.5) * impl_->lastWidth, (1.0 - (ny * 0.5 + 0.5)) * impl_->lastHeight};
    return true;
}

const RenderStats& Renderer::stats() const { return impl_->stats; }
std::size_t Renderer::particleCount() const { return impl_->particles.particleCount(); }

// ----- OffscreenTarget -----

std::unique_ptr<OffscreenTarget> OffscreenTarget::create(int width, int height, int samples, std::string& error) {
    std::unique_ptr<OffscreenTarget> t(new OffscreenTarget());
    t->width_ = width;
    t->height_ = height;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // One sample or fewer means no multisampling, stored as 0; larger requests are cut to what the
    // driver offers.
    t->samples_ = samples > 1 ? std::min(samples, static_cast<int>(maxSamples)) : 0;

    glGenFramebuffers(1, &t->drawFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, t->drawFbo_);
    glGenRenderbuffers(1, &t->colorRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, t->colorRb_);
    // With 0 samples this makes an ordinary buffer, so both cases share the call.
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
    // glReadPixels cannot read a multisampled buffer, so such a target gets a second, plain colour
    // buffer to resolve into. It needs no depth.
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
    // GL skips zeros in these lists; without multisampling create() makes no resolve objects.
    GLuint fbos[] = {drawFbo_, resolveFbo_};
    glDeleteFramebuffers(2, fbos);
    GLuint rbs[] = {colorRb_, depthRb_, resolveRb_};
    glDeleteRenderbuffers(3, rbs);
}

// Returns RGBA bytes with the top row first, and leaves framebuffer 0 bound.
std::vector<std::uint8_t> OffscreenTarget::readPixels() {
    GLuint from = drawFbo_;
    if (samples_ > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        // Merges the samples of each pixel into one. A multisampled source allows no scaling, so
        // both rectangles are the same size.
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        from = resolveFbo_;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, from);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width_) * height_ * 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL's rows start at the bottom; images start at the top.
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Swaps rows from the outside in: with a height of 5, rows 0 and 4, then 1 and 3. The middle
    // row of an odd height stays where it is.
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = px.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = px.data() + static_cast<std::size_t>(height_ - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return px;
}

// Expects the top row first, as readPixels() returns it. A buffer that is too short is refused,
// and a longer one has its rest ignored.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba, std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        error = "no pixels to write";
        return false;
    }
    // Alpha is dropped, since what blending left in it would make parts of the picture
    // see-through.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];
    // The last argument is the length of a row in bytes, with no padding. A result of 0 means the
    // file was not written.
    if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) {
        error = "could not write " + path;
        return false;
    }
    return true;
}

}  // namespace eng
