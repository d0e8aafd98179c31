/*
 * Polls the car's crash counter each frame and sets off the effects when it differs from seen_.
 * The particles, shake and sound then start together and run by themselves, while the flash is
 * armed here and faded by the following frames.
 */
#include "vehicle/CrashEffects.h"

#include "platform/core/Audio.h"
#include "platform/core/Object.h"
#include "platform/core/Render.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Ui.h"
#include "run/Car.h"
#include "vehicle/CameraControl.h"

#include <algorithm>

void CrashEffects::start() {
    // Crashes counted before this start are not shown.
    seen_ = car ? car->crashCount : 0;
    // The run screen's root picture, clear until a crash.
    if (!flash)
        if (eng::Object* hud = scene().find("Hud")) flash = hud->get<eng::Image>();
    if (flash) flash->color.a = 0.0f;
}

void CrashEffects::update() {
    if (flash && flashLeft_ > 0.0) {
        flashLeft_ = std::max(0.0, flashLeft_ - time().deltaTime());
        // Squaring makes the flash drop fast and then linger: halfway through, k is 0.5 and alpha
        // is 0.8 * 0.25 = 0.2.
        const double k = flashLeft_ / kFlashSeconds;
        flash->color.a = static_cast<float>(kFlashAlpha * k * k);
    }
    if (!car || car->crashCount == seen_) return;
    seen_ = car->crashCount;
    // Both ride on the wreck, which the crash put where the car hit.
    for (eng::ParticleSystem* ps : {debris, sparks})
        if (ps) ps->play();
    if (flash) {
        flashLeft_ = kFlashSeconds;
        flash->color.a = static_cast<float>(kFlashAlpha);
    }
    if (cameraControl) cameraControl->Shake(kShakeSeconds, kShakeMetres);
    if (hit) hit->play();
}

void CrashEffects::remapRefs(const eng::RefRemap& r) {
    r(car);
    r(cameraControl);
    r(flash);
    r(debris);
    r(sparks);
    r(hit);
}
