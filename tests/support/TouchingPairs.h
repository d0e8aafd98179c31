#pragma once
// Feeds the contact dispatcher one physics step's worth of touching pairs, as
// the physics world would report them, so a test can stage a trigger or a
// contact without driving bodies into each other.
#include "platform/core/Engine.h"
#include "platform/core/Physics.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace testsupport {

inline void touching(eng::Engine& engine, std::initializer_list<std::pair<eng::Collider*, eng::Collider*>> pairs) {
    std::vector<eng::PairReport> reports;
    for (auto& [a, b] : pairs) {
        eng::PairReport r;
        r.a = a;
        r.b = b;
        r.trigger = a->isTrigger || b->isTrigger;
        reports.push_back(r);
    }
    auto& t = engine.services().time;
    t.setInFixedStep(true);
    engine.contacts().dispatch(engine.scene(), reports);
    t.setInFixedStep(false);
}

}  // namespace testsupport
