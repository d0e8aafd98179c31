#pragma once
// Small synthesis toolkit behind the generated sounds: oscillators, filters,
// envelopes and a reverb. Everything is deterministic (seeded noise), so the
// same name always renders the same samples on every machine.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <memory>
#include <vector>

namespace scene::sounds::synth {

inline constexpr int kRate = 44100;
inline constexpr double kTwoPi = 6.283185307179586476925;

// xorshift32: cheap, seedable, and the same everywhere.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : s_(seed ? seed : 0x9e3779b9u) {}
    std::uint32_t nextU() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    float uniform() { return static_cast<float>(nextU() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
    float bipolar() { return uniform() * 2.0f - 1.0f; }                                  // [-1, 1)

private:
    std::uint32_t s_;
};

// Sine from a table: the music has tens of thousands of voices and libm's
// sin() would make start-up slow. `phase` is in turns and must not be negative.
struct SineTable {
    static constexpr int kSize = 4096;
    float v[kSize + 1];
    SineTable() {
        for (int i = 0; i <= kSize; ++i) v[i] = static_cast<float>(std::sin(kTwoPi * i / kSize));
    }
};
inline const SineTable kSineTable;

inline __attribute__((always_inline)) double fastSin(double phase) {
    const double x = (phase - static_cast<double>(static_cast<long long>(phase))) * SineTable::kSize;
    const int i = static_cast<int>(x);
    const double f = x - i;
    return kSineTable.v[i] + (kSineTable.v[i + 1] - kSineTable.v[i]) * f;
}

// The same for a 32-bit fixed-point phase (2^32 = one turn).
inline __attribute__((always_inline)) float sinTurn(std::uint32_t phase) {
    const std::uint32_t i = phase >> 20;  // 12 bits of table index
    const float f = static_cast<float>(phase & 0xFFFFFu) * (1.0f / 1048576.0f);
    return kSineTable.v[i] + (kSineTable.v[i + 1] - kSineTable.v[i]) * f;
}

inline double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Band-limited step correction for naive saw and square waves; keeps the
// oscillators free of the aliasing fizz that makes cheap synths sound harsh.
inline double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

struct Osc {
    double phase = 0.0;  // [0, 1)
    double advance(double hz) {
        const double dt = hz / kRate;
        phase += dt;
        if (phase >= 1.0) phase -= std::floor(phase);
        return dt;
    }
    double saw(double hz) {
        const double dt = advance(hz);
        return 2.0 * phase - 1.0 - polyBlep(phase, dt);
    }
    double square(double hz, double width = 0.5) {
        const double dt = advance(hz);
        double v = phase < width ? 1.0 : -1.0;
        v += polyBlep(phase, dt);
        double t2 = phase + (1.0 - width);
        if (t2 >= 1.0) t2 -= 1.0;
        v -= polyBlep(t2, dt);
        return v;
    }
    double sine(double hz) {
        advance(hz);
        return std::sin(kTwoPi * phase);
    }
    double triangle(double hz) {
        advance(hz);
        return 1.0 - 4.0 * std::fabs(phase - 0.5);
    }
};

// Topology-preserving state-variable filter (Simper): stable under fast
// cutoff changes, which the swept bass and whoosh sounds need.
class Svf {
public:
    void set(double cutoffHz, double q) {
        cutoffHz = std::clamp(cutoffHz, 10.0, kRate * 0.45);
        const double g = std::tan(3.14159265358979 * cutoffHz / kRate);
        k_ = 1.0 / q;
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    void process(double v0) {
        const double v3 = v0 - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        low = v2;
        band = v1;
        high = v0 - k_ * v1 - v2;
    }
    double low = 0.0, band = 0.0, high = 0.0;

private:
    double k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

struct OnePole {
    double a = 0.0, z = 0.0;
    void setCutoff(double hz) { a = std::exp(-kTwoPi * hz / kRate); }
    double lowpass(double x) { return z = x + a * (z - x); }
    double highpass(double x) { return x - lowpass(x); }
};

// Attack, decay to sustain while the gate is held, then release.
struct Adsr {
    double attack = 0.005, decay = 0.2, sustain = 0.7, release = 0.2;  // seconds / level
    // Level at `t` seconds after the note began, for a gate of `gate` seconds.
    double at(double t, double gate) const {
        auto held = [&](double u) {
            if (u < attack) return u / attack;
            const double d = u - attack;
            return sustain + (1.0 - sustain) * std::exp(-d / std::max(decay, 1e-4));
        };
        if (t < gate) return held(t);
        const double r = t - gate;
        if (r >= release * 6.0) return 0.0;
        return held(gate) * std::exp(-r / std::max(release, 1e-4));
    }
    double tail() const { return release * 6.0; }
};

// A plain Schroeder/Freeverb style room: four damped combs into two
// allpasses. Used on a send bus so the mix keeps its punch.
class Reverb {
public:
    explicit Reverb(double size = 0.84, double damp = 0.3) : size_(size), damp_(damp) {
        const int combs[4] = {1116, 1188, 1277, 1356};
        const int aps[2] = {556, 441};
        for (int i = 0; i < 4; ++i) comb_[i].buf.assign(static_cast<std::size_t>(combs[i]), 0.0f);
        for (int i = 0; i < 2; ++i) ap_[i].buf.assign(static_cast<std::size_t>(aps[i]), 0.0f);
    }
    float process(float x) {
        float out = 0.0f;
        for (auto& c : comb_) {
            float& slot = c.buf[c.pos];
            const float y = slot;
            c.filter = y * static_cast<float>(1.0 - damp_) + c.filter * static_cast<float>(damp_);
            slot = x + c.filter * static_cast<float>(size_);
            if (++c.pos >= c.buf.size()) c.pos = 0;
            out += y;
        }
        for (auto& a : ap_) {
            float& slot = a.buf[a.pos];
            const float b = slot;
            slot = out + b * 0.5f;
            out = b - out;
            if (++a.pos >= a.buf.size()) a.pos = 0;
        }
        return out * 0.25f;
    }

private:
    struct Line {
        std::vector<float> buf;
        std::size_t pos = 0;
        float filter = 0.0f;
    };
    double size_, damp_;
    Line comb_[4];
    Line ap_[2];
};

// Scales the samples so the loudest one sits at `peak`.
inline void normalize(std::vector<float>& s, float peak) {
    float m = 0.0f;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (m <= 0.0f) return;
    const float g = peak / m;
    for (float& v : s) v *= g;
}

// Gentle saturation: transparent at low levels, rounds off peaks.
inline float softClip(float x) { return std::tanh(x); }

// Short fades at both ends of a one-shot so it never starts or stops with a click.
inline void fadeEdges(std::vector<float>& s, int inFrames, int outFrames) {
    const int n = static_cast<int>(s.size());
    for (int i = 0; i < std::min(inFrames, n); ++i) s[static_cast<std::size_t>(i)] *= static_cast<float>(i) / inFrames;
    for (int i = 0; i < std::min(outFrames, n); ++i)
        s[static_cast<std::size_t>(n - 1 - i)] *= static_cast<float>(i) / outFrames;
}

}  // namespace scene::sounds::synth

namespace scene::sounds::detail {

// The three tunes (SoundMusic.cpp): frame counts are cheap, samples are not.
bool isTune(const std::string& name);
std::size_t tuneFrames(const std::string& name);
// What the tune's samples depend on (its score and the synthesiser's version).
std::uint64_t tuneFingerprint(const std::string& name);
std::vector<float> makeTune(const std::string& name);
// The same tune made a slice at a time: run() works for about `seconds` and
// says whether the tune is done; take() then gives exactly makeTune's samples.
class TuneSlices {
public:
    explicit TuneSlices(const std::string& name);
    ~TuneSlices();
    TuneSlices(const TuneSlices&) = delete;
    TuneSlices& operator=(const TuneSlices&) = delete;
    bool run(double seconds);
    std::vector<float> take();

private:
    struct Job;
    std::unique_ptr<Job> job_;
    bool done_ = false;
};

// Engine loops and effects (SoundEffects.cpp); 0 frames and no samples for
// an unknown name.
std::size_t effectFrames(const std::string& name);
std::vector<float> makeEffect(const std::string& name);

}  // namespace scene::sounds::detail
