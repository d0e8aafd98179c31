#pragma once
// The menu button and the registry of window objects that other windows open
// and close through it. Only the registry is here so far; opening the garage,
// the pause and the start-up hiding come with the window navigation.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class MenuButtonControl : public eng::Behaviour<MenuButtonControl> {
public:
    eng::Object* windowMenu = nullptr;       // the garage, also the pause menu
    eng::Object* windowShop = nullptr;
    eng::Object* windowCrash = nullptr;      // the crash window object a crash makes visible
    eng::Object* windowReward = nullptr;
    eng::Object* windowNoMoney = nullptr;
    eng::Object* windowBonusTime = nullptr;

    void remapRefs(const eng::RefRemap& r) override {
        r(windowMenu);
        r(windowShop);
        r(windowCrash);
        r(windowReward);
        r(windowNoMoney);
        r(windowBonusTime);
    }
};
