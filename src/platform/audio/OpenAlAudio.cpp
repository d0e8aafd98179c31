/*
 * Mirrors a scene's AudioSources onto a bounded pool of OpenAL voices. The observer callbacks keep
 * track of sources, listeners and cameras; sync then places the listener, since positions and
 * doppler are worked out from it, walks the sources, and last does a piece of preloading. A source
 * holds a voice only while it is heard, and release puts the voice back for another. Clips become
 * 16-bit buffers that stay until the destructor. Once the device is lost, sync just advances the
 * sources' clocks.
 */
#include "platform/audio/OpenAlAudio.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Render.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Enough for every sound a busy moment of play makes at once; OpenAL Soft
// offers 256 mono voices by default.
constexpr std::size_t kMaxVoices = 128;
constexpr double kSpeedOfSound = 343.3;  // m/s, the value OpenAL itself uses
constexpr double kTeleport = 50.0;        // m in one frame: a pooled object moved, not a motion
// Samples turned to 16 bits in one frame: a few milliseconds' work.
constexpr std::size_t kUploadPiece = std::size_t{1} << 18;

// Clamps before scaling, so 1.5 gives 32767 instead of overflowing the cast; -1.0 gives -32767.
ALshort toPcm(float v) { return static_cast<ALshort>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); }

// Fills pcm from `from` up to but not including `to`, so a long clip can be converted over several
// frames. pcm must already be as large as data.
void convert(const std::vector<float>& data, std::vector<ALshort>& pcm, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) pcm[i] = toPcm(data[i]);
}

// Our world is left-handed (x right, y up, z forward); OpenAL's is
// right-handed with -z ahead. Flipping z keeps left on the left.
void toAl(const Vec3& v, float out[3]) {
    out[0] = static_cast<float>(v.x);
    out[1] = static_cast<float>(v.y);
    out[2] = static_cast<float>(-v.z);
}

}  // namespace

OpenAlAudio::OpenAlAudio(Scene& scene, Log& log, ALCdevice* device, ALCcontext* context, bool loopback, int rate)
    : scene_(scene), log_(log), device_(device), context_(context), loopback_(loopback), sampleRate_(rate) {
    // The distance model and doppler factor belong to the current context, so this comes before
    // them.
    alcMakeContextCurrent(context_);
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);  // volume = min / distance, as a game engine's log roll-off
    alDopplerFactor(0.0f);  // doppler is worked out per source here: OpenAL has no per-source level
    attach();
}

std::unique_ptr<OpenAlAudio> OpenAlAudio::open(Scene& scene, Log& log) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        log.line("Sound: no audio device could be opened; the game plays on silently");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        // No OpenAlAudio exists yet to own the device, so it is closed by hand here.
        alcCloseDevice(device);
        log.line("Sound: the audio device refused a context; the game plays on silently");
        return nullptr;
    }
    ALCint rate = 44100;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    return std::unique_ptr<OpenAlAudio>(new OpenAlAudio(scene, log, device, context, false, rate));
}

std::unique_ptr<OpenAlAudio> OpenAlAudio::openLoopback(Scene& scene, Log& log, int sampleRate) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        log.line("Sound: this OpenAL has no loopback device");
        return nullptr;
    }
    // Extension functions are looked up at run time; a failed lookup ends in the same null return
    // as a device that does not open.
    auto openFn = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* device = openFn ? openFn(nullptr) : nullptr;
    if (!device) return nullptr;
    // Name and value pairs, ended by 0. With no output to take a format from, all three have to be
    // given; renderSamples counts on stereo floats.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                            ALC_FREQUENCY, sampleRate, 0};
    ALCcontext* context = alcCreateContext(device, attrs);
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlAudio>(new OpenAlAudio(scene, log, device, context, true, sampleRate));
}

// The order matters. Releasing the voices detaches their buffers, which OpenAL would otherwise
// refuse to delete, and moves their names into freeSources_, so that the next loop deletes them
// too. The context must no longer be current when it is destroyed, and the device closes last.
OpenAlAudio::~OpenAlAudio() {
    scene_.removeObserver(this);
    alcMakeContextCurrent(context_);
    for (auto& [src, v] : voices_) release(v);
    for (unsigned s : freeSources_) alDeleteSources(1, &s);
    for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.name);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

// Registers for later changes, then passes the components that already exist through the same
// handler, so the scene may be filled before the sound opens.
void OpenAlAudio::attach() {
    scene_.addObserver(this);
    for (Component* c : scene_.allComponents())
        if (c) componentAdded(*c);
}

void OpenAlAudio::componentAdded(Component& c) {
    if (auto* s = dynamic_cast<AudioSource*>(&c)) voices_.emplace(s, Voice{});
    else if (auto* l = dynamic_cast<AudioListener*>(&c)) listeners_.push_back(l);
    else if (auto* cam = dynamic_cast<Camera*>(&c)) cameras_.push_back(cam);
}

// The containers hold raw pointers that the next sync would follow, so an entry has to go when its
// component does.
void OpenAlAudio::componentRemoved(Component& c) {
    if (auto* s = dynamic_cast<AudioSource*>(&c)) {
        auto it = voices_.find(s);
        if (it != voices_.end()) {
            // This runs outside sync, when another context may be current, and release makes
            // OpenAL calls.
            alcMakeContextCurrent(context_);
            release(it->second);
            voices_.erase(it);
        }
    } else if (auto* l = dynamic_cast<AudioListener*>(&c)) {
        listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
    } else if (auto* cam = dynamic_cast<Camera*>(&c)) {
        cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), cam), cameras_.end());
    }
}

// Counts voices held, which includes paused ones and those waiting for their clip to be made.
std::size_t OpenAlAudio::activeVoices() const {
    std::size_t n = 0;
    for (auto& [s, v] : voices_)
        if (v.source) ++n;
    return n;
}

// Only queues; the work is done in preloadSome. A clip queued twice does no harm, as entries that
// have a buffer by then are dropped.
void OpenAlAudio::preload(const ClipPtr& clip) {
    if (clip && !buffers_.count(clip.get())) preloadQueue_.push_back(clip);
}

// Converts and uploads a whole clip at once if it has no buffer yet. A stored name of 0, from a
// failed upload, is returned as it is, so the upload is not tried again.
unsigned OpenAlAudio::bufferFor(const ClipPtr& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) return it->second.name;
    const auto& data = clip->data();
    std::vector<ALshort> pcm(data.size());
    convert(data, pcm, 0, data.size());
    return upload(clip, pcm);
}

unsigned OpenAlAudio::upload(const ClipPtr& clip, const std::vector<ALshort>& pcm) {
    ALuint name = 0;
    alGenBuffers(1, &name);
    alBufferData(name, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(ALshort)),
                 clip->sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        log_.line("Sound: could not upload the clip \"" + clip->name + "\"");
        alDeleteBuffers(1, &name);
        name = 0;
    }
    // The entry shares ownership of the clip, so the raw pointer used as the key cannot come to
    // mean another clip at a reused address.
    buffers_[clip.get()] = Buffer{clip, name};
    return name;
}

// Returns 0 when no voice can be had. sourceCount_ counts the names ever made, not those in use,
// so it does not fall when a voice is released; the pool is asked first for that reason.
unsigned OpenAlAudio::takeSource() {
    if (!freeSources_.empty()) {
        const unsigned s = freeSources_.back();
        freeSources_.pop_back();
        return s;
    }
    if (sourceCount_ >= kMaxVoices) {
        if (!warnedNoVoices_) log_.line("Sound: every voice is busy; further sounds wait for a free one");
        warnedNoVoices_ = true;
        return 0;
    }
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) return 0;
    ++sourceCount_;
    return s;
}

// Stops the voice and pools its name, without deleting it. Other settings stay on the source, so
// syncVoice must set them again for the next user. Clearing hasLastPos keeps a later velocity from
// being measured from an old position. Without a source this only resets the fields.
void OpenAlAudio::release(Voice& v) {
    if (v.source) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        freeSources_.push_back(v.source);
    }
    v.source = 0;
    v.started = false;
    v.clip = nullptr;
    v.hasLastPos = false;
}

// Sets lost_ for good: nothing clears it, and sync no longer gets here afterwards, so the loss is
// logged once.
void OpenAlAudio::checkDevice() {
    if (loopback_ || !alcIsExtensionPresent(device_, "ALC_EXT_disconnect")) return;
    ALCint connected = 1;
    alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
    if (!connected) {
        lost_ = true;
        log_.line("Sound: the audio device was lost; the game plays on silently");
    }
}

void OpenAlAudio::placeListener(double dt) {
    const Object* ear = nullptr;
    for (auto* l : listeners_)
        if (l->isActiveAndEnabled()) {
            ear = &l->object();
            break;
        }
    if (!ear) {
        const Camera* best = nullptr;
        // The comparison is strict, so among cameras of equal depth the first one added wins. With
        // no camera either, the ear stays at the origin, facing forward.
        for (auto* c : cameras_)
            if (c->isActiveAndEnabled() && (!best || c->depth > best->depth)) best = c;
        if (best) ear = &best->object();
    }
    Vec3 fwd = kForward, up = kUp;
    listenerPos_ = Vec3(0.0);
    if (ear) {
        listenerPos_ = ear->position();
        fwd = ear->forward();
        up = ear->up();
    }
    // The first frame, a zero dt and a jump of 50 m or more count as standing still, so a teleport
    // makes no doppler sweep. A step of 0.6 m in 0.02 s gives 30 m/s.
    if (listenerHasLast_ && dt > 0.0 && glm::length(listenerPos_ - listenerLastPos_) < kTeleport)
        listenerVel_ = (listenerPos_ - listenerLastPos_) / dt;
    else
        listenerVel_ = Vec3(0.0);
    listenerLastPos_ = listenerPos_;
    listenerHasLast_ = true;

    float ori[6];
    toAl(fwd, ori);
    toAl(up, ori + 3);
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    alListenerfv(AL_POSITION, zero);  // sources are placed relative to the ear
    alListenerfv(AL_ORIENTATION, ori);
}

// Takes one source through its states: unheard gives the voice back, paused freezes it, otherwise
// it is placed and then started, sought or read back. Needs this frame's placeListener to have
// run.
void OpenAlAudio::syncVoice(AudioSource& s, Voice& v, bool paused, double dt) {
    const bool heard = s.clip && s.isPlaying() && s.isActiveAndEnabled();
    if (!heard) {
        if (v.source) release(v);
        return;
    }
    if (paused) {
        // Everything holds where it is; nothing ends while the game is muted.
        if (v.source) {
            ALint state = 0;
            alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING) alSourcePause(v.source);
        }
        return;
    }
    // Nothing to play, so the source ends before a voice is taken for it.
    if (s.clip->frames() == 0) {
        s.endedOnDevice();
        return;
    }

    // A different play generation or clip means the voice still holds an earlier play and has to
    // be loaded afresh.
    bool restart = !v.started || v.playGen != s.playGeneration() || v.clip != s.clip.get();
    if (!v.source) {
        v.source = takeSource();
        if (!v.source) {
            s.advance(dt);  // no voice free: the source keeps time silently
            return;
        }
        restart = true;
    }
    const unsigned src = v.source;

    // Where it is and how it moves.
    double dopplerShift = 1.0;
    if (s.spatial) {
        const Vec3 pos = s.object().position();
        if (v.hasLastPos && dt > 0.0 && glm::length(pos - v.lastPos) < kTeleport)
            v.velocity = (pos - v.lastPos) / dt;
        else
            v.velocity = Vec3(0.0);
        v.lastPos = pos;
        v.hasLastPos = true;
        const Vec3 rel = pos - listenerPos_;
        float p[3];
        toAl(rel, p);
        // Not relative, although the ear is already subtracted: the listener sits at zero, and
        // this way its orientation still decides what is left and right.
        alSourcei(src, AL_SOURCE_RELATIVE, AL_FALSE);
        alSourcefv(src, AL_POSITION, p);
        // Volume falls as minimum over distance: with a minimum of 5, a source 20 m away plays at
        // 0.25. The floor of 0.01 keeps that minimum above zero, and the maximum is never allowed
        // below it.
        const double minD = std::max(0.01, s.minDistance);
        alSourcef(src, AL_REFERENCE_DISTANCE, static_cast<float>(minD));
        alSourcef(src, AL_MAX_DISTANCE, static_cast<float>(std::max(minD, s.maxDistance)));
        alSourcef(src, AL_ROLLOFF_FACTOR, 1.0f);
        const double dist = glm::length(rel);
        if (s.dopplerLevel > 0.0 && dist > 1e-6) {
            const Vec3 toEar = -rel / dist;
            // Keeps both terms of the ratio at 1 % of the speed of sound or more, so it never
            // divides by zero or turns negative. At level 1, a source nearing a still ear at 34.33
            // m/s gives 343.3 / 308.97, a pitch about 1.11 times higher.
            const double limit = kSpeedOfSound / s.dopplerLevel * 0.99;
            const double vls = std::min(glm::dot(listenerVel_, toEar), limit);
            const double vss = std::min(glm::dot(v.velocity, toEar), limit);
            dopplerShift = (kSpeedOfSound - s.dopplerLevel * vls) / (kSpeedOfSound - s.dopplerLevel * vss);
        }
    } else {
        // A pooled voice may have been spatial before, so position and roll-off are set back: on
        // the ear, with no loss over distance.
        const float zero[3] = {0.0f, 0.0f, 0.0f};
        alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcefv(src, AL_POSITION, zero);
        alSourcef(src, AL_ROLLOFF_FACTOR, 0.0f);
    }
    alSourcef(src, AL_GAIN, static_cast<float>(std::clamp(s.volume, 0.0, 1.0)));
    // Bounds the product, not just the source's pitch, since the doppler ratio alone can reach 100
    // near its limit.
    alSourcef(src, AL_PITCH, static_cast<float>(std::clamp(s.pitch * dopplerShift, 0.01, 10.0)));
    alSourcei(src, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);

    if (restart) {
        if (!buffers_.count(s.clip.get()) && s.clip->makeSlice && (!s.clip->made() || upload_.clip == s.clip)) {
            // Still being made (or handed to the device) a slice a frame: it
            // starts once it is there, ahead of anything else waiting.
            auto& q = preloadQueue_;
            // This runs each frame until the sound starts, so the clip is removed before it is put
            // in front, which keeps it in the queue once. The voice stays taken meanwhile.
            q.erase(std::remove(q.begin(), q.end(), s.clip), q.end());
            q.push_front(s.clip);
            return;
        }
        const unsigned buf = bufferFor(s.clip);
        // OpenAL does not let the buffer of a playing source be changed, so the voice stops first.
        // The offset needs the buffer attached, and is set before playing so that no sound comes
        // from the wrong place.
        alSourceStop(src);
        alSourcei(src, AL_BUFFER, static_cast<ALint>(buf));
        alSourcef(src, AL_SEC_OFFSET, static_cast<float>(std::min(s.time(), s.clip->length())));
        alSourcePlay(src);
        v.started = true;
        v.playGen = s.playGeneration();
        // The start already used the source's time, so a seek made before it must not be applied
        // again.
        v.seekGen = s.seekGeneration();
        v.clip = s.clip.get();
        return;
    }
    // Has to come before the read-back below, which would otherwise overwrite the new time with
    // the device's old one.
    if (v.seekGen != s.seekGeneration()) {
        alSourcef(src, AL_SEC_OFFSET, static_cast<float>(s.time()));
        v.seekGen = s.seekGeneration();
    }
    ALint state = 0;
    alGetSourcei(src, AL_SOURCE_STATE, &state);
    if (state == AL_PAUSED) {
        alSourcePlay(src);  // back from the global pause
    } else if (state == AL_STOPPED || state == AL_INITIAL) {
        // Restarts and releases do not lead here, so a stopped voice means that the clip ran to
        // its end.
        s.endedOnDevice();
        release(v);
    } else {
        ALfloat t = 0.0f;
        alGetSourcef(src, AL_SEC_OFFSET, &t);
        s.setTimeFromDevice(t);
    }
}

void OpenAlAudio::sync(Scene&, const AudioMixer& mixer, double dt) {
    if (lost_) {
        for (auto& [s, v] : voices_)
            if (!mixer.paused() && s->isActiveAndEnabled()) s->advance(dt);
        return;
    }
    // OpenAL calls act on whichever context is current, and another instance may have set its own.
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
    sinceDeviceCheck_ += dt;
    if (sinceDeviceCheck_ >= 1.0) {
        sinceDeviceCheck_ = 0.0;
        checkDevice();
        if (lost_) return;
    }
    placeListener(dt);
    alListenerf(AL_GAIN, static_cast<float>(std::clamp(mixer.masterVolume, 0.0, 1.0)));
    // Nothing called from here may add or remove entries of voices_, as that could invalidate the
    // iteration.
    for (auto& [s, v] : voices_) syncVoice(*s, v, mixer.paused(), dt);

    // Not in the launch's first frame, which is to show as soon as it can.
    if (syncs_++ > 0) preloadSome();
}

// One clip a frame from the waiting list, so none of them stalls a frame at
// its first play; a clip made in slices takes one slice a frame, and a long
// one reaches the device a piece a frame after that.
void OpenAlAudio::preloadSome() {
    // An unfinished upload takes the whole turn. At 262144 samples a piece, a clip of 600000 needs
    // three turns, ending at 262144, 524288 and 600000, and goes to the device in the third.
    if (Upload& u = upload_; u.clip) {
        const std::vector<float>& data = u.clip->data();
        const std::size_t n = data.size();
        const std::size_t to = std::min(n, u.done + kUploadPiece);
        convert(data, u.pcm, u.done, to);
        u.done = to;
        if (to == n) {
            upload(u.clip, u.pcm);
            // Reset only after the call, which reads the clip and samples through references to u.
            u = Upload{};
        }
        return;
    }
    while (!preloadQueue_.empty()) {
        ClipPtr c = preloadQueue_.front();
        if (buffers_.count(c.get())) {
            preloadQueue_.pop_front();
            continue;
        }
        // An unfinished clip stays at the front, so the next turn goes on with it.
        if (!c->makeSome()) break;
        preloadQueue_.pop_front();
        const std::vector<float>& data = c->data();
        if (data.size() <= kUploadPiece) {
            bufferFor(c);
        } else {
            upload_.clip = c;
            upload_.pcm.assign(data.size(), 0);
        }
        break;
    }
}

// Sized and zeroed first, so the caller gets full-length silence if nothing can render: 480 frames
// give 960 floats.
void OpenAlAudio::renderSamples(std::vector<float>& out, int frames) {
    out.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
    if (!loopback_) return;
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device_, "alcRenderSamplesSOFT"));
    if (render) render(device_, out.data(), frames);
}

// Does not return null: if OpenAL cannot open, SilentAudio takes its place.
std::unique_ptr<AudioBackend> openAudioDevice(Scene& scene, Log& log) {
    if (auto a = OpenAlAudio::open(scene, log)) return a;
    return std::make_unique<SilentAudio>(scene);
}

}  // namespace eng
