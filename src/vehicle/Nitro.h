#pragma once
// Nitro: while fired, a forward push that fades with the tank and a top
// speed raised by 60 km/h. It fires only when the scene sets isActive.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {
class Rigidbody;
class ParticleSystem;
}  // namespace eng

class Car;

class Nitro : public eng::Behaviour<Nitro> {
public:
    float maxDauration = 10.0f;  // seconds of a full tank
    float addForce = 400.0f;
    float minForce = 0.0f;   // addForce * 0.5, set at start
    float restTime = 0.0f;   // seconds left, full at start
    bool isActive = false;
    eng::Vec3 forceVector{0.0};
    float carTopSpeed = 0.0f;

    void start() override;
    void fixedUpdate() override;
    void lateUpdate() override;
    void remapRefs(const eng::RefRemap& r) override;

private:
    Car* car_ = nullptr;
    eng::Rigidbody* body_ = nullptr;
    eng::ParticleSystem* effect_ = nullptr;
};
