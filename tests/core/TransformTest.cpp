// Euler angles, hierarchy and precision far down the road.
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Compares angles as directions on a circle: the difference is reduced modulo 360 and the shorter
// way round is taken. A reading of 359.9999999 against a wanted 0 leaves 0.0000001 and passes.
void expectAngles(const eng::Vec3& got, const eng::Vec3& want) {
    for (int i = 0; i < 3; ++i) {
        double d = std::fmod(std::abs(got[i] - want[i]), 360.0);
        d = std::min(d, 360.0 - d);
        EXPECT_LT(d, 1e-6) << "axis " << i << ": got " << got[i] << " want " << want[i];
    }
}

TEST(Euler, ReadsBackWrappedIntoZeroTo360) {
    struct Case {
        eng::Vec3 set, read;
    } cases[] = {
        {{0, 45, 0}, {0, 45, 0}},      {{0, -20, 0}, {0, 340, 0}},  {{0, 360, 0}, {0, 0, 0}},
        {{0, 400, 0}, {0, 40, 0}},     {{0, 180, 0}, {0, 180, 0}},  {{10, 30, 5}, {10, 30, 5}},
        {{-10, 300, -5}, {350, 300, 355}}, {{0, 358, 0}, {0, 358, 0}},
    };
    for (auto& c : cases) {
        const eng::Vec3 got = eng::eulerFromQuat(eng::quatFromEuler(c.set));
        expectAngles(got, c.read);
        // The comparison above can't tell -20 from 340, as they are the same direction. These
        // bounds are what hold the reading to the range from 0 up to, but not including, 360.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(got[i], 0.0);
            EXPECT_LT(got[i], 360.0);
        }
    }
}

TEST(Euler, PositiveYawTurnsTheNoseToTheRight) {
    const eng::Vec3 f = eng::quatFromEuler({0, 30, 0}) * eng::kForward;
    // A unit vector turned by 30 degrees has sin 30 = 0.5 sideways and cos 30 = 0.866 ahead, so
    // both bounds leave some slack while still fixing the sign of the turn.
    EXPECT_GT(f.x, 0.4);
    EXPECT_GT(f.z, 0.8);
}

TEST(Hierarchy, WorldAndLocalPoseFollowTheParent) {
    eng::Engine engine;
    auto& parent = engine.scene().create("p");
    auto& child = engine.scene().create("c", &parent);
    parent.setPosition({10, 0, 100});
    parent.setEulerAngles({0, 90, 0});
    child.setLocalPosition({0, 0, 2});  // two ahead of the parent's nose
    const eng::Vec3 w = child.position();
    // The parent's yaw of 90 turns local +z into world +x, so the two units ahead are added to x:
    // 10 + 2 = 12, with z unchanged at 100.
    EXPECT_NEAR(w.x, 12.0, 1e-9);
    EXPECT_NEAR(w.z, 100.0, 1e-9);
    child.setPosition({10, 0, 103});
    // Three units along world +z from the parent lie on its left once it faces +x, hence a local x
    // of -3.
    EXPECT_NEAR(child.localPosition().x, -3.0, 1e-9);
    // The scale stretches the child's local offset and not the parent's own position: -3 becomes 6
    // units along world z, giving 100 + 6 = 106.
    parent.setLocalScale(2.0);
    EXPECT_NEAR(child.position().x, 10.0, 1e-9);
    EXPECT_NEAR(child.position().z, 106.0, 1e-9);
    // Re-parenting keeps the world pose.
    const eng::Vec3 before = child.position();
    child.setParent(nullptr);
    EXPECT_NEAR(glm::length(child.position() - before), 0.0, 1e-9);
}

TEST(Hierarchy, HiddenParentHidesTheSubtreeAndVersionsGrow) {
    eng::Engine engine;
    auto& a = engine.scene().create("a");
    auto& b = engine.scene().create("b", &a);
    const auto v = b.worldVersion();
    a.setPosition({1, 0, 0});
    EXPECT_GT(b.worldVersion(), v) << "a parent's move moves the child";
    a.hide();
    // Hiding a parent leaves the child's own flag alone; only the state combined with its
    // ancestors changes.
    EXPECT_TRUE(b.activeSelf());
    EXPECT_FALSE(b.activeInHierarchy());
}

// Whether an object is shown in the scene follows every toggle and move of
// it or of anything above it, copies included.
TEST(Hierarchy, ShownInTheSceneFollowsTogglesAndMoves) {
    eng::Engine engine;
    eng::Scene& s = engine.scene();
    auto& a = s.create("a");
    auto& b = s.create("b", &a);
    auto& c = s.create("c", &b);
    auto& d = s.create("d");
    d.hide();
    engine.begin();
    struct Step {
        const char* what;
        std::function<void()> act;
        bool b, c;
    };
    // The steps build on each other, so their order matters: each begins with the tree and flags
    // the one before left. In the fifth, toggling b must not bring back c, which was hidden by
    // itself.
    const std::vector<Step> steps = {
        {"hide the grandparent", [&] { a.hide(); }, false, false},
        {"move out from under it", [&] { b.setParent(nullptr); }, true, true},
        {"move under a hidden one", [&] { b.setParent(&d, false); }, false, false},
        {"show that one", [&] { d.show(); }, true, true},
        {"hide the leaf, then hide and show its parent", [&] { c.hide(), b.hide(), b.show(); }, true, false},
        {"show the leaf", [&] { c.show(); }, true, true},
    };
    for (const auto& st : steps) {
        st.act();
        EXPECT_EQ(b.activeInHierarchy(), st.b) << st.what;
        EXPECT_EQ(c.activeInHierarchy(), st.c) << st.what;
    }
    // a is still hidden; d is shown.
    c.hide();
    auto& copy = s.instantiate(b, {0, 0, 0});
    ASSERT_EQ(copy.childCount(), 1u);
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_FALSE(copy.child(0)->activeInHierarchy()) << "a copy keeps its parts' own state";
    // The copy of d brings b's subtree with it, so child(0) is a copy of b. Its own flag is on,
    // and showing a is enough to make it active.
    auto& under = s.instantiate(d, {0, 0, 0}, eng::Quat(1, 0, 0, 0), &a);
    EXPECT_FALSE(under.activeInHierarchy()) << "copied under a hidden parent";
    EXPECT_FALSE(under.child(0)->activeInHierarchy());
    a.show();
    EXPECT_TRUE(under.child(0)->activeInHierarchy());
    auto& tmpl = s.createTemplate("t");
    auto& part = s.createTemplate("part", &tmpl);
    part.hide();
    auto& fromTemplate = s.instantiate(tmpl, {0, 0, 0});
    EXPECT_FALSE(fromTemplate.child(0)->activeInHierarchy());
}

// A backend hears of every watched object that moves, itself or through
// anything above it, wherever it has been moved in the tree since.
TEST(Hierarchy, WatchedObjectsAreReportedWhenAnythingAboveThemMoves) {
    struct Moves : eng::SceneObserver {
        std::vector<std::string> seen;
        void componentAdded(eng::Component&) override {}
        void componentRemoved(eng::Component&) override {}
        void objectMoved(eng::Object& o) override { seen.push_back(o.name()); }
    } moves;
    // Declared after the observer, so the engine is destroyed first and the pointer registered
    // with its scene never outlives its target.
    eng::Engine engine;
    eng::Scene& s = engine.scene();
    s.addObserver(&moves);
    auto& car = s.create("car");
    auto& look = s.create("look", &car);
    s.create("lamp", &look);
    auto& arm = s.create("arm", &car);
    auto& box = s.create("box", &arm);
    auto& road = s.create("road");
    auto& other = s.create("other", &road);
    box.watchMoves(true);
    // Moves one object by a unit in x and returns the names reported for that move alone, since
    // the record is emptied first.
    const auto movesOf = [&](eng::Object& o) {
        s.newMoveEpoch();
        moves.seen.clear();
        o.setPosition(o.position() + eng::Vec3(1, 0, 0));
        return moves.seen;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(movesOf(car), Names{"box"});
    // The box hangs under arm, a sibling of look, so this move passes it by.
    EXPECT_EQ(movesOf(look), Names{});
    arm.setParent(&other);
    EXPECT_EQ(movesOf(car), Names{}) << "no longer under the car";
    EXPECT_EQ(movesOf(road), Names{"box"});
    // Copying other takes arm and box along. The original box stays under road, so moving the car
    // reports just the copy's.
    auto& moved = s.instantiate(other, {0, 0, 0}, eng::Quat(1, 0, 0, 0), &car);
    moved.findDescendant("box")->watchMoves(true);
    EXPECT_EQ(movesOf(car), Names{"box"}) << "the copy's box, under the car";
    arm.setParent(&car);
    // Both boxes are now under the car and share a name, so the name is expected twice.
    EXPECT_EQ(movesOf(car), (Names{"box", "box"}));
    box.watchMoves(false);
    EXPECT_EQ(movesOf(car), Names{"box"});
    s.destroy(moved);
    engine.frame(1.0 / 60.0);
    // The copy is destroyed and the original box is unwatched, which leaves nothing under the car
    // to report.
    EXPECT_EQ(movesOf(car), Names{});
    box.watchMoves(true);
    EXPECT_EQ(movesOf(car), Names{"box"});
    s.removeObserver(&moves);
}

// A run reaches z = 10^6; a millimetre step must still be a millimetre there.
TEST(Precision, MillimetreStepsSurviveFarDownTheRoad) {
    eng::Engine engine;
    auto& car = engine.scene().create("car");
    auto& wheel = engine.scene().create("wheel", &car);
    wheel.setLocalPosition({0.8, 0.3, 1.3});
    car.setPosition({0, 0, 1e6});
    car.setPosition(car.position() + eng::Vec3(0, 0, 0.001));
    // Near 10^6 a float's steps are 0.0625 apart and would swallow the millimetre; a double's are
    // about 1e-10, within the tolerance.
    EXPECT_NEAR(car.position().z - 1e6, 0.001, 1e-9);
    EXPECT_NEAR(wheel.position().z - car.position().z, 1.3, 1e-9);
}

}  // namespace
