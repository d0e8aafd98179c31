#pragma once
// Seam for the trail effect behind a rear wheel, which a later issue builds.
// The garage's car manager already calls onStart() of the new model's two
// rear-wheel emitters when a model goes on the road; the emitter objects
// exist in the scene but carry no AddEffectsWeel yet, so that call is
// skipped. The later issue adds this component to the emitters and gives
// onStart() its body.

#include "platform/Component.h"

class AddEffectsWeel : public eng::Behaviour<AddEffectsWeel> {
public:
    void onStart();
};
