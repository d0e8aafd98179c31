#pragma once
// Skeleton: the road area completes this class.
#include "platform/Component.h"

class RecordControl : public eng::Behaviour<RecordControl> {
public:
    int bestCount = 0;
    void UpdateRecord();
};
