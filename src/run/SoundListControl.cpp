#include "run/SoundListControl.h"

#include "platform/core/KeyValueStore.h"
#include "platform/core/Services.h"

void SoundListControl::awake() {
    eng::KeyValueStore& s = store();
    if (!s.exists("AmbientNumber")) s.setInt("AmbientNumber", 1);
    if (!s.exists("SoundMute")) s.setInt("SoundMute", 1);
    services().audio.setPaused(s.getInt("SoundMute") != 1);
    // A player who turned the music off expects it to stay off next time.
    if (audio && s.exists("MusicMute") && s.getInt("MusicMute") == 0) audio->setEnabled(false);
}

void SoundListControl::start() { soundMenu(); }

void SoundListControl::soundMenu() {
    if (store().getInt("SoundMute") == 1) playLooped(Menu);
}

void SoundListControl::soundAmbient() {
    if (store().getInt("SoundMute") != 1) return;
    playLooped(store().getInt("AmbientNumber") == 1 ? Ambient_1 : Ambient_2);
}

void SoundListControl::soundStop() {
    if (audio) audio->stop();
}

void SoundListControl::playLooped(const eng::ClipPtr& tune) {
    // A disabled source (music switched off) plays nothing until it is enabled again.
    if (!audio || !audio->isActiveAndEnabled()) return;
    // The tune already playing goes on rather than jumping back to its start.
    if (audio->clip == tune && audio->isPlaying()) return;
    audio->clip = tune;
    audio->loop = true;
    audio->play();
}
