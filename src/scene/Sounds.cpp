// Every clip of the game by name, made in code the first time it is needed.
//
// A clip's samples are made only when a sound device first asks for them (a
// headless run never does), and only once per launch; naming a clip costs
// nothing but its length.
#include "scene/Sounds.h"

#include "scene/SoundCache.h"
#include "scene/SoundSynth.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>

namespace scene::sounds {

namespace {

// A frame's share of making a tune: small beside a 16 ms frame.
constexpr double kSliceSeconds = 0.004;
// A frame's share of reading a kept tune: 1 MB.
constexpr std::size_t kReadSamples = std::size_t{1} << 18;

}  // namespace

std::function<bool(std::vector<float>&)> keptOrMadeTune(const std::string& name) {
    struct Making {
        std::string name;
        std::unique_ptr<cache::Reader> reader;
        bool read = false;
        std::unique_ptr<detail::TuneSlices> slices;
    };
    auto m = std::make_shared<Making>();
    m->name = name;
    return [m](std::vector<float>& out) {
        if (!m->read) {
            if (!m->reader)
                m->reader = std::make_unique<cache::Reader>(m->name, detail::tuneFingerprint(m->name), detail::tuneFrames(m->name));
            if (!m->reader->step(kReadSamples)) return false;
            m->read = true;
            const bool kept = m->reader->take(out);
            m->reader.reset();
            if (kept) return true;
            m->slices = std::make_unique<detail::TuneSlices>(m->name);
        }
        if (!m->slices || !m->slices->run(kSliceSeconds)) return false;
        out = m->slices->take();
        m->slices.reset();
        cache::save(m->name, detail::tuneFingerprint(m->name), out);
        return true;
    };
}

const std::vector<std::string>& names() {
    static const std::vector<std::string> all = {
        "engine_low_accel", "engine_low_decel", "engine_high_accel", "engine_high_decel",
        "engine", "explosion", "coin", "click", "pickup", "portal", "box",
        "music_menu", "music_run_1", "music_run_2",
    };
    return all;
}

eng::ClipPtr clip(const std::string& name) {
    static std::map<std::string, eng::ClipPtr> made;
    auto& c = made[name];
    if (c) return c;
    auto clip = std::make_shared<eng::AudioClip>();
    clip->name = name;
    clip->sampleRate = synth::kRate;
    if (detail::isTune(name)) {
        clip->lazyFrames = detail::tuneFrames(name);
        clip->make = [name] { return detail::makeTune(name); };
        clip->makeSlice = keptOrMadeTune(name);
    } else if (const std::size_t n = detail::effectFrames(name); n > 0) {
        clip->lazyFrames = n;
        clip->make = [name] { return detail::makeEffect(name); };
        // Each a few milliseconds: one a frame, so the first frame does not
        // wait for the car's five engine loops at once.
        clip->makeSlice = [name](std::vector<float>& out) {
            out = detail::makeEffect(name);
            return true;
        };
    } else {
        // An unknown name is a scene mistake; a short silence keeps it harmless.
        clip->samples.assign(441, 0.0f);
    }
    c = clip;
    return c;
}

eng::ClipPtr tone(double hz, double seconds, float amplitude) {
    auto clip = std::make_shared<eng::AudioClip>();
    clip->name = "tone";
    clip->sampleRate = synth::kRate;
    const auto n = static_cast<std::size_t>(seconds * synth::kRate);
    clip->samples.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        clip->samples[i] = amplitude * static_cast<float>(std::sin(synth::kTwoPi * hz * static_cast<double>(i) / synth::kRate));
    return clip;
}

}  // namespace scene::sounds
