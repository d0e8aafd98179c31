#pragma once
// Skeleton: the road area completes this class.
#include "platform/Component.h"

class MeterDisplay : public eng::Behaviour<MeterDisplay> {
public:
    int meterCount = 0;
    void MeterCrash();
    void SaveRecord();
};
