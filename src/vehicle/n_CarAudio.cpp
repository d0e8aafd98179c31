/*
 * Sounds the engine from one or four looping sources whose pitch and volume follow the engine
 * speed and, with four, the throttle. Each frame update measures the distance to the camera, adds
 * the sources when it comes into range and removes them when it leaves. In between it rewrites
 * pitch and volume. A CarAudio, if there is one, gates the volume: the loops run on silently while
 * its engine clip is not playing.
 */
#include "vehicle/n_CarAudio.h"

#include "platform/core/Random.h"
#include "platform/core/Render.h"
#include "platform/core/Scene.h"
#include "run/Car.h"
#include "vehicle/CarAudio.h"
#include "vehicle/CarControl.h"

#include <algorithm>
#include <cmath>

void n_CarAudio::start() {
    m_Car = object().get<CarControl>();
    if (!carAudio) carAudio = object().get<CarAudio>();
}

const eng::Object* n_CarAudio::mainCamera() {
    // The first pass uses the cached cameras. If none of them is live the cache is rebuilt and the
    // second pass has the last word, so null means that no live camera was found.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const eng::Object* best = nullptr;
        int bestDepth = 0;
        for (const CameraRef& c : cameras_) {
            // The object reference tells whether the camera still exists, so it has to be tested
            // before c.camera is touched.
            const eng::Object* o = c.object.get();
            if (!o || !c.camera->isActiveAndEnabled()) continue;
            if (!best || c.camera->depth > bestDepth) {
                best = o;
                bestDepth = c.camera->depth;
            }
        }
        if (best || attempt == 1) return best;
        // None of the known cameras is live: look again, hidden ones included.
        cameras_.clear();
        for (eng::Component* comp : scene().allComponents())
            if (auto* cam = dynamic_cast<const eng::Camera*>(comp)) cameras_.push_back({&cam->object(), cam});
    }
    return nullptr;
}

bool n_CarAudio::engineRunning() const {
    if (!carAudio) return true;
    const eng::AudioSource* s = carAudio->player;
    return s && s->isPlaying() && s->clip && s->clip == carAudio->engineHigh;
}

void n_CarAudio::update() {
    // No camera, no ear: as good as out of range.
    const eng::Object* cam = mainCamera();
    const double far = static_cast<double>(maxRolloffDistance) * 2.0;
    const eng::Vec3 d = cam ? cam->position() - object().position() : eng::Vec3(far, 0.0, 0.0);
    // This is the squared distance, compared with the squared range below: at 30 m it holds 900.
    camDist = static_cast<float>(glm::dot(d, d));
    const float range = maxRolloffDistance * maxRolloffDistance;

    // Exactly at the range neither test holds, so the sound stays as it was.
    if (m_StartedSound && camDist > range) StopSound();
    if (!m_StartedSound && camDist < range) StartSound();
    if (!m_StartedSound || !m_Car || !m_Car->car) return;

    const CarEngine& engine = m_Car->car->engine;
    const float f = engine.maxRPM > 0 ? engine.currentRPM / static_cast<float>(engine.maxRPM) : 0.0f;
    // Blends from lowPitchMin at 0 rpm to lowPitchMax at maxRPM, and is capped there if the engine
    // turns faster.
    const float pitch = std::min(lowPitchMax, lowPitchMin * (1.0f - f) + lowPitchMax * f);
    const float doppler = useDoppler ? dopplerLevel : 0.0f;
    const double gate = engineRunning() ? 1.0 : 0.0;

    if (engineSoundStyle == EngineAudioOptions::Simple) {
        if (m_HighAccel) {
            m_HighAccel->pitch = pitch * pitchMultiplier * highPitchMultiplier;
            m_HighAccel->dopplerLevel = doppler;
            m_HighAccel->volume = 0.5 * gate;
        }
        return;
    }

    for (eng::AudioSource* s : {m_LowAccel, m_LowDecel})
        if (s) s->pitch = pitch * pitchMultiplier;
    for (eng::AudioSource* s : {m_HighAccel, m_HighDecel})
        if (s) s->pitch = pitch * highPitchMultiplier * pitchMultiplier;

    // Only the size of the input counts, so full negative input sounds like acceleration too.
    const float acc = std::fabs(m_Car->AccelInput);
    const float dec = 1.0f - acc;
    // The high loops come in above 20% of maxRPM and take over fully at 80%. At 50% high and low
    // are both 0.5, and bend lifts each to 0.75.
    const float high = std::clamp((f - 0.2f) / (0.8f - 0.2f), 0.0f, 1.0f);
    const float low = 1.0f - high;
    // Each fade bent towards 1, so the middle of a cross-fade does not dip.
    auto bend = [](float x) { return 1.0f - (1.0f - x) * (1.0f - x); };
    const float lowB = bend(low), highB = bend(high), accB = bend(acc), decB = bend(dec);

    if (m_LowAccel) m_LowAccel->volume = lowB * accB * 0.5f * gate;
    if (m_LowDecel) m_LowDecel->volume = lowB * decB * 0.5f * gate;
    if (m_HighAccel) m_HighAccel->volume = highB * accB * 0.5f * gate;
    if (m_HighDecel) m_HighDecel->volume = highB * decB * 0.5f * gate;
    for (eng::AudioSource* s : {m_HighAccel, m_LowAccel, m_HighDecel, m_LowDecel})
        if (s) s->dopplerLevel = doppler;
}

eng::AudioSource* n_CarAudio::SetUpEngineAudioSource(const eng::ClipPtr& clip) {
    auto& s = object().add<eng::AudioSource>();
    s.clip = clip;
    s.volume = 0.0;
    s.loop = true;
    s.spatial = true;
    // Each loop starts somewhere else in its cycle, so the four never beat in step.
    s.setTime(clip ? random().range(0.0, clip->length()) : 0.0);
    s.play();
    s.minDistance = 5.0;
    s.maxDistance = maxRolloffDistance;
    s.dopplerLevel = 0.0;
    return &s;
}

void n_CarAudio::StartSound() {
    m_HighAccel = SetUpEngineAudioSource(highAccelClip);
    if (engineSoundStyle == EngineAudioOptions::FourChannel) {
        m_LowAccel = SetUpEngineAudioSource(lowAccelClip);
        m_LowDecel = SetUpEngineAudioSource(lowDecelClip);
        m_HighDecel = SetUpEngineAudioSource(highDecelClip);
    }
    m_StartedSound = true;
}

void n_CarAudio::StopSound() {
    // Takes every audio source off this object, not just those made by StartSound, so a sound that
    // must survive belongs on another object.
    for (eng::AudioSource* s : object().getAll<eng::AudioSource>()) {
        s->stop();
        object().removeComponent(*s);
    }
    // Cleared because the sources are gone, and update tests these pointers before it uses them.
    m_LowAccel = m_LowDecel = m_HighAccel = m_HighDecel = nullptr;
    m_StartedSound = false;
}

void n_CarAudio::remapRefs(const eng::RefRemap& r) {
    r(m_LowAccel);
    r(m_LowDecel);
    r(m_HighAccel);
    r(m_HighDecel);
    r(m_Car);
    r(carAudio);
    // The cached cameras are dropped, not remapped; mainCamera gathers them again when next asked.
    cameras_.clear();
}
