#pragma once
// Takes a just-begun game straight into a run, as a player tapping at once
// would: the loading screen's end, the share window closed, the lobby's run
// button, the start screen's start button. Call it after the first frame
// (the car's start step freezes it).
#include "platform/core/Scene.h"
#include "run/MenuButtonControl.h"
#include "shell/InterfaceManager_v2.h"
#include "shell/LobbyManager.h"
#include "windows/ShareManager.h"
#include "windows/TutorialWindowControl.h"

namespace testsupport {

inline bool startRun(eng::Scene& s) {
    auto* shell = s.findComponent<InterfaceManager_v2>();
    if (!shell) return false;
    shell->FinishLoading();
    // Skipping the loading screen skips the second after which the menu
    // button hides the windows that start shown: hide them as it would.
    if (auto* menu = s.findComponent<MenuButtonControl>())
        for (eng::Object* w : {menu->windowMenu, menu->windowShop, menu->windowCrash, menu->windowReward, menu->windowNoMoney})
            if (w) w->hide();
    if (auto* share = s.findComponent<ShareManager>()) share->Close();
    auto* lobby = s.findComponent<LobbyManager>();
    if (!lobby) return false;
    lobby->Button_RunGame();
    auto* start = s.findComponent<TutorialWindowControl>();
    if (!start) return false;
    start->SkipWindow();
    return true;
}

}  // namespace testsupport
