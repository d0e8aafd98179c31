// Trigger volumes: enter, stay and exit for every overlapping pair, whatever
// the two are (bodies, static colliders, triggers), and leaving the world
// when hidden or disabled.
#include "PhysicsFixture.h"

#include <functional>

namespace phys {
namespace {

class TriggerTest : public PhysicsTest {};

TEST_F(TriggerTest, BodyFallingThroughAVolumeEntersStaysAndExitsOnce) {
    auto& zone = box("Zone", Vec3(0, 5, 0), Vec3(4, 1, 4), true);
    auto& ballObj = ball("Ball", Vec3(0, 8, 0), 0.25);
    body(ballObj);
    auto& inZone = listen(zone);
    auto& inBall = listen(ballObj);
    begin();
    step(100);  // about 2.5 s of falling: through the zone and well below it

    EXPECT_EQ(inZone.count("enter Ball"), 1);
    EXPECT_EQ(inZone.count("exit Ball"), 1);
    EXPECT_GT(inZone.count("stay Ball"), 1);
    EXPECT_EQ(inBall.count("enter Zone"), 1);
    EXPECT_EQ(inBall.count("exit Zone"), 1);
    // Enter comes first, exit last, stays only in between.
    const auto& e = inZone.events;
    EXPECT_EQ(e.front(), "enter Ball");
    EXPECT_EQ(e.back(), "exit Ball");
    EXPECT_LT(ballObj.position().y, 3.0) << "the trigger did not hold the ball up";
}

// Pairs that must meet although neither has a body that moves in the world.
struct Meeting {
    const char* what;
    std::function<void(PhysicsTest&, eng::Object& a, eng::Object& b)> arrange;  // after begin, before stepping
};

class TriggerMeetingTest : public TriggerTest, public ::testing::WithParamInterface<Meeting> {};

TEST_P(TriggerMeetingTest, BothSidesHearEnterStayAndExit) {
    // a: a trigger standing far away; b: whatever the case builds.
    auto& a = box("A", Vec3(100, 0, 0), Vec3(2, 2, 2), true);
    auto& b = box("B", Vec3(0, 0, 0), Vec3(2, 2, 2));
    auto& la = listen(a);
    auto& lb = listen(b);
    begin();
    step();
    ASSERT_TRUE(la.events.empty());
    GetParam().arrange(*this, a, b);
    step(10);
    EXPECT_EQ(la.count("enter B"), 1) << GetParam().what;
    EXPECT_EQ(lb.count("enter A"), 1) << GetParam().what;
    EXPECT_EQ(la.count("stay B"), 9) << GetParam().what << ": standing still, they go on touching";
    a.setPosition(Vec3(200, 0, 0));
    step();
    EXPECT_EQ(la.count("exit B"), 1) << GetParam().what;
    EXPECT_EQ(lb.count("exit A"), 1) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerMeetingTest,
    ::testing::Values(
        Meeting{"a static trigger moved onto a static collider",
                [](PhysicsTest&, eng::Object& a, eng::Object&) { a.setPosition(Vec3(1, 0, 0)); }},
        Meeting{"a static trigger moved onto a static trigger",
                [](PhysicsTest&, eng::Object& a, eng::Object& b) {
                    b.get<eng::BoxCollider>()->isTrigger = true;
                    a.setPosition(Vec3(0, 1, 0.5));
                }},
        Meeting{"a static collider moved into a standing trigger",
                [](PhysicsTest&, eng::Object&, eng::Object& b) { b.setPosition(Vec3(99, 0, 0)); }},
        Meeting{"a trigger shown where a collider stands",
                [](PhysicsTest&, eng::Object& a, eng::Object&) {
                    a.hide();
                    a.setPosition(Vec3(0, 0, 1));
                    a.show();
                }},
        Meeting{"a pooled trigger moved under a pooled trigger of another object",
                [](PhysicsTest& test, eng::Object& a, eng::Object& b) {
                    // The clear zones: triggers on children of static pooled objects.
                    b.get<eng::BoxCollider>()->isTrigger = true;
                    auto& owner = test.engine.scene().create("Owner");
                    owner.setPosition(Vec3(50, 0, 0));
                    a.setParent(&owner);
                    owner.setPosition(Vec3(0, 0, 0));
                    a.setLocalPosition(Vec3(0.5, 0, 0));
                }}));

TEST_F(TriggerTest, TriggerUnderABodyTravelsWithItAndPushesNothing) {
    ground();
    auto& floorZone = box("Marker", Vec3(0, 1, 10), Vec3(2, 2, 2), true);  // a coin's volume ahead
    auto& car = box("Car", Vec3(0, 0.5, 0), Vec3(1, 1, 1));
    auto& rb = body(car, 100);
    auto& pickup = box("Pickup", Vec3(0, 0, 0), Vec3(3, 3, 3), true, &car);  // sinks into the ground
    auto& inMarker = listen(floorZone);
    begin();
    step(10);
    EXPECT_NEAR(car.position().y, 0.5, 0.02) << "the trigger child lifted the body";
    rb.setVelocity(Vec3(0, 0, 10));
    step(100);
    EXPECT_TRUE(inMarker.saw("enter Pickup"));
    EXPECT_TRUE(inMarker.saw("exit Pickup"));
    EXPECT_NEAR(pickup.position().z, car.position().z, 1e-9);
}

TEST_F(TriggerTest, HiddenOrDisabledVolumesLeaveAndComeBack) {
    auto& zone = box("Zone", Vec3(0, 0, 0), Vec3(4, 4, 4), true);
    auto& wall = box("Wall", Vec3(1, 0, 0), Vec3(1, 1, 1));
    auto& inWall = listen(wall);
    begin();
    step();
    ASSERT_EQ(inWall.events, std::vector<std::string>{"enter Zone"});

    struct Case {
        const char* what;
        std::function<void()> off, on;
    };
    auto* col = zone.get<eng::BoxCollider>();
    const Case cases[] = {
        {"hidden", [&] { zone.hide(); }, [&] { zone.show(); }},
        {"collider disabled", [&] { col->setEnabled(false); }, [&] { col->setEnabled(true); }},
        {"parent hidden",
         [&] {
             zone.setParent(&scene().create("Parent"));
             zone.parent()->hide();
         },
         [&] { zone.parent()->show(); }},
    };
    for (const Case& c : cases) {
        inWall.events.clear();
        c.off();
        step(3);
        EXPECT_EQ(inWall.events, std::vector<std::string>{"exit Zone"}) << c.what;
        inWall.events.clear();
        c.on();
        step();
        EXPECT_EQ(inWall.events, std::vector<std::string>{"enter Zone"}) << c.what;
    }
}

TEST_F(TriggerTest, DestroyedVolumeIsForgottenWithoutCallbacks) {
    // Its object is gone: nobody may be handed a reference to it any more.
    auto& zone = box("Zone", Vec3(0, 0, 0), Vec3(4, 4, 4), true);
    auto& wall = box("Wall", Vec3(1, 0, 0), Vec3(1, 1, 1));
    auto& inWall = listen(wall);
    begin();
    step();
    scene().destroy(zone);
    step();
    inWall.events.clear();
    step(2);
    EXPECT_TRUE(inWall.events.empty());
    EXPECT_EQ(engine.contacts().activePairs(), 0u);
}

TEST_F(TriggerTest, OnlyMovedObjectsAreUpdated) {
    // Pooled objects are placed by setting their position now and then; the
    // world must not pay for the hundreds that stand still.
    std::vector<eng::Object*> pool;
    for (int i = 0; i < 300; ++i) {
        auto& o = box("Pooled", Vec3(i * 3.0, 0, 0), Vec3(1, 1, 1), i % 2 == 0);
        pool.push_back(&o);
    }
    begin();
    step(2);
    EXPECT_EQ(world->stats().colliders, 300u);
    EXPECT_EQ(world->stats().moved, 0u);
    pool[4]->setPosition(Vec3(0, 50, 0));
    pool[7]->setPosition(Vec3(3, 50, 0));
    pool[9]->setPosition(Vec3(6, 50, 0));
    step();
    EXPECT_EQ(world->stats().moved, 3u);
    EXPECT_EQ(world->stats().looked, 3u) << "the world looked at colliders that stood still";
    step();
    EXPECT_EQ(world->stats().looked, 0u);

    // Moves reach the colliders below, however often and at whatever depth
    // they are made in one step; showing and hiding are seen too.
    auto& top = scene().create("Top");
    auto& mid = scene().create("Mid", &top);
    pool[10]->setParent(&mid);
    pool[11]->setParent(&mid);
    step();
    mid.setLocalPosition(Vec3(0, 10, 0));
    pool[10]->setLocalPosition(Vec3(1, 0, 0));
    top.setPosition(Vec3(0, 20, 0));
    mid.setLocalPosition(Vec3(0, 30, 0));
    step();
    EXPECT_EQ(world->stats().looked, 2u);
    EXPECT_EQ(world->stats().moved, 2u);
    eng::RaycastHit hit;
    EXPECT_TRUE(world->raycast(Vec3(33, 100, 0), Vec3(0, -1, 0), 200, hit));
    EXPECT_NEAR(hit.point.y, 50.5, 1e-6) << "the collider two levels down stayed behind";
    pool[13]->hide();
    step();
    EXPECT_EQ(world->stats().looked, 1u);
    EXPECT_EQ(world->stats().colliders, 299u);
    pool[13]->show();
    step();
    EXPECT_EQ(world->stats().colliders, 300u);
}

// Pooled volumes lie in the ground and in one another, mostly with nobody
// to tell: the world leaves those pairs alone, yet a listener that joins
// later hears of a pair as if it had just begun, wherever the tracker would
// call it (either collider's object or the body above either).
TEST_F(TriggerTest, PairsNobodyHearsGoUnreportedUntilSomeoneListens) {
    struct Case {
        const char* what;
        const char* listener;  // the object the listener joins
        const char* heard;     // the name its callbacks carry
    };
    const Case cases[] = {
        {"on the volume", "Zone", "enter Ground"},
        {"on the collider it lies in", "Ground", "enter Zone"},
        {"on the body above a collider in the volume", "Car", "enter Zone"},
        {"on the body above a volume", "Car", "enter Ground"},
    };
    for (const Case& c : cases) {
        PhysicsScene s;
        auto& groundObj = s.ground();
        groundObj.setName("Ground");
        auto& zone = s.box("Zone", Vec3(0, 0.5, 20), Vec3(4, 2, 8), true);  // half in the ground
        s.box("Other", Vec3(0, 0.5, 22), Vec3(4, 2, 8), true);            // and in the zone
        auto& car = s.place("Car", Vec3(0, 1.0, 20), nullptr);
        s.body(car, 100, false).setConstraints(eng::kFreezeAll);
        if (std::string(c.what).find("above a volume") != std::string::npos) {
            zone.setParent(&car);
            zone.setLocalPosition(Vec3(0, -0.5, 0));
        } else {
            s.box("Shell", Vec3(0, 0, 0), Vec3(1, 1, 1), false, &car);
        }
        s.begin();
        std::vector<eng::PairReport> touching;
        for (int i = 0; i < 3; ++i) {
            touching.clear();
            s.world->step(s.scene(), 0.02, touching);
        }
        EXPECT_TRUE(std::none_of(touching.begin(), touching.end(), [](const eng::PairReport& r) { return r.trigger; }))
            << c.what << ": pairs nobody hears were reported";

        auto& heard = s.listen(*s.scene().find(c.listener));
        s.step(3);
        EXPECT_EQ(heard.count(c.heard), 1) << c.what;
        EXPECT_EQ(heard.count(std::string("stay ") + (c.heard + 6)), 2) << c.what;
    }
}

}  // namespace
}  // namespace phys

namespace phys {
namespace {

// Copies of a template are announced to the world in no fixed order; the
// callbacks must still come in the same order in every run.
TEST(TriggerOrderTest, CopiesOfATemplateReportInTheSameOrderEveryRun) {
    // Every run keeps its scene, so the next one's objects lie elsewhere in
    // memory, as they would in another launch.
    std::vector<std::unique_ptr<PhysicsScene>> kept;
    std::vector<std::unique_ptr<char[]>> padding;
    auto run = [&] {
        padding.push_back(std::make_unique<char[]>(kept.size() * 4096 + 136));
        kept.push_back(std::make_unique<PhysicsScene>());
        PhysicsScene& s = *kept.back();
        std::vector<std::string> log;
        class Logger : public eng::Behaviour<Logger> {
        public:
            std::vector<std::string>* log = nullptr;
            void onTriggerEnter(eng::Collider& o) override { log->push_back(object().name() + ">" + o.object().name()); }
        };
        auto& tmpl = s.scene().createTemplate("Pooled");
        for (int k = 0; k < 4; ++k) {
            auto& zone = s.scene().createTemplate("Zone", &tmpl);
            zone.setLocalPosition(Vec3(k * 0.5, 0, 0));
            auto& c = zone.add<eng::BoxCollider>();
            c.size = Vec3(4, 2, 8);
            c.isTrigger = true;
            zone.add<Logger>();
        }
        std::vector<eng::Object*> copies;
        for (int i = 0; i < 30; ++i) {
            auto& o = s.scene().instantiate(tmpl, Vec3(0, 0, 1000 + i * 100));
            o.setName("Pooled" + std::to_string(i));
            for (std::size_t k = 0; k < o.childCount(); ++k) {
                o.child(k)->setName("Zone" + std::to_string(i) + "." + std::to_string(k));
                o.child(k)->get<Logger>()->log = &log;
            }
            copies.push_back(&o);
        }
        s.begin();
        s.step();
        for (int i = 0; i < 30; ++i) copies[static_cast<std::size_t>(i)]->setPosition(Vec3((i % 3) * 2.0, 0, i * 1.5));
        s.step(2);
        return log;
    };
    const auto first = run();
    EXPECT_GT(first.size(), 30u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(run(), first);
}

}  // namespace
}  // namespace phys
