#pragma once
// The distances ahead of the player's car at which everything on the road is
// placed. One object carries them and every spawner and pooled object points
// at it, so a scene that changes a value changes it for all of them.
#include "platform/core/Component.h"

class AddControl : public eng::Behaviour<AddControl> {
public:
    float Min_DistRandom = 150.0f;  // near edge of the placement window, ahead of the car
    float Max_DistRandom = 450.0f;  // far edge; 1.5x this is where picked-up bonuses come back
    float Max_dopDistMagnet = 300.0f;
    float Max_dopDistGhost = 300.0f;
    float Max_dopDistX5 = 300.0f;
    float Max_dopDistPortal = 300.0f;

    // The values a pooled object uses when the scene gave it no settings.
    static const AddControl& defaults();
};
