/*
 * Turns ghost mode on when a ghost pickup enters the trigger and off again in WaitGhost. Both ends
 * switch the same two things, the collision between the car's and the traffic's layers and the
 * car's ghost look, so a change to one needs its opposite in the other.
 */
#include "pickups/GhostEvent.h"

#include "pickups/CarRenderControl.h"
#include "pickups/DisplayBonusControl.h"
#include "pickups/GhostControl.h"
#include "platform/core/Object.h"
#include "platform/core/Physics.h"
#include "platform/core/Services.h"

void GhostEvent::onTriggerEnter(eng::Collider& other) {
    eng::Object& o = other.object();
    if (!o.compareTag("Ghost")) return;
    if (displayBonusControl)
        DisplayBonusControl::StartBar(displayBonusControl->Ghost, displayBonusControl->gGhost,
                                      displayBonusControl->ghostOn);
    if (carRenderControl) carRenderControl->GhostOn();
    services().physics().setLayerCollision(kCarLayer, kTrafficLayer, false);
    // The tag is on the collider's own object, while the pickup's control is looked up through its
    // parents.
    if (auto* c = o.getInParent<GhostControl>()) c->PickItem();
}

void GhostEvent::WaitGhost() {
    services().physics().setLayerCollision(kCarLayer, kTrafficLayer, true);
    if (carRenderControl) carRenderControl->GhostOff();
}

void GhostEvent::remapRefs(const eng::RefRemap& r) {
    r(displayBonusControl);
    r(carRenderControl);

}
