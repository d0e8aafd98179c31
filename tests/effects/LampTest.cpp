// The car's lamps and the light zones.
#include "EffectsFixture.h"

#include "vehicle/BrakeLight.h"
#include "vehicle/FrontLight.h"
#include "vehicle/LightCollider.h"
#include "vehicle/RevLights.h"

namespace {

using fx::CarScene;

TEST_F(CarScene, LampsStartDark) {
    EXPECT_TRUE(lampsAre<FrontLight>(false));
    EXPECT_TRUE(lampsAre<BrakeLight>(false));
    EXPECT_TRUE(lampsAre<RevLights>(false));
}

// Each status event says what the car does now: the brake lamps burn only
// while it brakes, the reversing lamps only while it goes backwards.
TEST_F(CarScene, BrakeAndReversingLampsFollowTheStatusEvents) {
    const struct {
        CarStause status;
        bool brake, reverse;
    } cases[] = {
        {CarStause::Braking, true, false}, {CarStause::Backward, false, true}, {CarStause::Forward, false, false},
        {CarStause::Neutral, false, false}, {CarStause::Stopped, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(carStauseName(c.status));
        control->setCarStatus(CarStause::Braking);
        control->setCarStatus(c.status);
        EXPECT_TRUE(lampsAre<BrakeLight>(c.brake));
        control->setCarStatus(CarStause::Backward);
        control->setCarStatus(c.status);
        EXPECT_TRUE(lampsAre<RevLights>(c.reverse));
    }
    EXPECT_TRUE(lampsAre<FrontLight>(false));  // the statuses leave the front lamps alone
}

TEST_F(CarScene, FrontLampsFollowTheFrontLightsSwitch) {
    control->frontLightsOn();
    EXPECT_TRUE(lampsAre<FrontLight>(true));
    EXPECT_TRUE(lampsAre<BrakeLight>(false));
    control->frontLightsOff();
    EXPECT_TRUE(lampsAre<FrontLight>(false));
}

TEST_F(CarScene, ControllerEnablesTheLampsOnItsObjectAndShownChildren) {
    std::vector<CarLight*> all;
    player->getAllInChildren<CarLight>(all, true);
    ASSERT_FALSE(all.empty());
    for (CarLight* l : all) l->setEnabled(false);
    control->setEnabled(false);
    control->setEnabled(true);
    for (CarLight* l : all) {
        const bool shown = l->object().activeInHierarchy();
        EXPECT_EQ(l->enabled(), shown) << l->object().name() << " of " << l->object().parent()->parent()->name();
    }
}

// ---- Light zones ----

class LightZones : public CarScene {
protected:
    eng::Collider* zoneA = nullptr;
    eng::Collider* zoneB = nullptr;
    eng::Collider* body = nullptr;   // the shown model's collider
    eng::Collider* traffic = nullptr;
    eng::Collider* coin = nullptr;   // a pickup's collider, on a child of its root
    eng::Collider* bus = nullptr;    // a car whose controller sits on another child of its root
    std::vector<bool> busLights;

    void SetUp() override {
        beforeBegin = [this] {
            eng::Object& b = scene().create("Bus");
            auto& cab = scene().create("Cab", &b).add<CarControl>();
            cab.setEnabled(false);  // only its light switch is used
            cab.frontLightsTrigger.add([this](bool on) { busLights.push_back(on); });
            bus = &box("BusBody", &b);
        };
        CarScene::SetUp();
        for (eng::Collider** z : {&zoneA, &zoneB}) {
            *z = &box(z == &zoneA ? "ZoneA" : "ZoneB", nullptr, true);
            (*z)->object().add<LightCollider>();
        }
        body = model().get<eng::BoxCollider>();
        traffic = &box("Traffic");
        traffic->object().setTag("Enemy");
        eng::Object& pickup = scene().create("Coin");
        coin = &box("CoinBody", &pickup, true);
    }
    bool lit() { return lampsAre<FrontLight>(true); }
};

TEST_F(LightZones, ACarIsLitWhileInsideAndWhatIsNoCarChangesNothing) {
    touching({{zoneA, body}});
    EXPECT_TRUE(lit());
    touching({{zoneA, body}, {zoneA, traffic}, {coin, zoneA}});
    EXPECT_TRUE(lit());
    touching({{zoneA, body}});  // traffic and the coin leave
    EXPECT_TRUE(lit());
    touching({});
    EXPECT_FALSE(lit());
    touching({{zoneA, traffic}, {coin, zoneA}});
    EXPECT_FALSE(lit());
    touching({});
    EXPECT_FALSE(lit());
}

TEST_F(LightZones, TheControllerMayBeOnAnyChildOfTheCollidersRoot) {
    touching({{bus, zoneA}});
    touching({});
    EXPECT_EQ(busLights, (std::vector<bool>{true, false}));
}

// A car driving from one tile's zone into the next, overlapping one: it
// leaves the first while already in the second.
TEST_F(LightZones, LeavingOneZoneForAnotherKeepsTheLightsOn) {
    touching({{zoneA, body}});
    touching({{zoneA, body}, {zoneB, body}});
    touching({{zoneB, body}});
    EXPECT_TRUE(lit());
    touching({});
    EXPECT_FALSE(lit());
}

// The garage swaps the model, and so the collider, while the car stands in
// a zone: the new body comes in in the same step as the old one goes.
TEST_F(LightZones, ASwappedBodyKeepsTheLightsOn) {
    eng::Collider* other = manager->car_N[1]->get<eng::BoxCollider>();
    touching({{zoneA, body}});
    touching({{zoneA, other}});
    EXPECT_TRUE(lit());
    touching({});
    EXPECT_FALSE(lit());
}

// The zones go with their map's scenery: a map change takes the zone away
// with the car still in it.
TEST_F(LightZones, AZoneThatGoesAwayLetsGoOfTheCarsInIt) {
    touching({{zoneA, body}, {zoneB, body}});
    zoneB->object().hide();
    EXPECT_TRUE(lit());
    zoneA->object().hide();
    EXPECT_FALSE(lit());
}

}  // namespace
