#pragma once
// The second rating window, the one the lobby's rating button opens: rate,
// later and no. Rate and no end the offers for good; later keeps them.

#include "platform/core/Component.h"

namespace eng {
class AudioSource;
class Object;
}  // namespace eng

class WindowRateControl : public eng::Behaviour<WindowRateControl> {
public:
    eng::Object* Window_RateApp = nullptr;
    eng::AudioSource* audio = nullptr;

    void Rate();
    void Later();
    void No();
    void Close();
    void ClickAudio();

    void remapRefs(const eng::RefRemap& r) override;
};
