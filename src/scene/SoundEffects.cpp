// Engine loops and short effects, synthesised.
#include "scene/SoundSynth.h"

namespace scene::sounds::detail {

namespace {

using namespace synth;

std::size_t frames(double seconds) { return static_cast<std::size_t>(seconds * kRate); }

// Noise that repeats exactly every `n` samples: filtered circularly (two
// passes, keeping the second), so a loop made from it has no seam.
std::vector<float> loopNoise(std::size_t n, double lowHz, double highHz, Rng& rng) {
    std::vector<float> raw(n);
    for (auto& v : raw) v = rng.bipolar();
    Svf f;
    f.set(std::sqrt(lowHz * highHz), std::sqrt(lowHz * highHz) / std::max(1.0, highHz - lowHz));
    std::vector<float> out(n);
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < n; ++i) {
            f.process(raw[i]);
            if (pass == 1) out[i] = static_cast<float>(f.band);
        }
    normalize(out, 1.0f);
    return out;
}

// One engine loop of a whole number of seconds. `firing` is the firing rate
// at pitch 1; every tone is a whole number of cycles per second, so the loop
// closes on itself. The game plays the low loops up to six times faster and
// the high ones up to one and a half times, so the harmonics stop where that
// speed-up would push them past hearing.
std::vector<float> engineLoop(double seconds, double firing, double topHz, bool onThrottle, std::uint32_t seed) {
    const std::size_t n = frames(seconds);
    Rng rng(seed);
    std::vector<float> s(n, 0.0f);

    // Harmonics of the firing rate with a body resonance, plus half orders:
    // the unevenness between cylinders that makes an engine sound like one.
    const int maxK = static_cast<int>(topHz / firing);
    std::vector<double> amp, phase;
    for (int k = 1; k <= maxK * 2; ++k) {
        const double h = 0.5 * k;  // in orders of the firing rate
        const double hz = h * firing;
        if (hz > topHz) break;
        const bool half = (k % 2) == 1;
        double a = 1.0 / std::pow(h, onThrottle ? 0.75 : 1.25);
        // A broad resonance of the exhaust around 8-10 orders when pulling.
        if (onThrottle) a *= 1.0 + 1.3 * std::exp(-std::pow((h - 9.0) / 3.0, 2.0));
        if (half) a *= onThrottle ? 0.35 : 0.5;
        amp.push_back(a);
        phase.push_back(rng.uniform());
    }
    // Every tone is a multiple of half the firing rate: make one such cycle
    // and repeat it (a whole number of them fills the second).
    const auto cycle = static_cast<std::size_t>(std::llround(2.0 * kRate / firing));
    std::vector<double> one(cycle, 0.0);
    for (std::size_t i = 0; i < cycle; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(cycle);
        double v = 0.0;
        for (std::size_t k = 0; k < amp.size(); ++k) v += amp[k] * fastSin(static_cast<double>(k + 1) * x + phase[k]);
        one[i] = v;
    }
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<float>(one[i % cycle]);
    normalize(s, 1.0f);

    // Combustion roar: band noise pulsed at the firing rate.
    auto roar = loopNoise(n, onThrottle ? 300.0 : 150.0, onThrottle ? 2400.0 : 900.0, rng);
    const double roarGain = onThrottle ? 0.35 : 0.16;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double cyc = t * firing - std::floor(t * firing);
        const double pulse = std::exp(-cyc * 5.0);
        s[i] += static_cast<float>(roar[i] * roarGain * (0.35 + pulse));
    }

    // Off the throttle: the odd crackle of the exhaust.
    if (!onThrottle) {
        for (int p = 0; p < 5; ++p) {
            const auto at = static_cast<std::size_t>(rng.uniform() * static_cast<float>(n));
            const float g = 0.25f + 0.25f * rng.uniform();
            for (std::size_t j = 0; j < 300; ++j) {
                const double e = std::exp(-static_cast<double>(j) / 50.0);
                s[(at + j) % n] += static_cast<float>(rng.bipolar() * g * e);
            }
        }
    }

    // Soften the very top so a sped-up loop stays round rather than buzzing.
    OnePole lp;
    lp.setCutoff(topHz * 0.8);
    for (int pass = 0; pass < 2; ++pass)
        for (auto& v : s) {
            const double y = lp.lowpass(v);
            if (pass == 1) v = static_cast<float>(y);
        }
    normalize(s, onThrottle ? 0.8f : 0.6f);
    return s;
}

// The car's steady sound: tyre and wind roar with a low engine hum under it.
// Its volume follows the speed, so it reads as the rush of driving.
std::vector<float> roadLoop(double seconds) {
    const std::size_t n = frames(seconds);
    Rng rng(77);
    auto low = loopNoise(n, 40.0, 400.0, rng);
    auto wind = loopNoise(n, 500.0, 3000.0, rng);
    std::vector<float> s(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The wind swells slowly, twice per loop, so the loop closes on itself.
        const double gust = 0.75 + 0.25 * std::sin(kTwoPi * t * 1.0);
        const double hum = 0.35 * fastSin(55.0 * t) + 0.18 * fastSin(110.0 * t + 0.3) + 0.08 * fastSin(165.0 * t);
        s[i] = static_cast<float>(low[i] * 0.6 + wind[i] * 0.22 * gust + hum);
    }
    normalize(s, 0.8f);
    return s;
}

std::vector<float> explosion(double seconds) {
    const std::size_t n = frames(seconds);
    Rng rng(5);
    std::vector<float> s(n, 0.0f);
    Svf body, crack;
    crack.set(2500.0, 0.6);
    double ph = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // A low boom that drops in pitch...
        ph += (30.0 + 60.0 * std::exp(-t / 0.15)) / kRate;
        const double boom = fastSin(ph) * std::exp(-t / 0.55);
        // ...a rumble that closes down as it fades...
        if (i % 32 == 0) body.set(180.0 + 2500.0 * std::exp(-t / 0.12), 0.7);
        const double noise = rng.bipolar();
        body.process(noise);
        const double rumble = body.low * std::exp(-t / 0.7) * 1.4;
        // ...and the first sharp blast.
        crack.process(noise);
        const double blast = crack.band * std::exp(-t / 0.05) * 1.2;
        s[i] = static_cast<float>(boom * 0.9 + rumble + blast);
    }
    // Debris: small ticks that thin out.
    for (int k = 0; k < 60; ++k) {
        const double when = 0.15 + 1.6 * std::pow(rng.uniform(), 1.8);
        const auto at = static_cast<std::size_t>(when * kRate);
        const float g = static_cast<float>(0.25 * std::exp(-when / 0.8) * (0.5 + rng.uniform()));
        Svf f;
        f.set(1500.0 + 3000.0 * rng.uniform(), 2.0);
        for (std::size_t j = 0; j < 500 && at + j < n; ++j) {
            f.process(rng.bipolar());
            s[at + j] += static_cast<float>(f.band * g * std::exp(-static_cast<double>(j) / 90.0));
        }
    }
    for (auto& v : s) v = softClip(v * 1.3f);
    normalize(s, 0.95f);
    fadeEdges(s, 16, frames(0.3));
    return s;
}

// A bright two-note chime: the reward sound heard dozens of times a run, so
// it stays short and round.
std::vector<float> coin(double seconds) {
    const std::size_t n = frames(seconds);
    std::vector<float> s(n, 0.0f);
    const double first = midiToHz(83), second = midiToHz(88);  // B5, then E6
    const double split = 0.075;
    double p = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const bool two = t >= split;
        const double hz = two ? second : first;
        p += hz / kRate;
        const double local = two ? t - split : t;
        const double env = std::min(1.0, local / 0.002) * (two ? std::exp(-local / 0.11) : std::exp(-local / 0.09));
        const double tone = fastSin(p) + 0.22 * fastSin(p * 2.0) + 0.08 * fastSin(p * 3.0);
        s[i] = static_cast<float>(tone * env);
    }
    normalize(s, 0.75f);
    fadeEdges(s, 8, 400);
    return s;
}

std::vector<float> click(double seconds) {
    const std::size_t n = frames(seconds);
    Rng rng(9);
    std::vector<float> s(n);
    Svf f;
    f.set(3000.0, 1.5);
    double p = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        f.process(rng.bipolar());
        p += 1800.0 / kRate;
        s[i] = static_cast<float>((f.band * 0.6 + fastSin(p) * 0.8) * std::exp(-t / 0.008));
    }
    normalize(s, 0.6f);
    fadeEdges(s, 4, 100);
    return s;
}

// A quick rising arpeggio with a sparkle on top.
std::vector<float> pickup(double seconds) {
    const std::size_t n = frames(seconds);
    Rng rng(13);
    std::vector<float> s(n, 0.0f);
    const int notes[4] = {72, 76, 79, 84};  // C E G C
    for (int k = 0; k < 4; ++k) {
        const auto at = frames(0.055 * k);
        const double hz = midiToHz(notes[k]);
        double p = 0.0;
        for (std::size_t i = 0; at + i < n; ++i) {
            const double t = static_cast<double>(i) / kRate;
            p += hz / kRate;
            const double env = std::min(1.0, t / 0.003) * std::exp(-t / (k == 3 ? 0.22 : 0.09));
            s[at + i] += static_cast<float>((fastSin(p) + 0.3 * fastSin(p * 2.0)) * env * (0.8 + 0.07 * k));
        }
    }
    Svf f;
    f.set(7000.0, 1.0);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        f.process(rng.bipolar());
        s[i] += static_cast<float>(f.band * 0.12 * std::exp(-std::fabs(t - 0.18) / 0.08));
    }
    normalize(s, 0.75f);
    fadeEdges(s, 8, 600);
    return s;
}

// A whoosh through the gate: swept noise and a rising, wavering tone.
std::vector<float> portal(double seconds) {
    const std::size_t n = frames(seconds);
    Rng rng(17);
    std::vector<float> s(n, 0.0f);
    Svf sweep;
    Osc a, b, lfo;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double x = t / seconds;
        if (i % 32 == 0) sweep.set(300.0 + 3200.0 * std::sin(3.14159 * std::pow(x, 0.7)), 2.5);
        sweep.process(rng.bipolar());
        const double swell = std::sin(3.14159 * std::min(1.0, x * 1.15));
        const double hz = 220.0 * std::pow(2.0, 2.0 * x);
        const double wobble = 1.0 + 0.02 * lfo.sine(7.0);
        const double tone = a.sine(hz * wobble) * 0.5 + b.sine(hz * 1.5 * wobble) * 0.25;
        s[i] = static_cast<float>((sweep.band * 0.9 + tone * 0.6) * swell);
    }
    normalize(s, 0.8f);
    fadeEdges(s, 200, 2000);
    return s;
}

// The mystery box opening: a soft thump, then a major chord rolled on bells.
std::vector<float> box(double seconds) {
    const std::size_t n = frames(seconds);
    Rng rng(19);
    std::vector<float> s(n, 0.0f);
    double ph = 0.0;
    for (std::size_t i = 0; i < frames(0.2); ++i) {
        const double t = static_cast<double>(i) / kRate;
        ph += (90.0 + 80.0 * std::exp(-t / 0.02)) / kRate;
        s[i] += static_cast<float>(fastSin(ph) * std::exp(-t / 0.05) * 0.8);
    }
    const int notes[5] = {67, 72, 76, 79, 84};  // G C E G C
    for (int k = 0; k < 5; ++k) {
        const auto at = frames(0.12 + 0.06 * k);
        const double hz = midiToHz(notes[k]);
        double p1 = 0.0, p2 = 0.0;
        for (std::size_t i = 0; at + i < n; ++i) {
            const double t = static_cast<double>(i) / kRate;
            p1 += hz / kRate;
            p2 += hz * 2.76 / kRate;
            const double env = std::min(1.0, t / 0.003);
            s[at + i] += static_cast<float>((fastSin(p1) * std::exp(-t / 0.45) + 0.3 * fastSin(p2) * std::exp(-t / 0.12)) *
                                            env * 0.5);
        }
    }
    Svf f;
    f.set(8000.0, 1.0);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        f.process(rng.bipolar());
        s[i] += static_cast<float>(f.band * 0.1 * std::exp(-std::fabs(t - 0.45) / 0.15));
    }
    normalize(s, 0.8f);
    fadeEdges(s, 8, 2000);
    return s;
}

// Each effect's length, known without making it, and its maker.
struct Effect {
    const char* name;
    double seconds;
    std::vector<float> (*make)(double seconds);
};

// Firing rates: the low loops at 30 Hz (45 Hz at idle, 180 Hz at the
// redline after the game's pitch of 1.5 to 6), the high loops at four times
// that, which the game plays at a quarter of the low pitch, so the two meet
// in tune where they cross-fade.
const Effect kEffects[] = {
    {"engine_low_accel", 1.0, [](double s) { return engineLoop(s, 30.0, 3400.0, true, 101); }},
    {"engine_low_decel", 1.0, [](double s) { return engineLoop(s, 30.0, 2000.0, false, 102); }},
    {"engine_high_accel", 1.0, [](double s) { return engineLoop(s, 120.0, 12000.0, true, 103); }},
    {"engine_high_decel", 1.0, [](double s) { return engineLoop(s, 120.0, 7000.0, false, 104); }},
    {"engine", 2.0, roadLoop},
    {"explosion", 2.6, explosion},
    {"coin", 0.42, coin},
    {"click", 0.05, click},
    {"pickup", 0.7, pickup},
    {"portal", 1.4, portal},
    {"box", 1.3, box},
};

const Effect* effectNamed(const std::string& name) {
    for (const Effect& e : kEffects)
        if (name == e.name) return &e;
    return nullptr;
}

}  // namespace

std::size_t effectFrames(const std::string& name) {
    const Effect* e = effectNamed(name);
    return e ? frames(e->seconds) : 0;
}

std::vector<float> makeEffect(const std::string& name) {
    const Effect* e = effectNamed(name);
    return e ? e->make(e->seconds) : std::vector<float>{};
}

}  // namespace scene::sounds::detail
