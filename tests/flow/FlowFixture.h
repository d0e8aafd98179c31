#pragma once
// The whole game scene as built for play, frame by frame, with its windows:
// the loading screen, the lobby, the start screen, the rating and share
// windows. The store is in memory; a test seeds it before the scene begins.
#include "platform/core/AppServices.h"
#include "platform/physics/BulletPhysics.h"
#include "platform/core/Engine.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "platform/core/Physics.h"
#include "platform/core/Ui.h"
#include "run/Car.h"
#include "scene/BuildScene.h"
#include "scene/FlowState.h"
#include "scene/WindowStyle.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace flow {

class Game {
public:
    // `seed` runs before the scene begins: keys of an earlier launch.
    explicit Game(const std::function<void(eng::KeyValueStore&)>& seed = nullptr, bool road = false) {
        engine.services().log.setQuiet(true);
        auto physics = std::make_unique<eng::BulletPhysics>();
        physics->attach(engine.scene());
        engine.services().setPhysics(std::move(physics));
        engine.services().log.setCapture(true);
        if (seed) seed(engine.services().store());
        scene::SceneOptions o;
        o.emptyRoad = !road;  // the road brings the chasing wave
        scene::buildScene(engine, o, built);
        engine.begin();
        car = engine.scene().find("Player")->get<Car>();
    }

    eng::Scene& scene() { return engine.scene(); }
    eng::KeyValueStore& store() { return engine.services().store(); }
    eng::AppServices& app() { return engine.services().app; }
    double now() { return engine.services().time.time(); }
    void frame() { engine.frame(1.0 / 60.0); }
    void runFor(double s) {
        const double end = now() + s;
        while (now() + 1e-9 < end) frame();
    }
    std::string state() { return scene::runState(scene()); }

    eng::Object* at(const std::string& path) { return scene::style::findPath(scene(), path); }
    bool shown(const std::string& path) {
        eng::Object* o = at(path);
        return o && o->activeInHierarchy();
    }
    // A tap on a shown button, as a finger gives it, taking effect next frame.
    void tap(const std::string& path) {
        eng::Object* o = at(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path << " is not on screen";
        auto& in = engine.services().input;
        const int id = in.newPointerId();
        in.queuePointerDown(id, o);
        in.queuePointerUp(id, o);
        frame();
    }
    void key(eng::Key k) {
        engine.services().input.queueKey(k, true);
        frame();
        engine.services().input.queueKey(k, false);
        frame();
    }
    bool frozen() { return car->body && car->body->constraints() == eng::kFreezeAll; }
    // Past the loading screen into the lobby.
    void toLobby() { runFor(1.6); }
    void toRun() {
        toLobby();
        if (shown("WindowShare")) tap("WindowShare/Close");
        tap("WindowLobby/Button_RunGame");
        tap("WindowStart/SkipWindow");
    }

    eng::Engine engine;
    scene::BuiltScene built;
    Car* car = nullptr;
};

}  // namespace flow
