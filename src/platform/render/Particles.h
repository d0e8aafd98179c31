#pragma once
// The particles of ParticleSystem components, simulated for drawing only.
//
// The game sees a particle effect as state: its kind, its colour and rate,
// playing or not. What the particles do is the renderer's business, so they
// live here, with their own random source: drawing never draws numbers from
// the game's random source, and a run plays the same with or without a
// window.
//
// How a system emits:
// - while it plays and its object is shown; hiding the object clears its
//   particles, and showing it again replays a system that plays on awake
//   (the pick-up effects are shown and hidden again and again);
// - "burst": `rate` particles at once each time it starts playing (play(),
//   or shown again); with `loop` set, another burst every `lifetime` seconds;
// - every other kind: `rate` particles a second; a system without `loop`
//   emits for one second after each start.
// Kinds: "fire" (flames that rise and turn to smoke), "burst" (a ball of
// sparks), "portal" (a swirl that spirals into the object's centre, around
// its forward axis), "nitro" (a hot jet out of the object's back); any other
// kind behaves as "burst".

#include "platform/core/Math.h"
#include "platform/core/Ui.h"

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

namespace eng {

class ParticleSystem;
class Scene;

struct Particle {
    Vec3 position;            // world
    glm::vec3 velocity{0.0f};
    float age = 0.0f, life = 1.0f;
    float size0 = 0.3f, size1 = 0.3f;  // diameter at birth and at death
    Color color0, color1;              // straight alpha, at birth and at death
    float additive = 0.0f;             // 1: adds light (flames, sparks), 0: covers (smoke)
    float gravity = 0.0f;              // m/s² downwards
    float drag = 0.0f;                 // 1/s
    // Drawing values at the current age.
    float t() const { return life > 0.0f ? age / life : 1.0f; }
    float size() const { return size0 + (size1 - size0) * t(); }
    Color color() const;
};

class ParticleSim {
public:
    explicit ParticleSim(std::uint32_t seed = 0x5eed1234u) : rng_(seed) {}

    // Advances every live system by dt seconds of game time and emits.
    // Particles live in the time the frame is drawn at, `lag` seconds behind
    // the physics (see DrawnPose.h): an emitter on a moving body gives birth
    // where the body is drawn, so a trail leaves a moving car evenly instead
    // of in a clump every few frames.
    void update(const std::vector<ParticleSystem*>& systems, double dt, double lag = 0.0);
    void forget(const ParticleSystem* s) { fields_.erase(s); }
    void clear() { fields_.clear(); }

    template <class F>
    void forEachParticle(F&& f) const {
        for (const auto& kv : fields_)
            for (const auto& p : kv.second.particles) f(p);
    }
    std::size_t particleCount() const;
    std::size_t particleCount(const ParticleSystem* s) const;

    // A field holds at most this many particles, whatever its rate.
    static constexpr std::size_t kMaxPerSystem = 600;

private:
    struct Field {
        std::vector<Particle> particles;
        std::uint64_t generation = 0;  // playGeneration() last seen
        double emitCarry = 0.0;   // fractional particles owed
        double sinceStart = 0.0;  // seconds since the last start
        double nextBurst = 0.0;
    };
    void emit(const ParticleSystem& s, Field& f, int count, double lag);
    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }

    std::unordered_map<const ParticleSystem*, Field> fields_;
    std::mt19937 rng_;
};

}  // namespace eng
