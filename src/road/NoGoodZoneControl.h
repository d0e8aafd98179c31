#pragma once
// A clear zone: when another pooled object's zone touches this one, that
// object is moved elsewhere, so nothing on the road stands on top of
// anything else.
#include "platform/core/Component.h"

class NoGoodZoneControl : public eng::Behaviour<NoGoodZoneControl> {
public:
    void onTriggerEnter(eng::Collider& other) override { Clash(other); }
    void onTriggerStay(eng::Collider& other) override { Clash(other); }

    // Moves the owner of the other zone (never this zone's own owner).
    void Clash(eng::Collider& other);
};
