#pragma once
// The engine's note: up to four looping sources (low and high revs, each on
// and off the throttle) whose pitch follows the engine speed and whose
// volumes cross-fade between 20 % and 80 % of the red line. The sources exist
// only while the camera is within earshot.
//
// It plays beside CarAudio's single source (the rush of tyres and wind, and
// the explosion), and only while that source plays its engine loop: the
// engine is heard from the run's start, falls silent at a crash (under the
// explosion, at the wreck) and while the game is paused, as the race's
// lifecycle switches the car's sound. A car without a CarAudio plays always.

#include "platform/core/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <vector>

namespace eng {
class Camera;
}
class CarControl;
class CarAudio;

enum class EngineAudioOptions : int { Simple = 0, FourChannel = 1 };

class n_CarAudio : public eng::Behaviour<n_CarAudio> {
public:
    EngineAudioOptions engineSoundStyle = EngineAudioOptions::FourChannel;
    eng::ClipPtr lowAccelClip;
    eng::ClipPtr lowDecelClip;
    eng::ClipPtr highAccelClip;
    eng::ClipPtr highDecelClip;
    float pitchMultiplier = 1.0f;
    float lowPitchMin = 1.0f;
    float lowPitchMax = 6.0f;
    float highPitchMultiplier = 0.25f;  // the high loops' pitch relative to the low ones
    float maxRolloffDistance = 30.0f;   // m: audible range and the sources' maximum distance
    float dopplerLevel = 1.0f;
    bool useDoppler = true;

    eng::AudioSource* m_LowAccel = nullptr;
    eng::AudioSource* m_LowDecel = nullptr;
    eng::AudioSource* m_HighAccel = nullptr;
    eng::AudioSource* m_HighDecel = nullptr;
    bool m_StartedSound = false;
    CarControl* m_Car = nullptr;
    float camDist = 0.0f;  // squared distance to the camera, this frame

    // The car's single sound source whose engine loop lets the engine be heard;
    // found on the car when not set.
    CarAudio* carAudio = nullptr;

    void start() override;
    void update() override;

    void StartSound();
    void StopSound();

    void remapRefs(const eng::RefRemap& r) override;

private:
    eng::AudioSource* SetUpEngineAudioSource(const eng::ClipPtr& clip);
    const eng::Object* mainCamera();
    bool engineRunning() const;

    // The scene's cameras, gathered once; the enabled one with the highest
    // depth is the one that draws and hears.
    struct CameraRef {
        eng::ObjectRef object;
        const eng::Camera* camera;
    };
    std::vector<CameraRef> cameras_;
};
