/*
 * Holds the engine services in one object: plain members by value, and the store and physics world
 * through owning pointers that their setters replace.
 */
#pragma once
// The engine services every component can reach (Component::services()).

#include "platform/AppServices.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Routine.h"
#include "platform/Time.h"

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
    // Built from time, as app is from log. Members initialise in declaration order, so time and
    // log must stay declared above them.
    Routines routines{time};
    AppServices app{log};
    bool headless = true;

    KeyValueStore& store() { return *store_; }
    // Destroys the previous store, so a reference taken earlier from store() dangles.
    void setStore(std::unique_ptr<KeyValueStore> s) { store_ = std::move(s); }
    PhysicsWorld& physics() { return *physics_; }
    void setPhysics(std::unique_ptr<PhysicsWorld> p) { physics_ = std::move(p); }

private:
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<PhysicsWorld> physics_;
};

}  // namespace eng
