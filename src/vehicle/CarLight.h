#pragma once
// Seam for the car's lamps (FrontLight, BrakeLight, RevLights), which a
// later issue builds on this base. The controller already enables every
// lamp it finds on the car when it becomes active; until the lamps exist
// the car carries none and that step finds nothing.

#include "platform/Component.h"

class CarLight : public eng::Component {};
