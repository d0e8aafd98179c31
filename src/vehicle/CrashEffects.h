#pragma once
// What a player sees and hears at a crash, on top of the wreck and its fire:
// a short shake of the camera, a white flash, a burst of debris and sparks
// where the car hit, and a heavy hit under the explosion. Looks and sound
// only: the crash itself and the frozen wreck are the car's.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {
class AudioSource;
class Image;
class ParticleSystem;
}  // namespace eng

class Car;
class CameraControl;

class CrashEffects : public eng::Behaviour<CrashEffects> {
public:
    Car* car = nullptr;                       // whose crashes are shown
    CameraControl* cameraControl = nullptr;   // shaken
    eng::Image* flash = nullptr;              // full-screen, clear between crashes; found on "Hud" if unset
    eng::ParticleSystem* debris = nullptr;    // bursts, on the wreck
    eng::ParticleSystem* sparks = nullptr;
    eng::AudioSource* hit = nullptr;

    static constexpr double kFlashSeconds = 0.35;
    static constexpr double kFlashAlpha = 0.8;
    static constexpr double kShakeSeconds = 0.45;
    static constexpr double kShakeMetres = 0.35;

    void start() override;
    void update() override;
    void remapRefs(const eng::RefRemap& r) override;

private:
    int seen_ = 0;
    double flashLeft_ = 0.0;
};
