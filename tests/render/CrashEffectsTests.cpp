// A crash reads: the camera shakes for a moment, the screen flashes, debris
// and sparks burst where the car hit and a heavy hit sounds. None of it
// touches the crash itself: the wreck stands frozen and the rig in its place.
#include "integration/PlayFixture.h"

#include "platform/core/Audio.h"
#include "platform/core/Render.h"
#include "vehicle/CrashEffects.h"

#include <gtest/gtest.h>

namespace {

TEST(CrashEffects, ShakeFlashBurstAndHitAtTheCrashThenQuiet) {
    it::Play p({3, false, false}, "crash-effects");
    ASSERT_TRUE(p.ok) << p.error;
    auto* fx = p.scene().findComponent<CrashEffects>();
    ASSERT_NE(fx, nullptr);
    const eng::Camera* cam = p.named("Camera_1_Main")->get<eng::Camera>();
    eng::Object* rig = p.named("CameraRig");

    p.runFor(0.5);
    ASSERT_TRUE(fx->flash && fx->debris && fx->sparks && fx->hit && fx->cameraControl);
    EXPECT_EQ(fx->flash->color.a, 0.0f) << "clear while driving";
    EXPECT_EQ(cam->drawShift.x, 0.0);
    EXPECT_FALSE(fx->debris->isPlaying());
    while (p.car->crashCount == 0 && p.now() < 20.0) p.frame();
    ASSERT_EQ(p.car->crashCount, 1) << "no crash";
    const eng::Vec3 rigAt = rig->position();
    const eng::Vec3 wreckAt = p.car->deadCar->position();

    p.frame();
    EXPECT_GT(fx->flash->color.a, 0.5f);
    EXPECT_TRUE(fx->debris->isPlaying());
    EXPECT_TRUE(fx->sparks->isPlaying());
    EXPECT_TRUE(fx->hit->isPlaying());
    EXPECT_LT(glm::length(fx->debris->object().position() - wreckAt), 2.0) << "where the car hit";
    double shaken = 0.0;
    for (int f = 0; f < 10; ++f) {
        shaken = std::max(shaken, std::abs(cam->drawShift.x) + std::abs(cam->drawShift.y));
        p.frame();
    }
    EXPECT_GT(shaken, 0.05) << "the view shakes";
    EXPECT_DOUBLE_EQ(rig->position().x, rigAt.x) << "the rig itself keeps its place";
    EXPECT_DOUBLE_EQ(rig->position().y, rigAt.y);

    p.runFor(0.6);
    EXPECT_EQ(fx->flash->color.a, 0.0f) << "the flash is over";
    EXPECT_EQ(cam->drawShift.x, 0.0) << "the shake is over";
    EXPECT_EQ(cam->drawShift.y, 0.0);
    EXPECT_TRUE(p.frozen()) << "the wreck stands frozen";
    EXPECT_EQ(p.car->crashCount, 1);
}

}  // namespace

#include "pickups/PortalFlash.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Ui.h"

namespace {

// A map change (a portal's) flashes the screen white for a moment, hiding the cut.
TEST(PortalFlash, AMapChangeFlashesTheScreenThenClears) {
    it::Play p({3, true, false}, "portal-flash");
    ASSERT_TRUE(p.ok) << p.error;
    p.runFor(0.5);
    auto* flash = p.scene().findComponent<PortalFlash>();
    ASSERT_TRUE(flash && flash->flash);
    EXPECT_EQ(flash->flash->color.a, 0.0f);
    p.engine().services().store().setInt("SaveMap", 4);
    p.frame();
    EXPECT_GT(flash->flash->color.a, 0.8f) << "white over the cut";
    p.runFor(0.5);
    EXPECT_EQ(flash->flash->color.a, 0.0f) << "and clear again";
}

}  // namespace
