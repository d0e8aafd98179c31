#pragma once
// The car's driving status and the multicast events through which the
// controller, the brakes and traction control say what the car is doing.
// The status events fire on every physics step in which their status holds,
// so a subscriber reads them as "the car is in this status now".

#include "platform/core/Event.h"

class Wheel;

enum class CarStause : int { Forward = 0, Stopped = 1, Backward = 2, Braking = 3, Neutral = 4 };

// "Forward", "Stopped", "Backward", "Braking" or "Neutral".
inline const char* carStauseName(CarStause s) {
    switch (s) {
        case CarStause::Forward: return "Forward";
        case CarStause::Stopped: return "Stopped";
        case CarStause::Backward: return "Backward";
        case CarStause::Braking: return "Braking";
        case CarStause::Neutral: return "Neutral";
    }
    return "Unknown";
}

using CarStatusChangeListner = eng::Event<>;
using OnFrontLightsTrigger = eng::Event<bool>;
using OnABS_Working = eng::Event<>;
using OnTCSHandler = eng::Event<Wheel&>;
