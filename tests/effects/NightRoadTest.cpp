// The real car on the real road with the physics world: on the night map the
// lights are on from the start and stay on along the road, across the tiles'
// seams and leapfrogs and a change of model; a day map puts them out.
#include "platform/physics/BulletPhysics.h"
#include "platform/core/Engine.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Render.h"
#include "run/CarManager.h"
#include "run/MapManager.h"
#include "scene/BuildScene.h"
#include "vehicle/FrontLight.h"

#include "support/StartRun.h"

#include <gtest/gtest.h>

namespace {

class NightRoad : public ::testing::Test {
protected:
    eng::Engine engine;
    scene::BuiltScene built;
    eng::Object* player = nullptr;
    CarManager* manager = nullptr;

    void SetUp() override {
        engine.services().log.setQuiet(true);
        auto w = std::make_unique<eng::BulletPhysics>();
        w->attach(engine.scene());
        engine.services().setPhysics(std::move(w));
        engine.services().store().setInt("SaveMap", 5);
        scene::SceneOptions o;
        o.emptyRoad = true;
        scene::buildScene(engine, o, built);
        engine.begin();
        player = engine.scene().find("Player");
        manager = engine.scene().find("CarManager")->get<CarManager>();
    }
    void frame() {
        engine.frame(1.0 / 60.0);
        if (!started) started = testsupport::startRun(engine.scene());
    }
    bool started = false;
    double now() { return engine.services().time.time(); }
    // The headlights of the model on the road are lit.
    bool lit() {
        for (eng::Object* m : manager->car_N) {
            if (!m || !m->activeSelf()) continue;
            std::vector<FrontLight*> lamps;
            m->getAllInChildren<FrontLight>(lamps);
            bool all = !lamps.empty();
            for (FrontLight* l : lamps) all = all && l->_light->enabled();
            return all;
        }
        return false;
    }
};

TEST_F(NightRoad, LightsStayOnAlongTheNightRoadAndGoOutOnADayMap) {
    int darkFrames = 0;
    bool swapped = false;
    while (now() < 22.0) {
        frame();
        if (!swapped && now() >= 10.0) {
            manager->On_Car(2);
            swapped = true;
        }
        // A model shown for the first time starts with its lamps dark until
        // the next physics step finds its body in the zone.
        const bool justSwapped = swapped && now() < 10.0 + 0.04;
        if (now() > 0.1 && !justSwapped && !lit()) ++darkFrames;
    }
    EXPECT_GT(player->position().z, 40.0 + 2.0 * 149.5);  // past two seams and a leapfrog
    EXPECT_EQ(darkFrames, 0);

    auto* maps = engine.scene().findComponent<MapManager>();
    maps->On_Map_1();
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_FALSE(lit());
    maps->On_Map_5();
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_TRUE(lit());
}

}  // namespace
