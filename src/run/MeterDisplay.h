#pragma once
// On "EventControl": the distance of the current run, shown each frame and
// stored as the best at a crash when it beats it.
#include "platform/core/Component.h"

namespace eng {
class Object;
class Text;
}  // namespace eng

class MeterDisplay : public eng::Behaviour<MeterDisplay> {
public:
    int meterCount = 0;
    eng::Text* meterDisp = nullptr;       // on the run screen
    eng::Text* meterDispCrash = nullptr;  // in the crash window
    eng::Object* player = nullptr;

    // The distance unit: the car's z truncated, less 38, tenths truncated
    // towards zero. The start at z 40 shows 0.
    static int distanceAt(double z);

    void update() override;
    void MeterCrash();
    void SaveRecord();

    void remapRefs(const eng::RefRemap& r) override;

private:
    int shown_ = 0;
    bool anyShown_ = false;
};
