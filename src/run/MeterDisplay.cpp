/*
 * Turns the player's z into a distance each frame and keeps it in meterCount, which the crash text
 * and the saved record reuse without measuring again.
 */
#include "run/MeterDisplay.h"

#include "platform/core/KeyValueStore.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Ui.h"
#include "run/BestDisplay.h"

#include <cmath>
#include <string>

// z 148.9 gives (148 - 38) / 10 = 11; z from 29 to just under 48 gives 0.
int MeterDisplay::distanceAt(double z) {
    const auto whole = static_cast<long long>(std::trunc(z));
    return static_cast<int>((whole - 38) / 10);
}

void MeterDisplay::update() {
    if (!player) return;
    meterCount = distanceAt(player->position().z);
    // The text is rebuilt only when the number changes.
    if (meterDisp && (!anyShown_ || shown_ != meterCount)) {
        meterDisp->setArgs({std::to_string(meterCount)}, "{0}M");
        shown_ = meterCount;
        // Without this flag a first count of 0 would equal the initial shown_ and not be drawn.
        anyShown_ = true;
    }
}

void MeterDisplay::MeterCrash() {
    if (meterDispCrash) meterDispCrash->text = std::to_string(meterCount);
}

void MeterDisplay::SaveRecord() {
    // A tie writes nothing.
    if (store().getInt("Player Best") >= meterCount) return;
    store().setInt("Player Best", meterCount);
    if (eng::Object* ec = scene().find("EventControl"))
        if (auto* best = ec->get<BestDisplay>()) best->UpdateRecord();
}

void MeterDisplay::remapRefs(const eng::RefRemap& r) {
    r(meterDisp);
    r(meterDispCrash);
    r(player);

}
