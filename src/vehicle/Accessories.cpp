/*
 * Caches pointers to the optional aids found on the car, and the EPS switches do nothing while
 * that pointer is null.
 */
#include "vehicle/Accessories.h"

#include "platform/core/Object.h"
#include "run/Car.h"
#include "vehicle/EPSSystem.h"
#include "vehicle/Nitro.h"
#include "vehicle/TCSSystem.h"
#include "vehicle/Wings.h"

// Needs car set first; Nitro is searched through the children.
void Accessories::OnEnabled() {
    const eng::Object& o = car->object();
    tcsSystem = o.get<TCSSystem>();
    epsSystem = o.get<EPSSystem>();
    nitro = o.getInChildren<Nitro>();
    wings = o.get<Wings>();
}

void Accessories::enableEPS() {
    if (epsSystem) epsSystem->setEnabled(true);
}

void Accessories::disableEPS() {
    if (epsSystem) epsSystem->setEnabled(false);
}
