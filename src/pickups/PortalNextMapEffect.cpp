/*
 * Uses up nextMapOn once per request: Show plays the effect, clears the flag and starts the
 * routine that hides it again.
 */
#include "pickups/PortalNextMapEffect.h"

#include "platform/core/Object.h"
#include "platform/core/Render.h"

void PortalNextMapEffect::Show() {
    if (!nextMapOn) return;
    if (effect) {
        effect->show();
        if (auto* fx = effect->get<eng::ParticleSystem>()) fx->play();
    }
    nextMapOn = false;
    startRoutine(HideLater());
}

eng::Routine PortalNextMapEffect::HideLater() {
    co_await eng::waitSeconds(kShownFor);
    if (effect) effect->hide();
    nextMapOn = false;
}
