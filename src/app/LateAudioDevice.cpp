/*
 * Keeps the sources on a silent backend through the first sync, then at the second opens the real
 * device and hands it the queued preloads.
 */
#include "app/LateAudioDevice.h"

#include "platform/audio/OpenAlAudio.h"

namespace app {

LateAudioDevice::LateAudioDevice(eng::Scene& scene, eng::Log& log)
    : scene_(scene), log_(log), waiting_(std::make_unique<eng::SilentAudio>(scene)) {}

LateAudioDevice::~LateAudioDevice() = default;

void LateAudioDevice::preload(const eng::ClipPtr& clip) {
    if (device_) device_->preload(clip);
    else preloads_.push_back(clip);
}

void LateAudioDevice::sync(eng::Scene& scene, const eng::AudioMixer& mixer, double dt) {
    // The first sync finds syncs_ at 0 and only counts it; the second finds 1 and opens the
    // device.
    if (!device_ && syncs_++ > 0) {
        waiting_.reset();
        device_ = eng::openAudioDevice(scene_, log_);
        for (const auto& c : preloads_) device_->preload(c);
        preloads_.clear();
    }
    if (device_) device_->sync(scene, mixer, dt);
    else waiting_->sync(scene, mixer, dt);
}

}  // namespace app
