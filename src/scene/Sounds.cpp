// Every clip of the game by name, made in code the first time it is needed.
//
// A clip's samples are made only when a sound device first asks for them (a
// headless run never does), and only once per launch; naming a clip costs
// nothing but its length.
#include "scene/Sounds.h"

#include "scene/SoundSynth.h"

#include <cmath>
#include <map>

namespace scene::sounds {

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
    } else if (const std::size_t n = detail::effectFrames(name); n > 0) {
        clip->lazyFrames = n;
        clip->make = [name] { return detail::makeEffect(name); };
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
