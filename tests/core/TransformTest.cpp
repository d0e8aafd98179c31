// Euler angles, hierarchy and precision far down the road.
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

namespace {

// Compares angles as directions on a circle, so values either side of the wrap still match: got
// 359.9999999 and want 0 differ by 359.9999999, which the second step turns into 0.0000001.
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
        // expectAngles would also accept -20 for 340, or 360 for 0, so the half-open range from 0
        // up to 360 needs its own check.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(got[i], 0.0);
            EXPECT_LT(got[i], 360.0);
        }
    }
}

TEST(Euler, PositiveYawTurnsTheNoseToTheRight) {
    // Yaw is in degrees and forward is +z: a turn of 30 gives x = sin 30 = 0.5 and z = cos 30 =
    // 0.87, both just above the limits. A turn the other way would make x negative.
    const eng::Vec3 f = eng::quatFromEuler({0, 30, 0}) * eng::kForward;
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
    EXPECT_NEAR(w.x, 12.0, 1e-9);
    EXPECT_NEAR(w.z, 100.0, 1e-9);
    child.setPosition({10, 0, 103});
    // The parent's yaw of 90 points its right side along world -z. The child is 3 ahead of it in
    // world z, which is therefore -3 on the parent's own x axis.
    EXPECT_NEAR(child.localPosition().x, -3.0, 1e-9);
    // The child's local offset stays as it is and the scale stretches it: 3 units in the world
    // become 6, so z goes from 103 to 106.
    parent.setLocalScale(2.0);
    EXPECT_NEAR(child.position().x, 10.0, 1e-9);
    EXPECT_NEAR(child.position().z, 106.0, 1e-9);
    // Re-parenting keeps the world pose.
    const eng::Vec3 before = child.position();
    // Without a parent the local position has to become the world one. Keeping the old local -3 on
    // x would make the child jump.
    child.setParent(nullptr);
    EXPECT_NEAR(glm::length(child.position() - before), 0.0, 1e-9);
}

TEST(Hierarchy, HiddenParentHidesTheSubtreeAndVersionsGrow) {
    eng::Engine engine;
    auto& a = engine.scene().create("a");
    auto& b = engine.scene().create("b", &a);
    // Taken before the parent moves. Nothing is called on b itself afterwards, so a higher number
    // can only come down from a.
    const auto v = b.worldVersion();
    a.setPosition({1, 0, 0});
    EXPECT_GT(b.worldVersion(), v) << "a parent's move moves the child";
    a.hide();
    EXPECT_TRUE(b.activeSelf());
    EXPECT_FALSE(b.activeInHierarchy());
}

// A run reaches z = 10^6; a millimetre step must still be a millimetre there.
TEST(Precision, MillimetreStepsSurviveFarDownTheRoad) {
    // Near 10^6 neighbouring floats are 0.0625 apart, so a step of 0.001 would vanish. Doubles are
    // about 1e-10 apart there, which fits the tolerance of 1e-9.
    eng::Engine engine;
    auto& car = engine.scene().create("car");
    auto& wheel = engine.scene().create("wheel", &car);
    wheel.setLocalPosition({0.8, 0.3, 1.3});
    car.setPosition({0, 0, 1e6});
    car.setPosition(car.position() + eng::Vec3(0, 0, 0.001));
    EXPECT_NEAR(car.position().z - 1e6, 0.001, 1e-9);
    EXPECT_NEAR(wheel.position().z - car.position().z, 1.3, 1e-9);
}

}  // namespace
