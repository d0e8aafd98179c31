#pragma once
// The race flag and the restart that a control may call.
//
// Seam: the garage window (MenuWindowControl) is a later issue; its
// reference stays null and RestartGame skips the garage's ButtonClose()
// while it is.

#include "platform/core/Component.h"

class MenuWindowControl;

class EventManager : public eng::Behaviour<EventManager> {
public:
    bool raceIsRun = false;  // true from the first run start of the launch on, never reset
    MenuWindowControl* menuWindowControl = nullptr;

    void RestartGame();
    void remapRefs(const eng::RefRemap& r) override;
};
