#pragma once
// Switches the portal spawner on once portals are unlocked.
#include "platform/core/Component.h"

class AddPortal;

class GenerateControl : public eng::Behaviour<GenerateControl> {
public:
    AddPortal* addPortal = nullptr;

    void awake() override { PortalGenerate(); }
    void PortalGenerate();
};
