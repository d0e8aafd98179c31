/*
 * Moves the record marker to the stored best distance.
 */
#include "run/RecordControl.h"

#include "platform/core/KeyValueStore.h"
#include "platform/core/Object.h"

void RecordControl::start() {
    if (store().exists("Player Best") && store().getInt("Player Best") > kShownAbove) UpdateRecord();
}

void RecordControl::UpdateRecord() {
    bestCount = store().getInt("Player Best");
    eng::Object& marker = object();
    // Inverts MeterDisplay::distanceAt: a best of 50 gives z 538, where the meter first reads 50.
    marker.setPosition({kSide, marker.position().y, bestCount * 10.0 + 38.0});
}
