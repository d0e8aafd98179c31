#pragma once
// The game's own car scene on a bare road, without a physics backend: bodies
// keep what they are given, nothing touches unless a test hands the contact
// tracker a pair, and the car is driven one call at a time (its input reader
// and the camera's follow are off).

#include "platform/core/Engine.h"
#include "platform/core/Physics.h"
#include "platform/core/Render.h"
#include "run/Car.h"
#include "run/CarManager.h"
#include "scene/BuildScene.h"
#include "vehicle/CameraControl.h"
#include "vehicle/CarControl.h"
#include "vehicle/UserInput.h"

#include "support/StartRun.h"
#include "support/TouchingPairs.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace fx {

class CarScene : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    eng::Engine engine;
    scene::BuiltScene built;
    eng::Object* player = nullptr;
    Car* car = nullptr;
    CarControl* control = nullptr;
    CarManager* manager = nullptr;
    eng::Object* camera = nullptr;  // the main camera, left where a test puts it
    std::function<void()> beforeBegin;

    void SetUp() override { build(); }

    void build() {
        engine.services().log.setQuiet(true);
        scene::SceneOptions o;
        o.emptyRoad = true;
        scene::buildScene(engine, o, built);
        if (beforeBegin) beforeBegin();
        engine.begin();
        player = scene().find("Player");
        car = player->get<Car>();
        control = player->get<CarControl>();
        manager = scene().find("CarManager")->get<CarManager>();
        player->get<UserInput>()->setEnabled(false);
        scene().find("CameraRig")->get<CameraControl>()->setEnabled(false);
        camera = scene().find("Camera_1_Main");
        frame();  // the start steps
        testsupport::startRun(scene());
    }

    eng::Scene& scene() { return engine.scene(); }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    void seconds(double s) {
        const double until = engine.services().time.time() + s;
        while (engine.services().time.time() + 1e-9 < until) frame();
    }

    // The model on the road.
    eng::Object& model() {
        for (eng::Object* m : manager->car_N)
            if (m && m->activeSelf()) return *m;
        return *manager->car_N[0];
    }
    template <class T>
    std::vector<T*> onModel() {
        std::vector<T*> out;
        model().getAllInChildren<T>(out);
        return out;
    }
    // Every lamp of kind T on the shown model is lit (or, with `lit` false, dark).
    template <class T>
    bool lampsAre(bool lit) {
        const auto lamps = onModel<T>();
        if (lamps.empty()) return false;
        for (T* l : lamps)
            if (!l->_light || l->_light->enabled() != lit) return false;
        return true;
    }

    // One physics step's worth of touching pairs, as the world reports them.
    void touching(std::initializer_list<std::pair<eng::Collider*, eng::Collider*>> pairs) {
        testsupport::touching(engine, pairs);
    }

    eng::BoxCollider& box(const std::string& name, eng::Object* parent = nullptr, bool trigger = false) {
        eng::Object& o = scene().create(name, parent);
        auto& c = o.add<eng::BoxCollider>();
        c.isTrigger = trigger;
        return c;
    }
};

}  // namespace fx
