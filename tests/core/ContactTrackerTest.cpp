// Trigger and contact callbacks built from the pairs a physics world reports,
// with a stand-in world that reports whatever the test says.
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reports the pairs in next on each physics step until a test replaces them, which stands for a
// touch that goes on. Rays hit nothing.
class StandInPhysics : public eng::PhysicsWorld {
public:
    std::vector<eng::PairReport> next;
    void step(eng::Scene&, double, std::vector<eng::PairReport>& out) override { out = next; }
    bool raycast(const eng::Vec3&, const eng::Vec3&, double, eng::RaycastHit&, std::uint32_t) override { return false; }
};

// Writes one entry per callback: its own id, the event, and the name of the object on the other
// side. The log must be set before the first callback, since it is used without a check.
class Listener : public eng::Behaviour<Listener> {
public:
    std::vector<std::string>* log = nullptr;
    std::string id;
    void onTriggerEnter(eng::Collider& o) override { note("enter", o); }
    void onTriggerStay(eng::Collider& o) override { note("stay", o); }
    void onTriggerExit(eng::Collider& o) override { note("exit", o); }
    void onCollisionEnter(const eng::Collision& c) override { note("hit", *c.collider); }

private:
    void note(const char* what, eng::Collider& o) { log->push_back(id + " " + what + " " + o.object().name()); }
};

struct ContactTest : ::testing::Test {
    eng::Engine engine;
    StandInPhysics* world = nullptr;
    std::vector<std::string> log;
    eng::BoxCollider* coin = nullptr;
    eng::BoxCollider* carBody = nullptr;
    eng::BoxCollider* wall = nullptr;

    void SetUp() override {
        auto w = std::make_unique<StandInPhysics>();
        // The raw pointer is taken before ownership moves to the engine, so the tests can still
        // set the next pairs.
        world = w.get();
        engine.services().setPhysics(std::move(w));
        auto& scene = engine.scene();
        auto& car = scene.create("Player");
        car.add<eng::Rigidbody>();
        listen(car, "car");
        auto& bodyObj = scene.create("Body", &car);  // a collider on a child of the body
        carBody = &bodyObj.add<eng::BoxCollider>();
        listen(bodyObj, "body");
        auto& coinObj = scene.create("Coin");
        coin = &coinObj.add<eng::BoxCollider>();
        coin->isTrigger = true;
        listen(coinObj, "coin");
        wall = &scene.create("Wall").add<eng::BoxCollider>();
        engine.begin();
    }
    void listen(eng::Object& o, const std::string& id) {
        auto& l = o.add<Listener>();
        l.log = &log;
        l.id = id;
    }
    // The pairs must be in place before the frame runs, because the physics step reads them during
    // it. A frame of 0.02 s is one step long.
    void step(std::vector<eng::PairReport> touching) {
        world->next = std::move(touching);
        engine.frame(0.02);
    }
};

TEST_F(ContactTest, TriggerPairEntersStaysAndExitsOnBothSidesAndTheBody) {
    const eng::PairReport overlap{coin, carBody, true};
    step({overlap});
    // One overlap reaches three listeners: both colliders' objects and the car, whose rigid body
    // owns the child collider. The coin's entry names Body, the object holding the collider, and
    // not Player.
    EXPECT_EQ(log, (std::vector<std::string>{"coin enter Body", "body enter Coin", "car enter Coin"}));
    log.clear();
    step({overlap});
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "coin stay Body");
    log.clear();
    // An empty report ends the overlap, as the pair was there in the step before.
    step({});
    EXPECT_EQ(log, (std::vector<std::string>{"coin exit Body", "body exit Coin", "car exit Coin"}));
}

TEST_F(ContactTest, ContactEntersOncePerTouchWhicheverWayItIsReported) {
    step({{carBody, wall, false}});
    step({{wall, carBody, false}});  // the same pair, the other way round
    // The swapped pair must count as the touch already going on; treated as a new one, it would
    // bring the count to 2.
    EXPECT_EQ(std::count(log.begin(), log.end(), "car hit Wall"), 1);
    step({});
    step({{carBody, wall, false}});
    EXPECT_EQ(std::count(log.begin(), log.end(), "car hit Wall"), 2) << "a new touch after a gap";
}

TEST_F(ContactTest, HiddenReceiverHearsNothingAndDestroyedColliderIsForgotten) {
    step({{coin, carBody, true}});
    log.clear();
    // The hidden coin gets no exit call of its own, while the two listeners on the other side
    // still learn that the overlap ended.
    coin->object().hide();
    step({});
    EXPECT_EQ(log, (std::vector<std::string>{"body exit Coin", "car exit Coin"}));
    coin->object().show();
    step({{coin, carBody, true}});
    engine.scene().destroy(coin->object());
    // A frame of zero length is enough to carry out the pending destroy, after which the tracker
    // must not hold a pair with the dead collider.
    engine.frame(0.0);
    EXPECT_EQ(engine.contacts().activePairs(), 0u);
}

}  // namespace
