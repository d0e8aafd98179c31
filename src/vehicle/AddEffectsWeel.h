#pragma once
// The tyre trail behind a rear wheel: a copy of a trail template that follows
// the wheel's emitter, its trail the shorter the faster the car goes (a
// trail point lives 20 s at a standstill, 1 s above 120 km/h). At a crash the
// copy stays where it is; a new run destroys both wheels' copies and makes
// fresh ones, steered by the flags of the player's Car.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Car;
class CarControl;

class AddEffectsWeel : public eng::Behaviour<AddEffectsWeel> {
public:
    // Template of the trail: tagged "SkidTrail", with a TrailRenderer.
    eng::Object* WeelEffect = nullptr;
    eng::ObjectRef WeelEffectNew;  // the current copy (another's hands may destroy it)
    bool parrentEffect = false;    // set when a copy is made
    CarControl* m_Car = nullptr;
    Car* player = nullptr;

    // Makes a new copy of the template at the wheel, trail time 20.
    void onStart();

    void awake() override;  // takes the car's controller and Car from the parents when not set
    void update() override;
    void remapRefs(const eng::RefRemap& r) override;

    // The trail time for a whole-number speed, or a negative number where
    // the time is left as it was (5, 50, 74, 75, 119 and 120 km/h).
    static double trailTimeFor(int speedKmH);

private:
    void setTrailTime(double seconds);
};
