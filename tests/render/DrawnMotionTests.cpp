// Physics steps 50 times a second and frames come 60 times: what is drawn
// moves evenly, and the camera keeps the drawn car in its place; particles
// leave a moving emitter evenly too.
#include "integration/PlayFixture.h"

#include "platform/core/DrawnPose.h"
#include "platform/core/Render.h"
#include "platform/render/Particles.h"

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

// Particles born each frame on an emitter that moves with the car: where
// they are born keeps its place beside the drawn car, so it advances every
// frame by 1/60 of the speed, never standing still for a frame as the car's
// physics pose does one frame in six.
TEST(DrawnMotion, ParticlesLeaveAMovingEmitterEvenlyEveryFrame) {
    struct Case {
        const char* name;
        eng::Object* (*emitter)(it::Play&);
    };
    const Case cases[] = {
        {"a jet under the car's body",
         [](it::Play& p) -> eng::Object* {
             eng::Object& jet = p.scene().create("Jet", p.player);
             jet.setLocalPosition({0.0, 0.5, -2.2});
             auto& ps = jet.add<eng::ParticleSystem>();
             ps.kind = "nitro";
             ps.speed = 0.0;  // the particles stay where they are born
             return &jet;
         }},
        {"the portal's swirl on the pick-up volume that follows the car",
         [](it::Play& p) -> eng::Object* {
             eng::Object* events = p.named("EventControl");
             eng::Object* swirl = events ? events->findChild("PortalEffect") : nullptr;
             if (swirl) swirl->show();
             return swirl;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        it::Play p({5, true, false}, "drawn-particles");
        ASSERT_TRUE(p.ok) << p.error;
        p.runFor(4.0);
        eng::Object* emitter = c.emitter(p);
        ASSERT_NE(emitter, nullptr);
        auto* ps = emitter->get<eng::ParticleSystem>();
        ASSERT_NE(ps, nullptr);
        ps->rate = 240.0;  // some born every frame
        ps->loop = true;
        ps->play();
        const eng::Time& time = p.engine().services().time;
        eng::ParticleSim sim;
        // Where this frame's particles were born, along the road.
        auto bornZ = [&] {
            sim.update({ps}, time.frameDeltaTime(), eng::drawLag(time));
            double sum = 0.0;
            int n = 0;
            sim.forEachParticle([&](const eng::Particle& q) {
                if (q.age > 0.0f) return;
                sum += q.position.z;
                ++n;
            });
            EXPECT_GT(n, 0);
            return n > 0 ? sum / n : 0.0;
        };
        auto drawnCarZ = [&] { return eng::drawnPosition(*p.player, eng::drawLag(time)).z; };

        p.frame();
        double last = bornZ();
        const double gap = last - drawnCarZ();
        for (int f = 0; f < 120; ++f) {
            const double before = p.car->body->velocity().z;
            p.frame();
            const double speed = 0.5 * (before + p.car->body->velocity().z);
            ASSERT_GT(speed, 5.0);
            const double z = bornZ();
            EXPECT_NEAR(z - last, speed / 60.0, 0.04 * speed / 60.0) << "frame " << f;
            EXPECT_NEAR(z - drawnCarZ(), gap, 0.01) << "frame " << f;
            last = z;
        }
    }
}

}  // namespace
