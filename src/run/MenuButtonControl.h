#pragma once
// Skeleton for a later issue (window navigation): only the member the car
// uses is declared. Nothing in the scene carries it yet, so the car's
// reference to it stays null.

#include "platform/Component.h"
#include "platform/Object.h"

class MenuButtonControl : public eng::Behaviour<MenuButtonControl> {
public:
    eng::Object* windowCrash = nullptr;  // the crash window object a crash makes visible
    void remapRefs(const eng::RefRemap& r) override { r(windowCrash); }
};
