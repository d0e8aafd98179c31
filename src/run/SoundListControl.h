#pragma once
// The music player: one source that plays the menu tune or one of the two
// run tunes, and the launch-time sound settings.
#include "platform/core/Audio.h"
#include "platform/core/Component.h"

class SoundListControl : public eng::Behaviour<SoundListControl> {
public:
    eng::AudioSource* audio = nullptr;  // the music source
    eng::ClipPtr Ambient_1;             // run music for maps 1, 3, 5, 7, 9
    eng::ClipPtr Ambient_2;             // run music for maps 2, 4, 6, 8, 10
    eng::ClipPtr Menu;

    void awake() override;
    void start() override;

    void soundMenu();
    void soundAmbient();
    void soundStop();

    void remapRefs(const eng::RefRemap& r) override { r(audio); }

private:
    void playLooped(const eng::ClipPtr& tune);
};
