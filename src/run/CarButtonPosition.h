#pragma once
// Holds the steering value and keeps the two steering buttons travelling
// 38 units behind the car.

#include "platform/core/Component.h"

class CarButtonPosition : public eng::Behaviour<CarButtonPosition> {
public:
    static constexpr double kBehindCar = 38.0;

    float buttonPositionX = 0.0f;  // fixed x of the holder, a scene value
    float buttonPositionZ = 0.0f;  // the car's z, refreshed each frame
    float posH = 0.0f;             // -1 left, 0 straight, +1 right

    void update() override;

private:
    const eng::Object* player_ = nullptr;  // looked up by name until found, then kept
};
