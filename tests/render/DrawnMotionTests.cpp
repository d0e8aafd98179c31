// Physics steps 50 times a second and frames come 60 times: what is drawn
// moves evenly, and the camera keeps the drawn car in its place.
#include "integration/PlayFixture.h"

#include "platform/core/DrawnPose.h"
#include "platform/core/Render.h"

#include <gtest/gtest.h>

namespace {

TEST(DrawnMotion, TheDrawnCarAdvancesEveryFrameByItsSpeedAndTheCameraKeepsUp) {
    it::Play p({5, true, false}, "drawn-motion");
    ASSERT_TRUE(p.ok) << p.error;
    p.runFor(4.0);  // well under way, still gathering speed
    eng::Object* cam = p.named("Camera_1_Main");
    ASSERT_NE(cam, nullptr);
    auto drawnZ = [&] { return eng::drawnPosition(*p.player, eng::drawLag(p.engine().services().time)).z; };
    auto cameraZ = [&] { return cam->position().z + cam->get<eng::Camera>()->drawShift.z; };

    double lastDrawn = drawnZ(), lastReal = p.player->position().z;
    const double gap = lastDrawn - cameraZ();
    int standstills = 0;
    for (int f = 0; f < 120; ++f) {
        const double before = p.car->body->velocity().z;
        p.frame();
        const double speed = 0.5 * (before + p.car->body->velocity().z);
        ASSERT_GT(speed, 5.0);
        const double drawn = drawnZ(), real = p.player->position().z;
        EXPECT_NEAR(drawn - lastDrawn, speed / 60.0, 0.04 * speed / 60.0) << "frame " << f;
        EXPECT_NEAR(drawn - cameraZ(), gap, 0.01) << "frame " << f;
        if (real - lastReal < 1e-9) ++standstills;
        lastDrawn = drawn;
        lastReal = real;
    }
    // The real pose stands still one frame in six: what was seen before.
    EXPECT_EQ(standstills, 20);
}

}  // namespace
