#pragma once
// On the player's car: swaps the car's one body material between the normal
// look and the ghost look, see-through and glowing.
#include "platform/core/Component.h"
#include "platform/core/Render.h"

#include <string>

class CarRenderControl : public eng::Behaviour<CarRenderControl> {
public:
    eng::MaterialPtr mat;   // the car body's material
    std::string shader1;    // normal look
    std::string shader2;    // ghost look
    eng::Color emission1{0.0f, 0.0f, 0.0f, 0.0f};  // the normal look's own light, kept while the ghost glows

    void awake() override;
    void GhostOn();
    void GhostOff();

private:
    bool ghosted_ = false;
};
