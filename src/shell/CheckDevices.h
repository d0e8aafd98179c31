#pragma once
// What kind of device the game runs on, as the next-unlock banner asks it.

#include "platform/core/Component.h"

#include <string>

class CheckDevices : public eng::Behaviour<CheckDevices> {
public:
    std::string device = "iPhone";  // "iPad" on such devices

    void awake() override;
};
