#pragma once
// A portal moves the run to another map between two frames: a short white
// flash over the screen hides the cut. Looks only; the map change itself is
// the portal's.

#include "platform/core/Component.h"
#include "platform/core/KeptInt.h"

namespace eng {
class Image;
}

class PortalFlash : public eng::Behaviour<PortalFlash> {
public:
    eng::Image* flash = nullptr;  // full-screen, clear otherwise; found on "Hud" if unset

    static constexpr double kSeconds = 0.45;

    void start() override;
    void update() override;
    void remapRefs(const eng::RefRemap& r) override { r(flash); }

private:
    int shownMap();
    eng::KeptInt saveMap_{"SaveMap"};
    int map_ = 0;
    double left_ = 0.0;
};
