#pragma once
// Traction control: while on, the drive torque goes through it and a wheel's
// torque share is lowered by a negative desired slip.

#include "platform/core/Component.h"

class Car;
class Wheel;

class TCSSystem : public eng::Behaviour<TCSSystem> {
public:
    float m_TractionControl = 1.0f;  // above 0: on
    float tcsValue = 0.0f;           // m_TractionControl kept while switched off
    Car* car = nullptr;
    Wheel* wheel = nullptr;          // the wheel handled last

    void start() override;
    void wheelsTractionSystem();
    void wheelCurrentTorquePercen(Wheel& w);
    void activateTCS();
    void deactivateTCS();
    void remapRefs(const eng::RefRemap& r) override;
};
