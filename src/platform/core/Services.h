/*
 * Holds the services in one place, most as plain members; the store and physics sit behind owning
 * pointers so they can be swapped at run time. Swapping destroys the old one, so references taken
 * from store() or physics() must be fetched again.
 */
#pragma once
// The engine services every component can reach (Component::services()).

#include "platform/core/AppServices.h"
#include "platform/core/Audio.h"
#include "platform/core/Clock.h"
#include "platform/core/Input.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "platform/core/Physics.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

#include <memory>

namespace eng {

class Services {
public:
    Services();
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    Time time;
    Random random;
    Input input;
    Log log;
    Clock clock;
    AudioMixer audio;
    // time must stay declared above this, as Routines keeps a reference to it.
    Routines routines{time};
    AppServices app{log};
    bool headless = true;

    KeyValueStore& store() { return *store_; }
    void setStore(std::unique_ptr<KeyValueStore> s) { store_ = std::move(s); }
    PhysicsWorld& physics() { return *physics_; }
    void setPhysics(std::unique_ptr<PhysicsWorld> p) { physics_ = std::move(p); }

private:
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<PhysicsWorld> physics_;
};

}  // namespace eng
