#pragma once
// Sound: clips, sources and the global pause, as plain state.
//
// The sound device (OpenAL) mirrors the sources each frame; a headless run
// uses SilentAudio, which only advances playback positions so that a clip
// that is not looping still ends at its length.

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Scene;

// Mono samples in [-1, 1].
//
// A clip that is costly to make (a music tune) can be made on first use: its
// frame count is known up front, so a headless run that never plays it never
// pays for it, and a sound device asks for the samples only when it needs them.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    mutable std::vector<float> samples;
    std::size_t lazyFrames = 0;                    // with `make`: the length of what it makes
    std::function<std::vector<float>()> make;      // set: `samples` stays empty until data()

    std::size_t frames() const { return samples.empty() && make ? lazyFrames : samples.size(); }
    double length() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
    bool made() const { return !make || !samples.empty(); }
    // The samples, made now if they were left for later.
    const std::vector<float>& data() const {
        if (samples.empty() && make) {
            samples = make();
            samples.resize(lazyFrames, 0.0f);
        }
        return samples;
    }
};
using ClipPtr = std::shared_ptr<const AudioClip>;

class AudioSource : public Behaviour<AudioSource> {
public:
    ClipPtr clip;
    double volume = 1.0;   // 0..1
    double pitch = 1.0;    // playback rate: 2 = one octave up
    bool loop = false;
    bool spatial = false;  // false: heard the same everywhere (music, clicks)
    double minDistance = 1.0;    // m: full volume up to here
    double maxDistance = 500.0;  // m: no further attenuation beyond here
    double dopplerLevel = 1.0;
    bool playOnAwake = false;

    void play();
    void stop();
    void pause() { paused_ = true; }
    void unPause() { paused_ = false; }
    bool isPlaying() const { return playing_ && !paused_; }
    // Playback position in seconds; setting it seeks.
    double time() const { return time_; }
    void setTime(double t);

    void awake() override {
        if (playOnAwake) play();
    }
    void onDisable() override { stop(); }

    // Backend side.
    std::uint64_t playGeneration() const { return playGen_; }  // grows on each play()
    std::uint64_t seekGeneration() const { return seekGen_; }  // grows on each setTime()
    void advance(double dt);          // silent playback
    void setTimeFromDevice(double t) { time_ = t; }
    void endedOnDevice() { playing_ = false; time_ = 0.0; }
    void* backendData = nullptr;
    void remapRefs(const RefRemap&) override { backendData = nullptr; }

private:
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0.0;
    std::uint64_t playGen_ = 0;
    std::uint64_t seekGen_ = 0;
};

// The ear: on the active camera.
class AudioListener : public Behaviour<AudioListener> {};

// Global sound state shared by all sources.
class AudioMixer {
public:
    // The global pause of all audio: sources keep their state but nothing is heard.
    bool paused() const { return paused_; }
    void setPaused(bool p) { paused_ = p; }
    double masterVolume = 1.0;

private:
    bool paused_ = false;
};

// A sound device that mirrors the scene's sources.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void sync(Scene& scene, const AudioMixer& mixer, double dt) = 0;
    virtual bool hasDevice() const = 0;
    // A clip that will be played soon: a device makes and uploads it during
    // quiet frames so that its first play does not stall a frame. Headless: nothing.
    virtual void preload(const ClipPtr& /*clip*/) {}
};

// No device: sources only advance their playback positions. It keeps its
// own list of sources so that a frame does not look at every component.
class SilentAudio : public AudioBackend, public SceneObserver {
public:
    explicit SilentAudio(Scene& scene);
    ~SilentAudio() override;
    SilentAudio(const SilentAudio&) = delete;
    SilentAudio& operator=(const SilentAudio&) = delete;
    void sync(Scene& scene, const AudioMixer& mixer, double dt) override;
    bool hasDevice() const override { return false; }
    void componentAdded(Component& c) override;
    void componentRemoved(Component& c) override;

private:
    Scene& scene_;
    std::vector<AudioSource*> sources_;
};

}  // namespace eng
