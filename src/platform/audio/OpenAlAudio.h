#pragma once
// The sound device: OpenAL Soft mirroring the scene's sound sources.
//
// Each frame (sync) every tracked source's state — clip, volume, pitch, loop,
// playback position, distances, doppler level, 2D or spatial — is carried to
// an OpenAL voice, and the voice's position is read back so that the scene's
// AudioSource::time() stays true. The listener sits on the object with an
// AudioListener, else on the active camera. Positions are sent relative to
// the listener, so a car a million metres down the road keeps full precision.
//
// Voices are taken from a pool only while a source is actually heard; a
// scene with hundreds of idle sources (pickups waiting on the road) costs
// almost nothing per frame.

#include "platform/core/Audio.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace eng {

class Log;
class Camera;

class OpenAlAudio : public AudioBackend, public SceneObserver {
public:
    // The default output device; nullptr (and one log line) when none opens,
    // as on a machine without a sound card.
    static std::unique_ptr<OpenAlAudio> open(Scene& scene, Log& log);
    // A device with no output that renders on request (renderSamples): tests
    // and tools hear exactly what a player would.
    static std::unique_ptr<OpenAlAudio> openLoopback(Scene& scene, Log& log, int sampleRate = 44100);
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    void sync(Scene& scene, const AudioMixer& mixer, double dt) override;
    bool hasDevice() const override { return !lost_; }
    void preload(const ClipPtr& clip) override;

    // Loopback only: the next `frames` stereo frames, interleaved L R, as floats.
    void renderSamples(std::vector<float>& out, int frames);
    int sampleRate() const { return sampleRate_; }

    // Voices playing now, clips uploaded so far (for tests and benchmarks).
    std::size_t activeVoices() const;
    std::size_t uploadedClips() const { return buffers_.size(); }

    void componentAdded(Component& c) override;
    void componentRemoved(Component& c) override;

private:
    struct Voice {
        unsigned source = 0;        // OpenAL source name, 0 = none
        const AudioClip* clip = nullptr;
        std::uint64_t playGen = 0;
        std::uint64_t seekGen = 0;
        bool started = false;       // the AL voice was started for this play
        Vec3 lastPos{0.0};
        bool hasLastPos = false;
        Vec3 velocity{0.0};
    };
    struct Buffer {
        ClipPtr clip;  // keeps the samples' owner alive while AL holds a copy
        unsigned name = 0;
    };

    OpenAlAudio(Scene& scene, Log& log, ALCdevice_struct* device, ALCcontext_struct* context, bool loopback, int rate);
    void attach();
    unsigned bufferFor(const ClipPtr& clip);
    unsigned upload(const ClipPtr& clip, const std::vector<short>& pcm);
    void preloadSome();
    unsigned takeSource();
    void release(Voice& v);
    void placeListener(double dt);
    void syncVoice(AudioSource& s, Voice& v, bool paused, double dt);
    void checkDevice();

    Scene& scene_;
    Log& log_;
    ALCdevice_struct* device_ = nullptr;
    ALCcontext_struct* context_ = nullptr;
    bool loopback_ = false;
    int sampleRate_ = 44100;
    bool lost_ = false;
    bool warnedNoVoices_ = false;
    double sinceDeviceCheck_ = 0.0;
    std::uint64_t syncs_ = 0;

    std::unordered_map<AudioSource*, Voice> voices_;
    std::vector<AudioListener*> listeners_;
    std::vector<Camera*> cameras_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    std::deque<ClipPtr> preloadQueue_;
    // A long clip on its way to the device, turned into 16-bit samples a
    // piece a frame (a tune is 2 million samples).
    struct Upload {
        ClipPtr clip;
        std::vector<short> pcm;
        std::size_t done = 0;
    } upload_;
    std::vector<unsigned> freeSources_;
    std::size_t sourceCount_ = 0;

    Vec3 listenerPos_{0.0};
    Vec3 listenerLastPos_{0.0};
    bool listenerHasLast_ = false;
    Vec3 listenerVel_{0.0};
};

// The device for a windowed game: OpenAL when a device opens, else silence
// that still lets clips end at their length.
std::unique_ptr<AudioBackend> openAudioDevice(Scene& scene, Log& log);

}  // namespace eng
