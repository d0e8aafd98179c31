#pragma once
// The garage window. Until the garage itself is built only the operations
// other windows call are declared, so the menu button, the lifecycle and the
// garage can be built side by side; they do nothing yet.

#include "platform/core/Component.h"
#include "run/MenuSoundButtons.h"
#include "run/SoundListControl.h"  // MenuSoundButtons::remapRefs needs it whole

class MenuWindowControl : public eng::Behaviour<MenuWindowControl, MenuSoundButtons> {
public:
    void ButtonClose();        // closes the garage: back into the race, or to the lobby
    void ButtonShop();         // opens the shop over the garage
    void LoadSaveCountCar();   // previews the saved car
    void LoadSaveCountMap();   // previews the saved map
    void LoadProgressBar();    // the two stat bars from the saved progress
    void LoadStateLockCar();   // lock overlays of the cars
    void LoadStateLockMap();   // lock overlays of the maps
    void LoadActiveCar();
    void LoadActiveMap();
    void ShowWindow();
    void HideWindow();

    void remapRefs(const eng::RefRemap& r) override { MenuSoundButtons::remapRefs(r); }
};
