#pragma once
// On the player's car: swaps the shading of the car's one body material
// between the normal look and the see-through ghost look.
#include "platform/core/Component.h"
#include "platform/core/Render.h"

#include <string>

class CarRenderControl : public eng::Behaviour<CarRenderControl> {
public:
    eng::MaterialPtr mat;   // the car body's material
    std::string shader1;    // normal look
    std::string shader2;    // ghost look

    void awake() override;
    void GhostOn();
    void GhostOff();
};
