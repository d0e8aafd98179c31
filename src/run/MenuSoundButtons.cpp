/*
 * Switches sound and music, updating the paired on and off displays and storing each setting as it
 * changes. Sound pauses the whole audio service, while music enables or disables one audio source.
 * LoadButtonMute() sets the displays from the store without touching the audio.
 */
#include "run/MenuSoundButtons.h"

#include "platform/core/KeyValueStore.h"
#include "platform/core/Object.h"
#include "platform/core/Services.h"
#include "run/SoundListControl.h"

namespace {
void showIf(eng::Object* o, bool shown) {
    if (o) o->setActive(shown);
}
}  // namespace

void MenuSoundButtons::MuteOn() {
    showIf(muteOn, true);
    showIf(muteOff, false);
    // Despite the key's name, 1 means sound is on and 0 means it is off; MusicMute works the same
    // way.
    store().setInt("SoundMute", 1);
    services().audio.setPaused(false);
    if (soundListControl) soundListControl->soundMenu();
}

void MenuSoundButtons::MuteOff() {
    showIf(muteOn, false);
    showIf(muteOff, true);
    store().setInt("SoundMute", 0);
    services().audio.setPaused(true);
    // Turning sound off also stores music as off. MuteOn() does not write MusicMute back, so that
    // setting stays 0 until MuteOn_Music() runs.
    MuteOff_Music();
}

void MenuSoundButtons::MuteOn_Music() {
    showIf(muteOn_Music, true);
    showIf(muteOff_Music, false);
    store().setInt("MusicMute", 1);
    if (soundListControl && soundListControl->audio) soundListControl->audio->setEnabled(true);
    if (soundListControl) soundListControl->soundMenu();
}

void MenuSoundButtons::MuteOff_Music() {
    showIf(muteOn_Music, false);
    showIf(muteOff_Music, true);
    store().setInt("MusicMute", 0);
    if (soundListControl && soundListControl->audio) soundListControl->audio->setEnabled(false);
}

void MenuSoundButtons::LoadButtonMute() {
    const bool soundOn = store().getInt("SoundMute") != 0;
    showIf(muteOn, soundOn);
    showIf(muteOff, !soundOn);
    // The music setting is restored at launch (SoundListControl), so its
    // toggle must show the restored state too.
    if (store().exists("MusicMute")) {
        const bool musicOn = store().getInt("MusicMute") != 0;
        showIf(muteOn_Music, musicOn);
        showIf(muteOff_Music, !musicOn);
    }
}

void MenuSoundButtons::LanguageEN() { store().setString("Language", "English"); }

void MenuSoundButtons::LanguageRU() { store().setString("Language", "Russian"); }
