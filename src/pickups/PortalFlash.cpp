/*
 * Watches the saved map number and, on a change, starts a countdown that fades the flash image
 * from opaque to clear.
 */
#include "pickups/PortalFlash.h"

#include "platform/core/KeyValueStore.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Ui.h"

#include <algorithm>

int PortalFlash::shownMap() { return saveMap_.exists(store()) ? saveMap_.get(store()) : 1; }

void PortalFlash::start() {
    if (!flash)
        if (eng::Object* hud = scene().find("Hud")) flash = hud->get<eng::Image>();
    // Read here so that the first update finds no change to flash for.
    map_ = shownMap();
}

void PortalFlash::update() {
    const int map = shownMap();
    if (map != map_) {
        map_ = map;
        left_ = kSeconds;
    }
    if (!flash || left_ <= 0.0) return;
    left_ = std::max(0.0, left_ - time().deltaTime());
    // Full white over the cut, then clearing.
    const double k = left_ / kSeconds;
    // Squared: half the time left gives 0.25.
    flash->color.a = static_cast<float>(k * k);
}
