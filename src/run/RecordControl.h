#pragma once
// The record marker beside the road at the best distance.
#include "platform/core/Component.h"

class RecordControl : public eng::Behaviour<RecordControl> {
public:
    int bestCount = 0;

    static constexpr double kSide = 19.0;  // just beyond the right road edge
    static constexpr int kShownAbove = 20; // a best this short keeps the marker where the scene put it

    void start() override;
    void UpdateRecord();
};
