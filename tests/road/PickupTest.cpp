// Coins, the bonus bars, x5, magnet, ghost and the portal.
#include "RoadFixture.h"

#include "pickups/AddCoinX5.h"
#include "pickups/AddCoins.h"
#include "pickups/AddGhost.h"
#include "pickups/AddMagnet.h"
#include "pickups/AddPortal.h"
#include "pickups/CoinControl.h"
#include "pickups/CoinX5Event.h"
#include "pickups/DisplayBonusControl.h"
#include "pickups/PortalEvent.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Render.h"
#include "road/AddEnemy.h"
#include "road/GroundControl.h"
#include "road/Rotate.h"
#include "run/CoinDisplay.h"
#include "scene/Look.h"

namespace roadtest {
namespace {

// The road with a balance of 100, portals enabled and maps 1 and 2 to travel between. Pick-ups are
// made by reporting contacts by hand, so a test decides exactly when each one happens.
class Pickups : public RoadScene {
public:
    void SetUp() override {
        // The keys are written before build(), so the scene starts with them as if saved by an
        // earlier launch.
        store().setInt("SaveMap", 1);
        store().setInt("Player Score", 100);
        store().setString("PortalGenerate", "Enable");
        store().setInt("LockMap_2", 1);
        build();
        frame(30);
    }
    eng::Collider* volume() { return colliderOf(named("EventControl")); }
    // Drives through a pooled object lying at z 300: it enters the car's volume.
    void pick(eng::Object& o) {
        o.setPosition({0.0, o.position().y, 300.0});
        // The first step reports the contact and the empty one ends it, so picking the same object
        // again later counts as a new entry.
        touching({{volume(), colliderOf(o)}});
        touching({});
    }
    eng::Object& coin(int kind) {
        auto& c = the<AddCoins>();
        // One counter serves both kinds and runs through the first eight of a pool. Calls in a row
        // give different coins, since one just collected stays hidden for 1.5 s.
        return *(kind == 1 ? c.p_Coin_1 : c.p_Coin_2)[next_++ % 8];
    }
    eng::Object& x5() { return *the<AddCoinX5>().p_bonusCoin.front(); }
    eng::Object& magnet() { return *the<AddMagnet>().p_magnet.front(); }
    eng::Object& ghost() { return *the<AddGhost>().p_ghost.front(); }
    eng::Object& portal() { return *the<AddPortal>().p_portal.front(); }
    DisplayBonusControl& bars() { return the<DisplayBonusControl>(); }

private:
    std::size_t next_ = 0;
};

TEST_F(Pickups, CoinsAreWorth5And15AndFiveTimesThatUnderX5) {
    struct Case {
        int kind;
        bool x5;
        int value;
    };
    // Expected totals carry over from case to case: the balance goes 105, 120, 145, 220 and the
    // run's own score 5, 20, 45, 120.
    int balance = 100, run = 0;
    for (const Case c : {Case{1, false, 5}, Case{2, false, 15}, Case{1, true, 25}, Case{2, true, 75}}) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.x5 ? " under x5" : ""));
        // The bar started for the third case is still on in the fourth, so x5 is picked up only
        // once.
        if (c.x5 && !bars().x5CoinOn) pick(x5());
        pick(coin(c.kind));
        balance += c.value;
        run += c.value;
        EXPECT_EQ(store().getInt("Player Score"), balance);
        EXPECT_EQ(store().getInt("PlayerLevelScore"), run);
        EXPECT_EQ(the<CoinDisplay>().coinCount, balance);
    }
}

TEST_F(Pickups, ABalanceNearTheIntegerLimitStaysAtItInsteadOfWrapping) {
    constexpr int kMax = 2147483647;
    auto& display = the<CoinDisplay>();
    // Three below the limit, a coin worth 15 would go 12 past it. The second coin then starts from
    // the limit itself.
    display.coinCount = kMax - 3;
    display.levelCoinCount = kMax - 3;
    pick(coin(2));
    EXPECT_EQ(store().getInt("Player Score"), kMax);
    EXPECT_EQ(store().getInt("PlayerLevelScore"), kMax);
    pick(coin(1));
    EXPECT_EQ(store().getInt("Player Score"), kMax);
}

// The coin's look turns at 100 degrees a second; the coin itself, and so its
// pick-up volume, stays as it is (nothing for the physics world to move).
TEST_F(Pickups, ACoinsLookSpinsAt100DegreesASecondAndItsColliderStaysStill) {
    eng::Object& c = coin(1);
    eng::Object& look = *c.findChild("BodyStatic");
    const eng::Quat still = c.rotation();
    const double before = look.localEulerAngles().y;
    seconds(0.5);
    // The difference is wrapped because the angle may pass a full turn. One frame turns the look
    // by about 1.67 degrees, so a tolerance of 1 notices a single frame too many or too few.
    EXPECT_NEAR(eng::wrapDegrees(look.localEulerAngles().y - before), 50.0, 1.0);
    EXPECT_EQ(c.rotation(), still);
}

// A tilted pickup spins about the vertical and keeps its tilt, also when the
// tilt changes while it turns: its turn is exactly that of its Euler angles.
TEST(Spin, KeepsTheTiltExactlyAsTheEulerAnglesSayWhileItTurns) {
    eng::Engine engine;
    auto& o = engine.scene().create("pickup");
    o.setLocalEulerAngles({20.0, 30.0, 10.0});
    auto& spin = o.add<Rotate>();
    engine.begin();
    for (int i = 0; i < 40; ++i) {
        // Halfway through, the tilt is changed in the component's own angles, which the object's
        // rotation must follow from that same frame on.
        if (i == 20) spin.angle.x = 35.0;
        engine.frame(1.0 / 60.0);
        EXPECT_EQ(o.localRotation(), glm::normalize(eng::quatFromEuler(spin.angle))) << "frame " << i;
    }
    // 40 frames at 100 degrees a second add about 66.67 degrees to the 30 it began with.
    EXPECT_NEAR(spin.angle.y, 30.0 + 40 * 100.0 / 60.0, 1e-9);
    EXPECT_NEAR(spin.angle.z, 10.0, 1e-9);
}

TEST_F(Pickups, ACollectedCoinShowsItsEffectFor1_5sAndIsAheadAfter0_5s) {
    eng::Object& c = coin(1);
    auto& cc = *c.get<CoinControl>();
    pick(c);
    EXPECT_FALSE(cc.Body->activeSelf());
    EXPECT_TRUE(cc.pickItem->activeSelf());
    seconds(0.5);
    // The car stands at z 40, so the coin is laid again 150 to 450 ahead of it. It has already
    // moved while its body is still hidden.
    EXPECT_GE(c.position().z, 40 + 150.0);
    EXPECT_LE(c.position().z, 40 + 450.0);
    EXPECT_FALSE(cc.Body->activeSelf());
    seconds(0.9);
    EXPECT_FALSE(cc.Body->activeSelf()) << "its effect lasts 1.5 s";
    seconds(0.1);
    EXPECT_TRUE(cc.Body->activeSelf());
    EXPECT_FALSE(cc.pickItem->activeSelf());
}

TEST_F(Pickups, ABarLasts12sOr6sWithWaitTime15AndAnotherPickUpExtendsIt) {
    struct Case {
        float waitTime;
        double secondPickAt;  // < 0: none
        double lasts;         // from the first pick-up
    };
    // A bar lasts 0.4 times waitTime: 30 gives 12 s, 15 gives 6 s. A second pick-up at 6 s fills
    // the bar up again rather than adding to what is left, so it ends at 6 + 12 = 18 s, not at 24.
    // The cases share one scene, so each must leave the bar ended.
    for (const Case c : {Case{30.0f, -1.0, 12.0}, Case{15.0f, -1.0, 6.0}, Case{30.0f, 6.0, 18.0}}) {
        SCOPED_TRACE(testing::Message() << "waitTime " << c.waitTime << " second at " << c.secondPickAt);
        bars().waitTime = c.waitTime;
        pick(x5());
        double elapsed = 0.0;
        if (c.secondPickAt > 0.0) {
            seconds(c.secondPickAt);
            elapsed = c.secondPickAt;
            pick(x5());
        }
        // Stops 0.1 s before the end, counted from the first pick-up: with the second one at 6 s,
        // 18 - 6 - 0.1 = 11.9 s remain to be played.
        seconds(c.lasts - elapsed - 0.1);
        EXPECT_TRUE(bars().x5CoinOn);
        EXPECT_TRUE(bars().gX5Coins->activeSelf());
        EXPECT_EQ(the<CoinDisplay>().x5Coin, 5);
        const int before = store().getInt("Player Score");
        pick(coin(1));
        EXPECT_EQ(store().getInt("Player Score"), before + 25) << "a coin just before the end counts five times";
        seconds(0.1 + 1.0 / 60.0);
        EXPECT_FALSE(bars().x5CoinOn);
        EXPECT_FALSE(bars().gX5Coins->activeSelf());
        // The bar goes out first; the multiplier in the coin display is checked a frame later.
        frame();
        EXPECT_EQ(the<CoinDisplay>().x5Coin, 1) << "the coins end the multiplier";
        EXPECT_FALSE(the<CoinX5Event>().x5ActiveOn);
        seconds(2.0);  // coins back on the road
    }
}

TEST_F(Pickups, TheMagnetPullsCoinsInsideItsZoneByTenTimesTheStep) {
    eng::Object& c = coin(1);
    c.setPosition({6.0, 0.0, 55.0});
    frame();  // the coin reads where the car is
    eng::Collider* zone = colliderOf(named("MagnetZone"));
    // The same pair is reported in two steps running, so the coin is seen to enter the zone and
    // then to stay in it.
    touching({{zone, colliderOf(c)}});
    touching({{zone, colliderOf(c)}});
    EXPECT_EQ(c.position(), eng::Vec3(6.0, 0.0, 55.0)) << "no magnet, no pull";
    pick(magnet());
    c.setPosition({6.0, 0.0, 55.0});
    touching({{zone, colliderOf(c)}});
    touching({{zone, colliderOf(c)}});
    const eng::Vec3 target = player->position();
    // The two steps make one pull, a fifth of the way to the car (10 times 0.02). With the car at
    // x 0, z 40, the coin goes from x 6 to 4.8 and from z 55 to 52.
    const eng::Vec3 expected = eng::Vec3(6.0, 0.0, 55.0) + (target - eng::Vec3(6.0, 0.0, 55.0)) * (10.0 * 0.02);
    EXPECT_NEAR(c.position().x, expected.x, 1e-9);
    EXPECT_NEAR(c.position().z, expected.z, 1e-9);
    EXPECT_TRUE(c.get<CoinControl>()->trail->activeSelf());
    EXPECT_FALSE(zoneOf(c)->enabled()) << "a flying coin pushes nothing aside";
    // Collected on arrival, its zone comes back with the coin.
    pick(c);
    seconds(1.6);
    EXPECT_TRUE(zoneOf(c)->enabled());
}

TEST_F(Pickups, TheGhostSwitchesTheCarTrafficCollisionsAndLookFor12sFromTheLastPickUp) {
    auto& physics = engine.services().physics();
    // The material is shared, not a copy: the later checks read the ghost's change through this
    // same pointer.
    auto mat = scene::look::material("PlayerCar");
    EXPECT_TRUE(physics.layersCollide(8, 9));
    EXPECT_EQ(mat->shading, eng::shading::kDiffuse);
    pick(ghost());
    EXPECT_FALSE(physics.layersCollide(8, 9));
    EXPECT_EQ(mat->shading, eng::shading::kTransparent);
    seconds(3.0);
    pick(magnet());  // a second bar runs at once, on its own clock
    // The ghost is now 11.9 s old and the magnet 8.9 s. After the next 0.2 s the ghost has passed
    // its 12 s, while the magnet, picked up 3 s later, runs on until 15 s.
    seconds(8.9);
    EXPECT_FALSE(physics.layersCollide(8, 9));
    seconds(0.2);
    EXPECT_TRUE(physics.layersCollide(8, 9));
    EXPECT_EQ(mat->shading, eng::shading::kDiffuse);
    EXPECT_TRUE(bars().magnetOn);
    seconds(3.0);
    EXPECT_FALSE(bars().magnetOn);
}

TEST_F(Pickups, APortalChangesTheMapHalfASecondLaterAndComesBackOnTheGround) {
    eng::Object& p = portal();
    EXPECT_EQ(p.position().y, 2.0) << "first placed at height 2";
    eng::Object& effect = *named("EventControl").findChild("PortalEffect");
    pick(p);
    frame();
    EXPECT_TRUE(effect.activeSelf());
    EXPECT_EQ(store().getInt("SaveMap"), 1);
    // With the single frame above, this makes 28 frames, about 0.47 s since the pick-up; the three
    // frames that follow bring it to about 0.52 s.
    seconds(0.45);
    EXPECT_EQ(store().getInt("SaveMap"), 1) << "not before half a second";
    seconds(0.05);
    EXPECT_EQ(store().getInt("SaveMap"), 2) << "map 2 is the only other owned map";
    // The saved map changes first; the ground and the traffic are checked one frame later.
    frame();
    EXPECT_EQ(store().getInt("ResetCurrentEnemy"), 0);
    EXPECT_TRUE(named("Ground_0").get<GroundControl>()->Map_2->activeSelf());
    EXPECT_TRUE(named("Ground_1").get<GroundControl>()->Map_2->activeSelf());
    EXPECT_TRUE(the<AddEnemy>().Pool_[1]->activeSelf());
    seconds(0.6);
    EXPECT_FALSE(effect.activeSelf());
    // It was first placed at height 2, but is laid again at height 0 and at least 675 ahead of the
    // car's start.
    EXPECT_EQ(p.position().y, 0.0);
    EXPECT_GE(p.position().z, 40 + 675.0);
}

// Does without the saved keys of Pickups, because each case writes its own maps.
class PortalWalk : public RoadScene {};

// Calls ChooseMap() with a fixed roll, so no chance is involved. From the roll it counts up to the
// first owned map: with 2 and 5 owned, a roll of 3 passes 4 and stops at 5. A roll equal to the
// current map starts from map 1 instead, which is always owned.
TEST_F(PortalWalk, LeadsToTheFirstOwnedMapCountingUpFromTheRoll) {
    struct Case {
        std::vector<int> owned;  // besides map 1
        int current, roll, leadsTo;
    };
    const Case cases[] = {
        {{2, 5}, 2, 2, 1},  // the current map: walk from map 1
        {{2, 5}, 2, 3, 5},
        {{2, 5}, 2, 6, 1},  // nothing owned above 5: round to map 1
        {{2, 5}, 2, 5, 5},  // straight to an owned roll
        {{9}, 1, 3, 9},     // maps beyond 7 are destinations too
        {{10}, 10, 10, 1},
        {{}, 1, 4, 1},      // no other owned map: stay
        {{3}, 8, 8, 1},     // on an unowned map, from map 1
    };
    build(true);
    auto& portal = the<PortalEvent>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "on " << c.current << " roll " << c.roll);
        // The cases share one store, so the locks of the case before are cleared first.
        for (int m = 2; m <= 10; ++m) store().setInt("LockMap_" + std::to_string(m), 0);
        for (int m : c.owned) store().setInt("LockMap_" + std::to_string(m), 1);
        store().setInt("SaveMap", c.current);
        // The component holds the current map in a field of its own, so it is set together with
        // the saved key to keep the two in agreement.
        portal.currentMap = c.current;
        portal.ChooseMap(c.roll);
        EXPECT_EQ(store().getInt("SaveMap"), c.leadsTo);
    }
}

}  // namespace
}  // namespace roadtest
