#pragma once
// Skeleton for a later issue (the crash window): only the operations the car
// calls are declared. Nothing in the scene carries it yet, so the car's
// reference to it stays null and the car skips these calls.

#include "platform/core/Component.h"

class CrashWindowControl : public eng::Behaviour<CrashWindowControl> {
public:
    void CrashNow();  // the window has just been shown after a crash
    void WaveOn();    // switches the chasing wave back on for a new game
};
