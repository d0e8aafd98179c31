// What the sound device really plays, rendered through OpenAL Soft's
// loopback device: pitch, the global pause, left and right, clip ends.
#include "platform/core/Engine.h"
#include "platform/audio/OpenAlAudio.h"
#include "platform/core/Render.h"
#include "scene/Sounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// No real output device in these tests, even on a machine with a sound
// card: opening one must fail the way it does on a machine without.
const bool kNoDrivers = [] {
    setenv("ALSOFT_DRIVERS", "tr_no_such_driver", 1);
    return true;
}();

constexpr int kRate = 44100;
constexpr double kFrame = 1.0 / 60.0;

struct Channels {
    std::vector<float> left, right;
};

class Loopback : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kNoDrivers);
        auto dev = eng::OpenAlAudio::openLoopback(engine.scene(), engine.services().log, kRate);
        if (!dev) GTEST_SKIP() << "OpenAL has no loopback device here";
        audio = dev.get();
        engine.setAudioBackend(std::move(dev));
    }

    // Frames of game time with the device rendering in step, as a player hears them.
    Channels play(double seconds) {
        Channels c;
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        std::vector<float> buf;
        for (int i = 0; i < frames; ++i) {
            engine.frame(kFrame);
            audio->renderSamples(buf, kRate / 60);
            for (std::size_t k = 0; k + 1 < buf.size(); k += 2) {
                c.left.push_back(buf[k]);
                c.right.push_back(buf[k + 1]);
            }
        }
        return c;
    }

    eng::AudioSource& speaker(eng::ClipPtr clip, bool loop) {
        auto& o = engine.scene().create("Speaker");
        auto& s = o.add<eng::AudioSource>();
        s.clip = std::move(clip);
        s.loop = loop;
        return s;
    }

    static double rms(const std::vector<float>& v, std::size_t from = 0) {
        double sum = 0.0;
        for (std::size_t i = from; i < v.size(); ++i) sum += double(v[i]) * v[i];
        return v.size() > from ? std::sqrt(sum / double(v.size() - from)) : 0.0;
    }

    // Rising zero crossings, each placed between samples by interpolation.
    static double frequency(const std::vector<float>& v, std::size_t from) {
        double first = -1.0, last = -1.0;
        int cycles = -1;
        for (std::size_t i = from + 1; i < v.size(); ++i) {
            if (v[i - 1] < 0.0f && v[i] >= 0.0f) {
                const double t = double(i - 1) + v[i - 1] / double(v[i - 1] - v[i]);
                if (first < 0.0) first = t;
                last = t;
                ++cycles;
            }
        }
        return cycles > 0 ? cycles * kRate / (last - first) : 0.0;
    }

    eng::Engine engine;
    eng::OpenAlAudio* audio = nullptr;
};

// A tune still being made: frames go on, and it starts once it is there.
TEST_F(Loopback, AClipMadeInSlicesStartsWhenDoneWithoutStallingAFrame) {
    auto clip = std::make_shared<eng::AudioClip>();
    clip->sampleRate = kRate;
    clip->lazyFrames = kRate;
    const auto whole = scene::sounds::tone(440.0, 1.0)->samples;
    clip->make = [whole] { return whole; };
    auto slices = std::make_shared<int>(0);
    clip->makeSlice = [whole, slices](std::vector<float>& out) {
        if (++*slices < 10) return false;
        out = whole;
        return true;
    };
    auto& s = speaker(clip, true);
    engine.begin();
    s.play();
    const Channels early = play(0.1);
    EXPECT_FALSE(clip->made());
    EXPECT_EQ(*slices, 5) << "one slice a frame, none in the first (it is to show at once)";
    EXPECT_EQ(rms(early.left), 0.0);
    const Channels later = play(0.5);
    EXPECT_TRUE(clip->made());
    EXPECT_NEAR(frequency(later.left, kRate / 4), 440.0, 1.0);
}

// A clip too long for one frame's share (a tune) reaches the device a piece
// a frame, starts once all of it is there, and plays to its end.
TEST_F(Loopback, ALongClipReachesTheDeviceInPiecesAndPlaysToItsEnd) {
    const auto whole = scene::sounds::tone(440.0, 7.0)->samples;
    auto clip = std::make_shared<eng::AudioClip>();
    clip->sampleRate = kRate;
    clip->lazyFrames = whole.size();
    clip->make = [whole] { return whole; };
    clip->makeSlice = [whole](std::vector<float>& out) {
        out = whole;
        return true;
    };
    auto& s = speaker(clip, false);
    engine.begin();
    s.play();
    const Channels early = play(3 * kFrame);
    EXPECT_TRUE(clip->made());
    EXPECT_EQ(rms(early.left), 0.0) << "made, but not all of it on the device yet";
    EXPECT_GT(rms(play(0.1).left), 0.1);
    s.setTime(6.5);  // well into its last piece
    const Channels tail = play(0.3);
    EXPECT_NEAR(frequency(tail.left, kRate / 10), 440.0, 1.0);
}

TEST_F(Loopback, PitchTwoPlaysOneOctaveUp) {
    auto& s = speaker(scene::sounds::tone(440.0, 1.0), true);
    engine.begin();
    struct Case {
        double pitch, hz;
    };
    for (const Case c : {Case{1.0, 440.0}, Case{2.0, 880.0}}) {
        s.pitch = c.pitch;
        s.play();
        const Channels out = play(0.5);
        EXPECT_NEAR(frequency(out.left, 2000), c.hz, 1.0) << "pitch " << c.pitch;
        EXPECT_GT(rms(out.left, 2000), 0.1);
    }
}

TEST_F(Loopback, GlobalPauseSilencesAndResumesWhereItWas) {
    auto& s = speaker(scene::sounds::tone(440.0, 4.0), false);
    engine.begin();
    s.play();
    ASSERT_GT(rms(play(0.5).left, 2000), 0.1);

    engine.services().audio.setPaused(true);
    const double heldAt = s.time();
    const Channels muted = play(1.0);
    EXPECT_LT(rms(muted.left, 1000), 1e-4);
    EXPECT_LT(rms(muted.right, 1000), 1e-4);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), heldAt, 0.05);

    engine.services().audio.setPaused(false);
    EXPECT_GT(rms(play(0.5).left, 2000), 0.1);
    EXPECT_NEAR(s.time(), heldAt + 0.5, 0.05);
}

TEST_F(Loopback, SpatialSourceOnTheRightIsLouderInTheRightEar) {
    auto& ear = engine.scene().create("Camera");
    ear.add<eng::Camera>();
    ear.setPosition({0.0, 1.0, 1000000.0});  // far down the road: positions stay precise
    auto& s = speaker(scene::sounds::tone(440.0, 1.0), true);
    s.spatial = true;
    s.object().setPosition({6.0, 1.0, 1000000.0});
    engine.begin();
    s.play();
    const Channels out = play(0.5);
    EXPECT_GT(rms(out.right, 2000), 2.0 * rms(out.left, 2000));

    // Turned around, the same source is on the left.
    ear.setEulerAngles({0.0, 180.0, 0.0});
    const Channels back = play(0.5);
    EXPECT_GT(rms(back.left, 2000), 2.0 * rms(back.right, 2000));
}

TEST_F(Loopback, OneShotEndsAndFreesItsVoice) {
    auto& s = speaker(scene::sounds::tone(440.0, 0.1), false);
    // Idle sources, as pickups waiting on the road, take no voice at all.
    for (int i = 0; i < 50; ++i) speaker(scene::sounds::clip("coin"), false);
    engine.begin();
    s.play();
    play(0.05);
    EXPECT_EQ(audio->activeVoices(), 1u);
    play(0.3);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(audio->activeVoices(), 0u);
    EXPECT_EQ(audio->uploadedClips(), 1u);
}

TEST(AudioDevice, NoDeviceMeansSilentPlayWithOneLogLine) {
    ASSERT_TRUE(kNoDrivers);
    eng::Engine engine;
    engine.services().log.setQuiet(true);
    engine.services().log.setCapture(true);
    auto backend = eng::openAudioDevice(engine.scene(), engine.services().log);
    EXPECT_FALSE(backend->hasDevice());
    EXPECT_EQ(engine.services().log.captured().size(), 1u);
    engine.setAudioBackend(std::move(backend));
    auto& s = engine.scene().create("Speaker").add<eng::AudioSource>();
    s.clip = scene::sounds::tone(440.0, 0.2);
    engine.begin();
    s.play();
    for (int i = 0; i < 30; ++i) engine.frame(kFrame);
    EXPECT_FALSE(s.isPlaying());  // still ends at its length
}

}  // namespace
