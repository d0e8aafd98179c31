#pragma once
// The road's scene on a stand-in car: an object named "Player" that a test
// puts where it wants (only the road's builder runs; the real car is the
// headless runs' business). Trigger contacts are handed to the engine's contact
// tracker as the physics world would report them.
#include "platform/physics/BulletPhysics.h"
#include "platform/core/Engine.h"
#include "platform/core/Physics.h"
#include "scene/BuildScene.h"
#include "vehicle/CarControl.h"

#include "support/TouchingPairs.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace roadtest {

class RoadScene : public ::testing::Test {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    // Builds the road around a stand-in car at the start position. `prepare`
    // runs before the scene starts (saved keys of an earlier launch).
    void build(bool emptyRoad = false) {
        engine.services().log.setQuiet(true);
        if (withWorld) {
            auto w = std::make_unique<eng::BulletPhysics>();
            w->attach(engine.scene());
            engine.services().setPhysics(std::move(w));
        }
        player = &scene().create("Player");
        player->setTag("Player");
        player->setPosition({0.0, 0.2, 40.0});
        // Only its speed is read (by the wave); it does not drive.
        car = &player->add<CarControl>();
        car->setEnabled(false);
        scene::SceneOptions o;
        o.emptyRoad = emptyRoad;
        scene::buildRoad(engine, o, built);
        if (beforeBegin) beforeBegin();
        engine.begin();
    }

    eng::Scene& scene() { return engine.scene(); }
    eng::KeyValueStore& store() { return engine.services().store(); }
    double now() { return engine.services().time.time(); }

    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    void seconds(double s) {
        const double until = now() + s;
        while (now() + 1e-9 < until) frame();
    }
    void putCar(double z, double x = 0.0) { player->setPosition({x, 0.2, z}); }

    template <class T>
    T& the() {
        T* t = scene().findComponent<T>();
        if (!t) ADD_FAILURE() << "no component of the asked type in the scene";
        return *t;
    }
    eng::Object& named(const char* name) {
        eng::Object* o = scene().find(name);
        if (!o) ADD_FAILURE() << "no object " << name;
        return *o;
    }

    // One physics step's worth of touching pairs, as the world reports them.
    void touching(std::initializer_list<std::pair<eng::Collider*, eng::Collider*>> pairs) {
        testsupport::touching(engine, pairs);
    }

    eng::Engine engine;
    scene::BuiltScene built;
    std::function<void()> beforeBegin;  // scene changes a test makes before it starts
    bool withWorld = false;             // the Bullet world instead of hand-made contacts
    eng::Object* player = nullptr;
    CarControl* car = nullptr;
};

inline eng::Collider* colliderOf(eng::Object& o) { return o.get<eng::Collider>(); }
inline eng::Collider* zoneOf(eng::Object& o) { return o.findChild("NoGoodZone")->get<eng::Collider>(); }

}  // namespace roadtest
