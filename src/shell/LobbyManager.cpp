/*
 * Leaves the lobby by showing the next window and hiding its own object, and works out the rating
 * button afresh from the saved keys.
 */
#include "shell/LobbyManager.h"

#include "platform/core/KeyValueStore.h"
#include "platform/core/Object.h"

void LobbyManager::RefreshLobby() {
    if (!ButtonRate) return;
    ButtonRate->hide();
    // A best of 100 keeps the button hidden, 101 shows it, unless a saved "RateLater" of 2 hides
    // it again.
    if (store().exists("Player Best") && store().getInt("Player Best") > kRateFromBest) {
        ButtonRate->show();
        if (store().exists("RateLater") && store().getInt("RateLater") == 2) ButtonRate->hide();
    }
}

void LobbyManager::Button_RunGame() {
    if (WingowTutorial) WingowTutorial->show();
    object().hide();
}

void LobbyManager::Button_GarageWindow() {
    if (WingowGarage) WingowGarage->show();
    object().hide();
}

void LobbyManager::remapRefs(const eng::RefRemap& r) {
    r(WingowTutorial);
    r(WingowGarage);
    r(ButtonRate);
}
