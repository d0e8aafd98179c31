#pragma once
// On "EventControl": driving through a ghost pickup makes the car a ghost
// that passes through traffic until the ghost bar is empty.
#include "platform/core/Component.h"

class CarRenderControl;
class DisplayBonusControl;

class GhostEvent : public eng::Behaviour<GhostEvent> {
public:
    DisplayBonusControl* displayBonusControl = nullptr;
    CarRenderControl* carRenderControl = nullptr;

    // The player's car's layer and the traffic's.
    static constexpr int kCarLayer = 8;
    static constexpr int kTrafficLayer = 9;

    void onTriggerEnter(eng::Collider& other) override;
    void WaitGhost();

    void remapRefs(const eng::RefRemap& r) override;
};
