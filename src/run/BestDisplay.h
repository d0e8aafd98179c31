#pragma once
// On "EventControl": the best distance, shown in the crash window.
#include "platform/core/Component.h"

namespace eng {
class Text;
}

class BestDisplay : public eng::Behaviour<BestDisplay> {
public:
    int bestCount = 0;
    eng::Text* bestDispCrash = nullptr;

    void awake() override;
    void UpdateRecord();

    void remapRefs(const eng::RefRemap& r) override;
};
