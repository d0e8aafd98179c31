#pragma once
// Clean-up of a trail piece that was left behind: once the piece hangs under
// a top-level holder (its parent has no parent), it goes m_PersistTime
// seconds later. A piece without a parent is left alone.

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

class SkidTrail : public eng::Behaviour<SkidTrail> {
public:
    float m_PersistTime = 0.0f;  // seconds

    void start() override;

private:
    eng::Routine WatchParent();
    // Asking again each frame would change nothing: the first request stands.
    bool asked_ = false;
};
