/*
 * Keeps the playback state of sound sources and provides a backend without output that moves their
 * positions forward. `SilentAudio` collects the sources already in the scene, then follows
 * additions and removals as an observer until it is destroyed.
 */
#include "platform/core/Audio.h"

#include "platform/core/Scene.h"

#include <algorithm>
#include <cmath>

namespace eng {

void AudioSource::play() {
    // A paused source still counts as playing here, so it restarts too. A stopped one keeps a
    // position set by `setTime`.
    if (playing_) time_ = 0.0;  // playing again starts over
    playing_ = true;
    paused_ = false;
    ++playGen_;
}

void AudioSource::stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0.0;
}

void AudioSource::setTime(double t) {
    const double len = clip ? clip->length() : 0.0;
    time_ = t < 0.0 ? 0.0 : (t > len ? len : t);
    ++seekGen_;
}

void AudioSource::advance(double dt) {
    if (!isPlaying() || !clip) return;
    const double len = clip->length();
    if (len <= 0.0) {
        endedOnDevice();
        return;
    }
    time_ += dt * (pitch > 0.0 ? pitch : 0.0);
    if (time_ >= len) {
        if (loop)
            time_ = std::fmod(time_, len);
        else
            endedOnDevice();
    }
}

SilentAudio::SilentAudio(Scene& scene) : scene_(scene) {
    for (Component* c : scene.allComponents())
        if (c) componentAdded(*c);
    scene.addObserver(this);
}

SilentAudio::~SilentAudio() { scene_.removeObserver(this); }

void SilentAudio::componentAdded(Component& c) {
    if (auto* s = dynamic_cast<AudioSource*>(&c)) sources_.push_back(s);
}

void SilentAudio::componentRemoved(Component& c) {
    if (auto* s = dynamic_cast<AudioSource*>(&c)) sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
}

void SilentAudio::sync(Scene&, const AudioMixer& mixer, double dt) {
    if (mixer.paused()) return;
    for (AudioSource* s : sources_)
        if (s->isActiveAndEnabled()) s->advance(dt);
}

}  // namespace eng
