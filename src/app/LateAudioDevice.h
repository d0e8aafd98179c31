#pragma once
// The sound device of a windowed game, opened once the launch's first frame
// is out: opening OpenAL, and the desktop's sound server behind it, takes
// 10 ms with no output at all and often far more with a real one, and the
// first frame is to show at once. Until then the sources keep time silently,
// and the clips asked to be ready wait for the device.

#include "platform/core/Audio.h"

#include <memory>
#include <vector>

namespace eng {
class Log;
class Scene;
}  // namespace eng

namespace app {

class LateAudioDevice : public eng::AudioBackend {
public:
    LateAudioDevice(eng::Scene& scene, eng::Log& log);
    ~LateAudioDevice() override;

    void sync(eng::Scene& scene, const eng::AudioMixer& mixer, double dt) override;
    // Before the device is opened: whether one is about to be.
    bool hasDevice() const override { return !device_ || device_->hasDevice(); }
    void preload(const eng::ClipPtr& clip) override;

    bool opened() const { return device_ != nullptr; }

private:
    eng::Scene& scene_;
    eng::Log& log_;
    std::unique_ptr<eng::AudioBackend> device_;
    std::unique_ptr<eng::SilentAudio> waiting_;  // keeps the sources' time until then
    std::vector<eng::ClipPtr> preloads_;
    int syncs_ = 0;
};

}  // namespace app
