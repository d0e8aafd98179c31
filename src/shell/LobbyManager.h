#pragma once
// The lobby, the first screen: the run button leads to the start screen,
// the garage button to the garage; the rating button shows once the best
// distance is over 100 and the player has not decided on a rating.

#include "platform/core/Component.h"

namespace eng {
class Object;
}

class LobbyManager : public eng::Behaviour<LobbyManager> {
public:
    static constexpr int kRateFromBest = 100;  // the best must be above this

    eng::Object* WingowTutorial = nullptr;  // the start screen
    eng::Object* WingowGarage = nullptr;
    eng::Object* ButtonRate = nullptr;

    void Button_RunGame();
    void Button_GarageWindow();
    // Shows or hides the rating button; runs each time the lobby shows.
    void RefreshLobby();

    void onEnable() override { RefreshLobby(); }
    void remapRefs(const eng::RefRemap& r) override;
};
