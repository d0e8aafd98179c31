/*
 * Moves short-lived particles through the world and gives birth to new ones, for drawing only.
 * Each update ages and moves the particles in a system's field, drops the dead, restarts the
 * timers if the system was played again, and then hands emit the number to add. emit turns the
 * system's kind, colour, speed and size into the starting values of each particle, which then
 * needs nothing more from the system. Fields are keyed by the system's address and outlast its
 * absence from the list, so forget must be called before that address can be used again.
 */
#include "platform/render/Particles.h"

#include "platform/core/DrawnPose.h"
#include "platform/core/Object.h"
#include "platform/core/Render.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

namespace {

// t is not clamped. Stored particles keep it below 1, because update removes them once age reaches
// life.
Color mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color scaled(const Color& c, float k, float alpha) { return {c.r * k, c.g * k, c.b * k, alpha}; }

// One second of emission for kinds that do not loop: long enough for a
// pick-up flash or a crash flare, short enough not to outlive the moment.
constexpr double kOneShotSeconds = 1.0;

}  // namespace

// Alpha is blended too, and emit gives every kind an end alpha of 0, so particles fade out before
// they are removed.
Color Particle::color() const { return mix(color0, color1, t()); }

std::size_t ParticleSim::particleCount() const {
    std::size_t n = 0;
    for (const auto& kv : fields_) n += kv.second.particles.size();
    return n;
}

// Uses find rather than indexing, so asking about a system never updated gives 0 and creates no
// field.
std::size_t ParticleSim::particleCount(const ParticleSystem* s) const {
    auto it = fields_.find(s);
    return it == fields_.end() ? 0 : it->second.particles.size();
}

void ParticleSim::update(const std::vector<ParticleSystem*>& systems, double dt, double lag) {
    const float fdt = static_cast<float>(std::max(0.0, dt));
    for (ParticleSystem* s : systems) {
        Field& f = fields_[s];
        if (!s->isActiveAndEnabled()) {
            f.particles.clear();
            f.generation = s->playGeneration();
            continue;
        }

        // Age and move what is there.
        auto& ps = f.particles;
        // Runs before emission, so a newborn is first drawn at age 0 where it was born. It also
        // runs for stopped systems, whose remaining particles live out their time.
        for (auto& p : ps) {
            p.age += fdt;
            p.velocity.y -= p.gravity * fdt;
            // The exponential keeps the slowing the same however time is cut into steps: with drag
            // 3, a step of 0.02 s leaves 94% of the speed, and two of 0.01 s leave the same.
            if (p.drag > 0.0f) p.velocity *= std::exp(-p.drag * fdt);
            p.position += Vec3(p.velocity) * static_cast<double>(fdt);
        }
        ps.erase(std::remove_if(ps.begin(), ps.end(), [](const Particle& p) { return p.age >= p.life; }), ps.end());

        // A changed generation means a new start, even if the system was still playing. Living
        // particles stay; only the timers begin again.
        if (s->playGeneration() != f.generation) {
            f.generation = s->playGeneration();
            f.sinceStart = 0.0;
            f.nextBurst = 0.0;
            f.emitCarry = 0.0;
        }
        if (!s->isPlaying()) continue;
        if (s->kind == "fire" || s->kind == "portal" || s->kind == "nitro") {
            if (s->loop || f.sinceStart < kOneShotSeconds) {
                // The fraction is carried over so that low rates still emit: at 40 a second and
                // steps of 0.016 s, 0.64 is owed after the first step and none are born, then 1.28
                // gives one and leaves 0.28.
                f.emitCarry += s->rate * dt;
                const int n = static_cast<int>(f.emitCarry);
                f.emitCarry -= n;
                emit(*s, f, n, lag);
            }
        } else if (f.sinceStart >= f.nextBurst) {
            // Here the rate is a head count, not a number per second.
            emit(*s, f, static_cast<int>(std::lround(s->rate)), lag);
            // The next burst counts from when this one was due, so late frames do not stretch the
            // rhythm. Infinity holds a single burst back until a new generation resets it.
            f.nextBurst = s->loop ? f.nextBurst + std::max(0.05, s->lifetime) : std::numeric_limits<double>::infinity();
        }
        f.sinceStart += dt;
    }
}

// Particles beyond the field's limit are dropped, not owed to a later step.
void ParticleSim::emit(const ParticleSystem& s, Field& f, int count, double lag) {
    if (count <= 0) return;
    const Object& o = s.object();
    // An emitter carried by another body is shifted by the gap between that body's drawn and
    // physical positions.
    const Vec3 origin = s.movesWith ? o.position() + drawnPosition(*s.movesWith, lag) - s.movesWith->position()
                                    : drawnPosition(o, lag);
    const Quat rot = o.rotation();
    const glm::vec3 fwd(rot * kForward), right(rot * kRight), up(rot * kUp);
    // Only the x scale counts, so an unevenly scaled object still gives round, evenly sized
    // effects.
    const float scale = static_cast<float>(o.lossyScale().x);
    const float speed = static_cast<float>(s.speed);
    const float size = static_cast<float>(s.size) * scale;
    // The floor keeps life above zero, which the portal's division by it relies on.
    const float life = static_cast<float>(std::max(0.05, s.lifetime));
    const Color c = s.color;

    for (int i = 0; i < count && f.particles.size() < kMaxPerSystem; ++i) {
        Particle p;
        p.position = origin;
        if (s.kind == "fire") {
            const float a = uniform(0.0f, 6.2831853f);
            // The square root spreads births evenly over the disc; without it they would crowd the
            // centre. The disc lies flat in the world, whatever the object's rotation.
            const float r = std::sqrt(uniform(0.0f, 1.0f)) * size * 2.0f;
            p.position += Vec3(std::cos(a) * r, uniform(0.0f, 0.3f) * size, std::sin(a) * r);
            if (uniform(0.0f, 1.0f) < 0.72f) {  // flame
                p.velocity = glm::vec3(uniform(-0.3f, 0.3f), uniform(0.7f, 1.2f), uniform(-0.3f, 0.3f)) * speed;
                p.life = life * uniform(0.5f, 0.9f);
                p.size0 = size * uniform(1.4f, 2.0f);
                p.size1 = size * 0.5f;
                p.color0 = {std::min(1.0f, c.r * 1.1f + 0.2f), std::min(1.0f, c.g * 1.1f + 0.1f), c.b * 0.7f, 1.0f};
                p.color1 = {0.9f, 0.18f, 0.04f, 0.0f};
                p.additive = 1.0f;
                p.gravity = -1.5f;  // hot gas rises faster as it goes
            } else {  // smoke
                p.velocity = glm::vec3(uniform(-0.25f, 0.25f), uniform(0.6f, 0.9f), uniform(-0.25f, 0.25f)) * speed;
                p.position.y += size * 2.0;
                p.life = life * uniform(1.6f, 2.4f);
                p.size0 = size * 1.5f;
                p.size1 = size * 5.0f;
                p.color0 = {0.16f, 0.14f, 0.13f, 0.55f};
                p.color1 = {0.32f, 0.31f, 0.30f, 0.0f};
                p.additive = 0.0f;
                p.drag = 0.4f;
            }
        } else if (s.kind == "portal") {
            // Born on a ring around the forward axis, they fall inwards while
            // turning: a whirl seen face on.
            const float a = uniform(0.0f, 6.2831853f);
            const float r = 2.2f * scale * uniform(0.85f, 1.1f);
            const glm::vec3 radial = right * std::cos(a) + up * std::sin(a);
            const glm::vec3 tangent = -right * std::sin(a) + up * std::cos(a);
            p.position += Vec3(radial * r);
            p.life = life * uniform(0.7f, 1.0f);
            // Life must be set first: the inward speed covers 90% of the radius in exactly that
            // time. The velocity stays constant, as this kind has neither gravity nor drag.
            p.velocity = tangent * speed * 1.2f - radial * (r / p.life) * 0.9f + fwd * uniform(-0.3f, 0.3f);
            p.size0 = size * uniform(0.8f, 1.3f);
            p.size1 = size * 0.2f;
            p.color0 = {c.r, c.g, c.b, 1.0f};
            p.color1 = {std::min(1.0f, c.r + 0.4f), std::min(1.0f, c.g + 0.5f), 1.0f, 0.0f};
            p.additive = 1.0f;
        } else if (s.kind == "nitro") {
            // A world-space jet: what left the nozzle stays behind as the car drives on.
            p.position += Vec3(right * uniform(-0.05f, 0.05f) + up * uniform(-0.05f, 0.05f));
            p.velocity = -fwd * speed * uniform(0.8f, 1.2f) +
                         (right * uniform(-1.0f, 1.0f) + up * uniform(-1.0f, 1.0f)) * speed * 0.08f;
            p.life = life * uniform(0.25f, 0.5f);
            p.size0 = size * uniform(0.9f, 1.2f);
            p.size1 = size * 0.25f;
            p.color0 = {std::min(1.0f, c.r + 0.5f), std::min(1.0f, c.g + 0.5f), 1.0f, 1.0f};
            p.color1 = {1.0f, 0.45f, 0.1f, 0.0f};
            p.additive = 1.0f;
            // Strong drag makes the jet shoot out and stall: after 0.25 s about 47% of the speed
            // is left.
            p.drag = 3.0f;
        } else {  // "burst" and unknown kinds
            glm::vec3 d(uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f));
            const float len = glm::length(d);
            // A vector too short to normalise falls back to the object's up.
            d = len > 1e-3f ? d / len : up;
            p.velocity = d * speed * uniform(0.5f, 1.0f) + up * speed * 0.3f;
            p.life = life * uniform(0.5f, 1.0f);
            p.size0 = size * uniform(0.7f, 1.3f);
            p.size1 = size * 0.15f;
            p.color0 = scaled(c, 1.0f, 1.0f);
            p.color1 = {std::min(1.0f, c.r + 0.3f), std::min(1.0f, c.g + 0.3f), std::min(1.0f, c.b + 0.3f), 0.0f};
            p.additive = 1.0f;
            p.gravity = 4.0f;
            p.drag = 1.5f;
        }
        f.particles.push_back(p);
    }
}

}  // namespace eng
