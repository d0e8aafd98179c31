#pragma once
// On "EventControl": driving through a magnet switches the magnet on.
#include "platform/core/Component.h"

class DisplayBonusControl;

class MagnetEvent : public eng::Behaviour<MagnetEvent> {
public:
    DisplayBonusControl* displayBonusControl = nullptr;

    void onTriggerEnter(eng::Collider& other) override;

    void remapRefs(const eng::RefRemap& r) override;
};
