/*
 * Keeps the stored best distance in bestCount and writes it to the crash window's text on request.
 */
#include "run/BestDisplay.h"

#include "platform/core/KeyValueStore.h"
#include "platform/core/Ui.h"

#include <string>

void BestDisplay::awake() {
    if (store().exists("Player Best")) bestCount = store().getInt("Player Best");
}

// Reads the store afresh, so a new record has to be saved before this call to appear.
void BestDisplay::UpdateRecord() {
    bestCount = store().getInt("Player Best");
    if (bestDispCrash) bestDispCrash->text = std::to_string(bestCount);
}

void BestDisplay::remapRefs(const eng::RefRemap& r) {
    r(bestDispCrash);
}
