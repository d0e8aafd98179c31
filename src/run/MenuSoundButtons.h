#pragma once
// The garage window's sound, music and language buttons with their toggle
// displays. The garage window (`MenuWindowControl`) takes them over by
// deriving from this class:
//   class MenuWindowControl : public eng::Behaviour<MenuWindowControl, MenuSoundButtons> { ... };
// and its remapRefs() calls MenuSoundButtons::remapRefs(r) first.
#include "platform/core/Component.h"

namespace eng {
class Object;
}
class SoundListControl;

class MenuSoundButtons : public eng::Component {
public:
    eng::Object* muteOn = nullptr;         // shown while sound is on
    eng::Object* muteOff = nullptr;        // shown while sound is off
    eng::Object* muteOn_Music = nullptr;   // shown while music is on
    eng::Object* muteOff_Music = nullptr;  // shown while music is off
    SoundListControl* soundListControl = nullptr;

    void MuteOn();
    void MuteOff();
    void MuteOn_Music();
    void MuteOff_Music();
    void LoadButtonMute();
    void LanguageEN();
    void LanguageRU();

    void remapRefs(const eng::RefRemap& r) override {
        r(muteOn);
        r(muteOff);
        r(muteOn_Music);
        r(muteOff_Music);
        r(soundListControl);
    }
};
