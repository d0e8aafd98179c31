// The windowed game's sound device opens after the launch's first frame:
// until then the sources keep time silently, and the clips asked to be ready
// before it opened are made once it is there.
#include "app/LateAudioDevice.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

TEST(LateAudioDevice, OpensAfterTheFirstFrameAndGetsTheClipsAskedForBefore) {
    setenv("ALSOFT_DRIVERS", "null", 0);  // no sound card needed
    eng::Engine engine;
    auto late = std::make_unique<app::LateAudioDevice>(engine.scene(), engine.services().log);
    app::LateAudioDevice& device = *late;
    auto clip = std::make_shared<eng::AudioClip>();
    clip->lazyFrames = 441;
    clip->make = [] { return std::vector<float>(441, 0.0f); };
    auto slices = std::make_shared<int>(0);
    clip->makeSlice = [slices](std::vector<float>& out) {
        ++*slices;
        out.assign(441, 0.0f);
        return true;
    };
    device.preload(clip);
    engine.setAudioBackend(std::move(late));
    auto& source = engine.scene().create("Speaker").add<eng::AudioSource>();
    auto tone = std::make_shared<eng::AudioClip>();
    tone->samples.assign(44100, 0.0f);
    source.clip = tone;
    source.loop = true;
    engine.begin();
    source.play();

    engine.frame(0.1);
    EXPECT_FALSE(device.opened()) << "not in the first frame";
    EXPECT_GT(source.time(), 0.0) << "the source keeps time meanwhile";
    engine.frame(1.0 / 60.0);
    EXPECT_TRUE(device.opened());
    if (!device.hasDevice()) GTEST_SKIP() << "no OpenAL device here";
    for (int i = 0; i < 5; ++i) engine.frame(1.0 / 60.0);
    EXPECT_EQ(*slices, 1) << "the clip asked for before the device opened is made once it is there";
}

}  // namespace
