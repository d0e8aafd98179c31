// Tyre trails behind the rear wheels, the clean-up of left-behind pieces,
// and the parts that turn with a wheel mesh.
#include "EffectsFixture.h"

#include "platform/core/Render.h"
#include "vehicle/AddEffectsWeel.h"
#include "vehicle/BodyRotateControl_X.h"
#include "vehicle/BodyRotateControl_Y.h"
#include "vehicle/SkidTrail.h"

#include <cmath>

namespace {

// Starts from the built car scene and holds the two emitters of the shown model. Tests move the
// player directly and then run a frame, because the trail copies only catch up with their wheels
// during one.
class Trails : public fx::CarScene {
protected:
    // Valid for the model shown when it was filled; after a change of model it must be read again.
    std::vector<AddEffectsWeel*> wheels;

    void SetUp() override {
        CarScene::SetUp();
        wheels = onModel<AddEffectsWeel>();
        ASSERT_EQ(wheels.size(), 2u);
    }
    // Counts copies only: the templates carry the same tag, yet two wheels are expected to give
    // exactly two.
    std::size_t trailCount() { return scene().findAllWithTag("SkidTrail").size(); }
    static double trailTime(const AddEffectsWeel& w) {
        // The copy may already be gone, in which case the reference gives null and the result is
        // -1, a time that no test expects.
        const eng::Object* copy = w.WeelEffectNew.get();
        return copy ? copy->get<eng::TrailRenderer>()->time : -1.0;
    }
    // Every copy stands on its emitter.
    bool following() {
        for (auto* w : wheels) {
            const eng::Object* copy = w->WeelEffectNew.get();
            if (!copy || glm::length(copy->position() - w->object().position()) > 1e-9) return false;
        }
        return true;
    }
    void driveTo(double z) { player->setPosition({0.0, 0.2, z}); }
};

TEST_F(Trails, EachRearWheelLeavesOneTrailThatFollowsIt) {
    EXPECT_EQ(trailCount(), 2u);
    driveTo(90.0);
    frame();
    EXPECT_TRUE(following());
}

TEST_F(Trails, ANewCopyStartsJustBehindAndBelowTheWheelWithTwentySeconds) {
    AddEffectsWeel& w = *wheels[0];
    // Cleared first so that the check at the end shows onStart itself setting it. No frame may run
    // before the position is checked, as following would pull the copy from its starting offset
    // onto the emitter.
    w.parrentEffect = false;
    w.onStart();
    const eng::Object* copy = w.WeelEffectNew.get();
    ASSERT_NE(copy, nullptr);
    const eng::Vec3 p = w.object().position();
    EXPECT_NEAR(glm::length(copy->position() - eng::Vec3(p.x, p.y - 0.5, p.z + 0.55)), 0.0, 1e-9);
    EXPECT_TRUE(copy->compareTag("SkidTrail"));
    EXPECT_DOUBLE_EQ(trailTime(w), 20.0);
    EXPECT_TRUE(w.parrentEffect);
}

// The faster the car, the shorter a trail point lives; between the bands
// the time is left as it was.
TEST_F(Trails, TrailTimeByWholeKilometresPerHour) {
    // Fractions are dropped, so 4.99 counts as 4 and still gives 20 seconds. Speeds 5, 75 and 120
    // set nothing and are tried from both sides: 75 keeps 5 seconds when coming from 73, but 2
    // when coming from 100.
    const struct {
        float before, speed;
        double time;
    } cases[] = {
        {60, 0, 20},     {60, 4, 20},     {60, 4.99f, 20}, {60, 5, 5},     {10, 5, 15},   {10, 6, 15},
        {100, 49, 15},   {49, 50, 15},    {49, 50.9f, 15}, {49, 51, 5},    {49, 73, 5},   {73, 74, 5},
        {73, 75, 5},     {100, 75, 2},    {0, 76, 2},      {0, 118, 2},    {118, 119, 2}, {118, 120, 2},
        {200, 120, 1},   {0, 121, 1},     {0, 250, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.before << " then " << c.speed << " km/h");
        control->speedInKmH = c.before;
        // This frame lets the first speed set its time. Without it, a speed between the bands
        // would keep whatever the previous case left behind.
        frame();
        control->speedInKmH = c.speed;
        frame();
        for (auto* w : wheels) EXPECT_DOUBLE_EQ(trailTime(*w), c.time);
    }
}

// A crash leaves the trails where they are; a new run clears them over two
// frames and starts fresh ones that follow the wheels again.
TEST_F(Trails, TrailsStayAtACrashAndAreRebuiltForANewRun) {
    driveTo(120.0);
    frame();
    eng::BoxCollider& wall = box("Wall");
    wall.object().setTag("Enemy");
    // The touch with an Enemy is the crash. It raises the car's flag that makes the emitters let
    // go of their copies.
    touching({{model().get<eng::BoxCollider>(), &wall}});
    ASSERT_TRUE(car->unParrentWeelEffect);
    std::vector<eng::Object*> old;
    std::vector<eng::Vec3> where;
    for (auto* w : wheels) {
        // The addresses and places are noted before the car drives on, while the copies still
        // stand. Later the old pointers are only compared, since by then their objects are gone.
        old.push_back(w->WeelEffectNew.get());
        where.push_back(old.back()->position());
    }
    driveTo(150.0);
    frame();
    // Exact equality is meant here: a released copy is not moved at all.
    for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(wheels[i]->WeelEffectNew.get()->position(), where[i]);

    car->NewGame();
    driveTo(60.0);
    frame();  // both wheels drop their copies; neither may start a new one yet
    EXPECT_EQ(trailCount(), 0u);
    // Both wheels read the same flags on the car. If the first wheel cleared the destroy flag as
    // soon as it had dropped its copy, the second would miss it and keep the old trail.
    EXPECT_TRUE(car->destroyWeelEffect);
    EXPECT_TRUE(car->restartWeelEffect);
    EXPECT_TRUE(car->unParrentWeelEffect);
    frame();  // the first clears the destroy flag and starts, the second starts and clears the rest
    EXPECT_EQ(trailCount(), 2u);
    EXPECT_FALSE(car->destroyWeelEffect);
    EXPECT_FALSE(car->restartWeelEffect);
    EXPECT_FALSE(car->unParrentWeelEffect);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NE(wheels[i]->WeelEffectNew.get(), nullptr);
        EXPECT_NE(wheels[i]->WeelEffectNew.get(), old[i]);
    }
    // Fresh copies start at an offset from the wheels, so the car moves once more and a frame runs
    // before they are expected to be in place.
    driveTo(70.0);
    frame();
    EXPECT_TRUE(following());
}

TEST_F(Trails, AnotherModelTakesOverTheTrails) {
    manager->On_Car(2);
    frame();
    // Still two, not four: the trails of the hidden model must not stay beside the new ones.
    EXPECT_EQ(trailCount(), 2u);
    wheels = onModel<AddEffectsWeel>();
    ASSERT_EQ(wheels.size(), 2u);
    // Model 2 has index 1, and its emitters are found in the same order as they are listed there.
    EXPECT_EQ(&wheels[0]->object(), manager->Car_N_E[1][0]);
    driveTo(80.0);
    frame();
    EXPECT_TRUE(following());
}

// ---- Left-behind pieces and wheel-following parts, on a bare scene ----

class Bare : public ::testing::Test {
protected:
    eng::Engine engine;
    // Bound to the engine's scene, so it must be declared after engine: members are initialised in
    // order of declaration.
    eng::Scene& s = engine.scene();
    void SetUp() override { engine.begin(); }
    void seconds(double t) {
        // Rounds to whole frames, so a product that lands just below a whole number does not lose
        // one: 0.9 seconds is 54 frames.
        for (int i = 0; i < static_cast<int>(std::lround(t * 60.0)); ++i) engine.frame(1.0 / 60.0);
    }
    eng::Object& piece(const std::string& name, eng::Object* parent) {
        eng::Object& o = s.create(name, parent);
        o.add<SkidTrail>().m_PersistTime = 1.0f;
        return o;
    }
};

TEST_F(Bare, APieceUnderATopLevelHolderGoesItsPersistTimeLaterAndOthersStay) {
    eng::Object& holder = s.create("Holder");
    // Deep has a parent of its own, so it is not a top-level holder and pieces under it stay.
    eng::Object& deep = s.create("Deep", &s.create("Top"));
    const eng::ObjectRef detached = &piece("Detached", &holder);
    const eng::ObjectRef alone = &piece("Alone", nullptr);
    const eng::ObjectRef nested = &piece("Nested", &deep);
    const eng::ObjectRef later = &piece("Later", &deep);
    seconds(0.9);
    EXPECT_TRUE(detached);
    // The second starts to count at this move, not at creation: Later is still there at 1.9
    // seconds and gone at 2.1, while Detached, under the holder from the start, goes between 0.9
    // and 1.1.
    later->setParent(&holder);
    seconds(0.2);
    EXPECT_FALSE(detached);
    EXPECT_TRUE(later);
    seconds(0.8);
    EXPECT_TRUE(later);
    seconds(0.2);
    EXPECT_FALSE(later);
    EXPECT_TRUE(alone);
    EXPECT_TRUE(nested);
}

TEST_F(Bare, BodyRotateControlXCopiesTheWheelsWorldRotation) {
    eng::Object& carBody = s.create("Body");
    carBody.setEulerAngles({3.0, 30.0, 2.0});
    eng::Object& wheel = s.create("Wheel", &carBody);
    wheel.setLocalRotation(glm::angleAxis(glm::radians(15.0), eng::kUp) * glm::angleAxis(glm::radians(130.0), eng::kRight));
    eng::Object& elsewhere = s.create("Elsewhere");
    // The part hangs under a differently turned parent, so copying the wheel's local rotation, or
    // writing its world rotation as a local one, would fail.
    elsewhere.setEulerAngles({0.0, 90.0, 0.0});
    eng::Object& part = s.create("Spinner", &elsewhere);
    part.add<BodyRotateControl_X>().carWeelMesh = &wheel;
    engine.frame(1.0 / 60.0);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::fabs(glm::dot(part.rotation(), wheel.rotation())), 1.0, 1e-9);
}

// Only the steering turn is copied, however far the wheel has spun; the
// part keeps its own x and z angles.
TEST_F(Bare, BodyRotateControlYTakesOnlyTheSteeringTurn) {
    eng::Object& carBody = s.create("Body");
    carBody.setEulerAngles({0.0, 40.0, 0.0});
    eng::Object& wheel = s.create("Wheel", &carBody);
    eng::Object& part = s.create("Cap", &carBody);
    part.setLocalEulerAngles({10.0, 0.0, 5.0});
    part.add<BodyRotateControl_Y>().carWeelMesh = &wheel;
    const struct {
        double steer, spin;
    } cases[] = {{20, 0}, {20, 45}, {20, 120}, {340, 200}, {0, 270}, {355, 89}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "steer " << c.steer << ", spin " << c.spin);
        wheel.setLocalRotation(glm::angleAxis(glm::radians(c.steer), eng::kUp) *
                               glm::angleAxis(glm::radians(c.spin), eng::kRight));
        engine.frame(1.0 / 60.0);
        // Wheel and part share a parent, so the local yaw must equal the steering alone: 20, not
        // 60 with the body's 40 added.
        const eng::Vec3 e = part.localEulerAngles();
        EXPECT_NEAR(e.x, 10.0, 1e-6);
        EXPECT_NEAR(e.y, c.steer, 1e-6);
        EXPECT_NEAR(e.z, 5.0, 1e-6);
    }
}

}  // namespace
