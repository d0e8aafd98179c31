// Particle effects and animator poses follow their component's state.
#include "platform/core/AnimatorPose.h"
#include "platform/core/Engine.h"
#include "platform/render/Particles.h"
#include "platform/core/Render.h"

#include <gtest/gtest.h>

namespace {

constexpr double kDt = 1.0 / 60.0;

struct Effects : ::testing::Test {
    eng::Engine engine;
    eng::ParticleSim sim;
    std::vector<eng::ParticleSystem*> systems;
    eng::Object* holder = nullptr;

    eng::ParticleSystem& add(const std::string& kind, double rate, bool loop, bool playOnAwake) {
        holder = &engine.scene().create("Effect");
        auto& ps = holder->add<eng::ParticleSystem>();
        ps.kind = kind;
        ps.rate = rate;
        ps.loop = loop;
        ps.lifetime = 0.5;
        ps.playOnAwake = playOnAwake;
        systems.push_back(&ps);
        return ps;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.frame(kDt);
            sim.update(systems, kDt);
        }
    }
};

TEST_F(Effects, ABurstThrowsItsParticlesOnceEachTimeItPlays) {
    auto& ps = add("burst", 25.0, false, false);
    engine.begin();
    frames(3);
    EXPECT_EQ(sim.particleCount(&ps), 0u) << "nothing before it plays";
    ps.play();
    frames(1);
    EXPECT_EQ(sim.particleCount(&ps), 25u);
    frames(10);
    EXPECT_LE(sim.particleCount(&ps), 25u) << "no second burst without a new play";
    frames(40);
    EXPECT_EQ(sim.particleCount(&ps), 0u) << "all gone after their lifetime";
    ps.play();
    frames(1);
    EXPECT_EQ(sim.particleCount(&ps), 25u);
}

// Pick-up effects are shown and hidden again and again: hiding clears them,
// showing replays an effect that plays on awake.
TEST_F(Effects, HidingClearsAndShowingAgainReplays) {
    auto& ps = add("burst", 12.0, false, true);
    engine.begin();
    frames(1);
    EXPECT_EQ(sim.particleCount(&ps), 12u);
    holder->hide();
    frames(1);
    EXPECT_EQ(sim.particleCount(&ps), 0u);
    frames(60);
    holder->show();
    frames(1);
    EXPECT_EQ(sim.particleCount(&ps), 12u);
}

TEST_F(Effects, FlowingKindsEmitAtTheirRateWhilePlaying) {
    auto& fire = add("fire", 60.0, true, true);
    engine.begin();
    frames(60);  // one second: the first half second's particles have died
    const std::size_t steady = sim.particleCount(&fire);
    EXPECT_GT(steady, 15u);
    EXPECT_LT(steady, 80u);
    fire.stop();
    frames(90);
    EXPECT_EQ(sim.particleCount(&fire), 0u) << "a stopped fire burns out";

    // Without loop a flowing effect runs for one second after it starts.
    auto& jet = add("nitro", 60.0, false, false);
    jet.play();
    frames(30);
    EXPECT_GT(sim.particleCount(&jet), 0u);
    frames(90);
    EXPECT_EQ(sim.particleCount(&jet), 0u);
}

TEST_F(Effects, AFieldNeverHoldsMoreThanItsCap) {
    add("fire", 1e6, true, true);
    engine.begin();
    frames(5);
    EXPECT_EQ(sim.particleCount(), eng::ParticleSim::kMaxPerSystem);
}

// A lid that opens while the animator's "Open" is set and closes when it is
// cleared, easing in game time.
TEST(AnimatorPose, GlidesBetweenItsPosesWithTheBoolean) {
    eng::Engine engine;
    eng::Object& box = engine.scene().create("Box");
    auto& anim = box.add<eng::Animator>();
    eng::Object& lid = engine.scene().create("Lid", &box);
    auto& pose = lid.add<eng::AnimatorPose>();
    pose.parameter = "Open";
    pose.offPosition = {0.0, 1.0, 0.0};
    pose.onPosition = {0.0, 1.0, -0.5};
    pose.onEuler = {-80.0, 0.0, 0.0};
    pose.duration = 0.5;
    engine.begin();
    engine.frame(kDt);
    EXPECT_NEAR(lid.localPosition().z, 0.0, 1e-9);

    anim.setBool("Open", true);
    for (int i = 0; i < 15; ++i) engine.frame(kDt);  // a quarter of a second: half way
    EXPECT_NEAR(pose.blend(), 0.5, 0.05);
    EXPECT_NEAR(lid.localPosition().z, -0.25, 0.03);
    for (int i = 0; i < 30; ++i) engine.frame(kDt);
    EXPECT_DOUBLE_EQ(pose.blend(), 1.0);
    EXPECT_NEAR(lid.localPosition().z, -0.5, 1e-9);
    EXPECT_NEAR(lid.localEulerAngles().x, 280.0, 1e-6);  // -80 read back in [0, 360)

    anim.setBool("Open", false);
    for (int i = 0; i < 40; ++i) engine.frame(kDt);
    EXPECT_DOUBLE_EQ(pose.blend(), 0.0);
    EXPECT_NEAR(lid.localPosition().z, 0.0, 1e-9);

    // Paused game time holds the lid where it is.
    anim.setBool("Open", true);
    engine.services().time.setTimeScale(0.0);
    for (int i = 0; i < 30; ++i) engine.frame(kDt);
    EXPECT_DOUBLE_EQ(pose.blend(), 0.0);
}

}  // namespace
