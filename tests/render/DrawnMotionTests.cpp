// Physics steps 50 times a second and frames come 60 times: what is drawn
// moves evenly, and the camera keeps the drawn car in its place; particles
// and tyre trails leave a moving car evenly too.
#include "integration/PlayFixture.h"

#include "platform/core/DrawnPose.h"
#include "platform/core/Render.h"
#include "platform/render/Particles.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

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

// What a moving car leaves behind each frame, particles and a tyre trail:
// where the newest of it lies keeps its place beside the drawn car, so it
// advances every frame by 1/60 of the speed, never standing still for a
// frame as the car's physics pose does one frame in six.
TEST(DrawnMotion, WhatAMovingCarLeavesBehindAdvancesEvenlyEveryFrame) {
    // A case sets its emitter up on a car well under way and returns where,
    // along the road, the frame that has just run left its newest mark.
    using Newest = std::function<double()>;
    struct Case {
        const char* name;
        std::function<Newest(it::Play&)> setUp;
    };
    auto particlesOf = [](it::Play& p, eng::Object* emitter) -> Newest {
        auto* ps = emitter ? emitter->get<eng::ParticleSystem>() : nullptr;
        if (!ps) return {};
        ps->rate = 240.0;  // some born every frame
        ps->loop = true;
        ps->play();
        auto sim = std::make_shared<eng::ParticleSim>();
        return [&p, ps, sim] {
            const eng::Time& time = p.engine().services().time;
            sim->update({ps}, time.frameDeltaTime(), eng::drawLag(time));
            double sum = 0.0;
            int n = 0;
            sim->forEachParticle([&](const eng::Particle& q) {
                if (q.age > 0.0f) return;  // born this frame
                sum += q.position.z;
                ++n;
            });
            EXPECT_GT(n, 0);
            return n > 0 ? sum / n : 0.0;
        };
    };
    const Case cases[] = {
        {"a jet under the car's body",
         [&](it::Play& p) {
             eng::Object& jet = p.scene().create("Jet", p.player);
             jet.setLocalPosition({0.0, 0.5, -2.2});
             auto& ps = jet.add<eng::ParticleSystem>();
             ps.kind = "nitro";
             ps.speed = 0.0;  // the particles stay where they are born
             return particlesOf(p, &jet);
         }},
        {"the portal's swirl on the pick-up volume that follows the car",
         [&](it::Play& p) {
             eng::Object* events = p.named("EventControl");
             eng::Object* swirl = events ? events->findChild("PortalEffect") : nullptr;
             if (swirl) swirl->show();
             return particlesOf(p, swirl);
         }},
        {"a tyre trail under the car's body",
         [](it::Play& p) -> Newest {
             eng::Object& wheel = p.scene().create("Tyre", p.player);
             wheel.setLocalPosition({0.8, 0.0, -1.3});
             auto& trail = wheel.add<eng::TrailRenderer>();
             trail.minVertexDistance = 0.01;  // a point every frame
             return [&trail] { return trail.points().empty() ? 0.0 : trail.points().back().position.z; };
         }},
        {"the game's tyre trail, whose holder follows a rear wheel",
         [](it::Play& p) -> Newest {
             const auto trails = p.scene().findAllWithTag("SkidTrail");
             if (trails.empty()) return {};
             eng::Object* holder = trails.front();
             return [holder] { return holder->position().z; };  // where the ribbon's head is drawn
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        it::Play p({5, true, false}, "drawn-marks");
        ASSERT_TRUE(p.ok) << p.error;
        p.runFor(4.0);
        const Newest newest = c.setUp(p);
        ASSERT_TRUE(newest);
        const eng::Time& time = p.engine().services().time;
        auto drawnCarZ = [&] { return eng::drawnPosition(*p.player, eng::drawLag(time)).z; };

        p.frame();
        double last = newest();
        const double gap = last - drawnCarZ();
        for (int f = 0; f < 120; ++f) {
            const double before = p.car->body->velocity().z;
            p.frame();
            const double speed = 0.5 * (before + p.car->body->velocity().z);
            ASSERT_GT(speed, 5.0);
            const double z = newest();
            EXPECT_NEAR(z - last, speed / 60.0, 0.04 * speed / 60.0) << "frame " << f;
            EXPECT_NEAR(z - drawnCarZ(), gap, 0.01) << "frame " << f;
            last = z;
        }
    }
}

}  // namespace
