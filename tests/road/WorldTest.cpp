// The road's content in the real physics world: clear zones meet, the car's
// pick-up volume finds coins, the ghost lets a body through traffic.
#include "RoadFixture.h"

#include "pickups/AddCoins.h"
#include "pickups/AddMagnet.h"
#include "platform/core/KeyValueStore.h"
#include "road/AddEnemy.h"

namespace roadtest {
namespace {

// Runs the road with the Bullet world attached, so that contacts come from real overlaps and not
// from hand-made pairs. Each test starts from a filled road, moves a few objects onto chosen
// spots, steps some frames and looks at who moved, what was scored or what was hit. Traffic is
// taken from classes 4 and 5 of map 1, whose cars are not pinned at the start. Objects a test does
// not want in the way have to be moved aside first.
class InTheWorld : public RoadScene {
public:
    // withWorld must be set before build(), which reads it to decide whether to attach the physics
    // world. The 30 frames let the pools put out objects before a test moves them.
    void SetUp() override {
        withWorld = true;
        store().setInt("SaveMap", 1);
        build();
        frame(30);
    }
};

TEST_F(InTheWorld, TwoCarsOnOneSpotAreMovedApartInTheNextStep) {
    auto& traffic = the<AddEnemy>();
    eng::Object& a = *traffic.p_enemy[0][3].front();
    eng::Object& b = *traffic.p_enemy[0][4].front();
    a.setPosition({3.0, 0.2, 300.0});
    b.setPosition({3.0, 0.2, 300.0});
    frame(2);
    // Either car may be the one that gives way, so the check accepts a move of one or both.
    EXPECT_TRUE(a.position().z != 300.0 || b.position().z != 300.0);
}

TEST_F(InTheWorld, TheCarsPickUpVolumeCollectsACoinItDrivesThrough) {
    eng::Object& coin = *the<AddCoins>().p_Coin_2.front();
    // Every other coin well away from where the car will be.
    for (auto* pool : {&the<AddCoins>().p_Coin_1, &the<AddCoins>().p_Coin_2})
        for (eng::Object* c : *pool) c->setPosition({-15.0, 0.0, 539.0});
    // Comes after the loop because this coin belongs to the second pool and was moved aside with
    // the others.
    coin.setPosition({4.0, 0.0, 300.0});
    frame();
    const int before = store().getInt("Player Score");
    putCar(300.0, 4.0);
    frame(3);
    // The total is compared with its value before the pick-up, while the level score must be
    // exactly the 15 of this one coin.
    EXPECT_EQ(store().getInt("Player Score"), before + 15);
    EXPECT_EQ(store().getInt("PlayerLevelScore"), 15);
}

TEST_F(InTheWorld, TrafficGivesWayToMagnetsAndCoinsGiveWayToTraffic) {
    auto& traffic = the<AddEnemy>();
    eng::Object& onMagnet = *traffic.p_enemy[0][3].front();
    eng::Object& onCoin = *traffic.p_enemy[0][4].front();
    eng::Object& magnet = *the<AddMagnet>().p_magnet.front();
    eng::Object& coin = *the<AddCoins>().p_Coin_1.front();
    // Everything else off the road to the side, out of reach of these four.
    int i = 0;
    for (const char* tag : {"Enemy", "Coin1", "Coin2", "x5", "Magnet", "Ghost", "Decor"})
        for (eng::Object* o : scene().findAllWithTag(tag))
            if (o != &onMagnet && o != &onCoin && o != &magnet && o != &coin)
                o->setPosition({-60.0 - 12.0 * i++, o->position().y, o->position().z});
    magnet.setPosition({5.0, 0.0, 300.0});
    coin.setPosition({-8.0, 0.0, 360.0});
    onMagnet.setPosition({5.0, 0.2, 300.0});
    onCoin.setPosition({-8.0, 0.2, 360.0});
    frame(2);
    EXPECT_NE(onMagnet.position().z, 300.0) << "the car is moved off the magnet";
    // The extra time lets any further moves happen, so the magnet and the car on the coin are
    // shown to stay for good and not just for two frames.
    seconds(1.5);
    EXPECT_EQ(magnet.position(), eng::Vec3(5.0, 0.0, 300.0)) << "and the magnet stays";
    EXPECT_NE(coin.position().z, 360.0) << "the coin is moved off the car";
    EXPECT_EQ(onCoin.position(), eng::Vec3(-8.0, 0.2, 360.0)) << "and the car stays";
}

// A body on the car's layer that counts the traffic it touches.
class Bumper : public eng::Behaviour<Bumper> {
public:
    int hits = 0;
    void onCollisionEnter(const eng::Collision& c) override {
        if (c.gameObject().compareTag("Enemy")) ++hits;
    }
};

TEST_F(InTheWorld, DuringTheGhostABodyOnTheCarsLayerPassesThroughTrafficAndAfterItHitsAgain) {
    auto& traffic = the<AddEnemy>();
    eng::Object& blocker = *traffic.p_enemy[0][3].front();
    zoneOf(blocker)->setEnabled(false);  // nothing moves it out of the way
    eng::Object& probe = scene().create("Probe");
    probe.setLayer(8);
    auto& box = probe.add<eng::BoxCollider>();
    box.size = {2.0, 1.0, 4.0};
    box.center = {0.0, 0.5, 0.0};
    auto& body = probe.add<eng::Rigidbody>();
    body.useGravity = false;
    body.mass = 1000.0;
    auto& bumper = probe.add<Bumper>();
    // At 20 units per second for 60 frames the probe covers about 20, from 290 to 310, straight
    // through the blocker at 300. Both are put back at every run, since a hit may have shifted
    // them.
    auto drive = [&] {
        blocker.setPosition({-8.0, 0.2, 300.0});
        probe.setPosition({-8.0, 0.3, 290.0});
        body.setVelocity({0.0, 0.0, 20.0});
        frame(60);
    };
    eng::Object& ghost = *scene().findWithTag("Ghost");
    ghost.setPosition({0.0, 0.0, 300.0});
    putCar(300.0);
    frame(2);  // picked up
    putCar(40.0);
    drive();
    EXPECT_EQ(bumper.hits, 0) << "a ghost passes through traffic";
    // Without this check a probe that never reached the blocker would also count no hits.
    EXPECT_GT(probe.position().z, 305.0) << "and it did drive through";
    // Waits out the ghost; the first drive has already used one second on top of these 12.
    seconds(12.0);
    drive();
    EXPECT_GE(bumper.hits, 1) << "12 s after the pick-up traffic is solid again";
}

}  // namespace
}  // namespace roadtest
