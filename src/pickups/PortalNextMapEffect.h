/*
 * Polls nextMapOn every update, so another component starts the effect just by setting the flag.
 */
#pragma once
// The short effect shown when a portal is taken.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace eng {
class Object;
}

class PortalNextMapEffect : public eng::Behaviour<PortalNextMapEffect> {
public:
    eng::Object* effect = nullptr;
    bool nextMapOn = false;

    // Seconds between showing and hiding.
    static constexpr double kShownFor = 1.0;

    void update() override { Show(); }
    void Show();

    void remapRefs(const eng::RefRemap& r) override { r(effect); }

private:
    eng::Routine HideLater();
};
