// The four-loop engine note: sources only within earshot of the camera, the
// pitch and the cross-fade by revs, doppler, and silence while the car's own
// sound is not its engine loop.
#include "EffectsFixture.h"

#include "platform/core/Audio.h"
#include "vehicle/CarAudio.h"
#include "vehicle/n_CarAudio.h"

namespace {

class EngineNote : public fx::CarScene {
protected:
    n_CarAudio* note = nullptr;

    void SetUp() override {
        CarScene::SetUp();
        note = player->get<n_CarAudio>();
        ASSERT_NE(note, nullptr);
    }
    // The camera straight behind the car, `d` metres from it.
    void cameraAt(double d) {
        camera->setPosition(player->position() - eng::Vec3(0.0, 0.0, d));
        frame();
    }
    std::size_t sources() const { return player->getAll<eng::AudioSource>().size(); }
    void revs(float rpm, float accel = 1.0f) {
        car->engine.currentRPM = rpm;
        control->AccelInput = accel;
        frame();
    }
};

TEST_F(EngineNote, SourcesExistOnlyWithinEarshotAndStayAtExactlyTheRange) {
    cameraAt(31.0);
    EXPECT_EQ(sources(), 0u);
    EXPECT_FALSE(note->m_StartedSound);
    cameraAt(30.0);  // exactly the range: nothing is made
    EXPECT_EQ(sources(), 0u);
    cameraAt(29.9);
    EXPECT_EQ(sources(), 4u);
    EXPECT_TRUE(note->m_StartedSound);
    cameraAt(30.0);  // exactly the range: what is there stays
    EXPECT_EQ(sources(), 4u);
    cameraAt(30.01);
    EXPECT_EQ(sources(), 0u);
    EXPECT_EQ(note->m_LowAccel, nullptr);
    EXPECT_FLOAT_EQ(note->camDist, 30.01f * 30.01f);
}

TEST_F(EngineNote, EachSourceLoopsItsClipFromSomewhereInItAtTheSourceDistances) {
    cameraAt(10.0);
    const std::pair<eng::AudioSource*, const char*> made[] = {{note->m_LowAccel, "engine_low_accel"},
                                                              {note->m_LowDecel, "engine_low_decel"},
                                                              {note->m_HighAccel, "engine_high_accel"},
                                                              {note->m_HighDecel, "engine_high_decel"}};
    for (auto [s, clip] : made) {
        ASSERT_NE(s, nullptr) << clip;
        EXPECT_EQ(&s->object(), player);
        ASSERT_TRUE(s->clip);
        EXPECT_EQ(s->clip->name, clip);
        EXPECT_TRUE(s->loop && s->isPlaying() && s->spatial) << clip;
        EXPECT_DOUBLE_EQ(s->minDistance, 5.0);
        EXPECT_DOUBLE_EQ(s->maxDistance, 30.0);
        EXPECT_GE(s->time(), 0.0);
        EXPECT_LE(s->time(), s->clip->length());
    }
}

// Pitches of the low and high loops and the four volumes by revs and throttle.
TEST_F(EngineNote, PitchFollowsTheRevsAndTheLoopsCrossFadeBetweenAFifthAndFourFifthsOfTheRedLine) {
    struct Case {
        float rpm, accel;
        float low, high;        // pitches
        float la, ld, ha, hd;   // volumes: low accel, low decel, high accel, high decel
    } cases[] = {
        {700, 1, 1.5f, 0.375f, 0.5f, 0, 0, 0},       // idle
        {1400, 1, 2.0f, 0.5f, 0.5f, 0, 0, 0},        // 20 %: the cross-fade begins
        {2450, 1, 2.75f, 0.6875f, 0.46875f, 0, 0.21875f, 0},
        {3500, 1, 3.5f, 0.875f, 0.375f, 0, 0.375f, 0},  // half way, both loud (bent fades)
        {5600, 1, 5.0f, 1.25f, 0, 0, 0.5f, 0},       // 80 %: the high loop alone
        {7000, 1, 6.0f, 1.5f, 0, 0, 0.5f, 0},        // full revs
        {8000, 1, 6.0f, 1.5f, 0, 0, 0.5f, 0},        // beyond: the pitch stays at its top
        {3500, 0, 3.5f, 0.875f, 0, 0.375f, 0, 0.375f},  // off the throttle
        {700, 0.5f, 1.5f, 0.375f, 0.375f, 0.375f, 0, 0},
        {700, -1, 1.5f, 0.375f, 0.5f, 0, 0, 0},      // the throttle's size counts
    };
    for (const Case& c : cases) {
        revs(c.rpm, c.accel);
        SCOPED_TRACE(::testing::Message() << c.rpm << " rpm, accel " << c.accel);
        EXPECT_NEAR(note->m_LowAccel->pitch, c.low, 1e-5);
        EXPECT_NEAR(note->m_LowDecel->pitch, c.low, 1e-5);
        EXPECT_NEAR(note->m_HighAccel->pitch, c.high, 1e-5);
        EXPECT_NEAR(note->m_HighDecel->pitch, c.high, 1e-5);
        EXPECT_NEAR(note->m_LowAccel->volume, c.la, 1e-5);
        EXPECT_NEAR(note->m_LowDecel->volume, c.ld, 1e-5);
        EXPECT_NEAR(note->m_HighAccel->volume, c.ha, 1e-5);
        EXPECT_NEAR(note->m_HighDecel->volume, c.hd, 1e-5);
    }
}

TEST_F(EngineNote, MultipliersAndDoppler) {
    note->pitchMultiplier = 2.0f;
    note->highPitchMultiplier = 0.5f;
    revs(700);
    EXPECT_NEAR(note->m_LowAccel->pitch, 3.0, 1e-5);
    EXPECT_NEAR(note->m_HighDecel->pitch, 1.5, 1e-5);

    for (auto* s : {note->m_LowAccel, note->m_LowDecel, note->m_HighAccel, note->m_HighDecel})
        EXPECT_DOUBLE_EQ(s->dopplerLevel, 1.0);
    note->dopplerLevel = 0.4f;
    frame();
    for (auto* s : {note->m_LowAccel, note->m_LowDecel, note->m_HighAccel, note->m_HighDecel})
        EXPECT_NEAR(s->dopplerLevel, 0.4, 1e-6);
    note->useDoppler = false;
    frame();
    for (auto* s : {note->m_LowAccel, note->m_LowDecel, note->m_HighAccel, note->m_HighDecel})
        EXPECT_DOUBLE_EQ(s->dopplerLevel, 0.0);
}

TEST_F(EngineNote, SimpleStyleMakesOneHighLoopAtHalfVolume) {
    cameraAt(40.0);
    note->engineSoundStyle = EngineAudioOptions::Simple;
    cameraAt(10.0);
    ASSERT_EQ(sources(), 1u);
    ASSERT_NE(note->m_HighAccel, nullptr);
    EXPECT_EQ(note->m_LowAccel, nullptr);
    EXPECT_EQ(note->m_HighAccel->clip->name, "engine_high_accel");
    revs(700);
    EXPECT_NEAR(note->m_HighAccel->pitch, 0.375, 1e-5);
    EXPECT_DOUBLE_EQ(note->m_HighAccel->volume, 0.5);
}

// The run has started (the car's sound plays its engine loop); a crash
// replaces it with the explosion, and the note falls silent until a new run.
TEST_F(EngineNote, SilentWhileTheCarsOwnSoundIsNotItsEngineLoop) {
    revs(700);
    EXPECT_NEAR(note->m_LowAccel->volume, 0.5, 1e-5);
    car->carAudio->soundExplosion();
    revs(3500);
    for (auto* s : {note->m_LowAccel, note->m_LowDecel, note->m_HighAccel, note->m_HighDecel})
        EXPECT_DOUBLE_EQ(s->volume, 0.0);
    EXPECT_NEAR(note->m_LowAccel->pitch, 3.5, 1e-5);  // still following, so it comes back in tune
    car->carAudio->soundEngine();
    revs(3500);
    EXPECT_NEAR(note->m_LowAccel->volume, 0.375, 1e-5);
    car->carAudio->soundStop();
    revs(3500);
    EXPECT_DOUBLE_EQ(note->m_HighAccel->volume, 0.0);
}

}  // namespace
