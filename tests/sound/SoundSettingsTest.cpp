// The music player, the garage's sound toggles and the car's sound source,
// run headless as the game runs them.
#include "platform/core/Engine.h"
#include "run/MenuSoundButtons.h"
#include "run/SoundListControl.h"
#include "scene/Sounds.h"
#include "vehicle/CarAudio.h"
#include "vehicle/CarControl.h"

#include <gtest/gtest.h>

namespace {

// The garage window will derive from the toggles the same way.
class GarageStandIn : public eng::Behaviour<GarageStandIn, MenuSoundButtons> {};

// Builds a small scene around the music player and the toggles, on a new engine at every launch().
// The raw pointers lead into the current engine's scene, so a pointer a test copied before a
// relaunch must not be used after it. `saved` is what crosses from one engine to the next.
class SoundSettings : public ::testing::Test {
protected:
    // A launch with the store as it is; `launch()` again after changing it is a restart.
    void launch() {
        engine = std::make_unique<eng::Engine>();
        eng::Scene& sc = engine->scene();
        // The settings go into the new store before begin(), so that components starting up
        // already find them.
        if (!saved.empty()) {
            for (auto& [k, v] : saved) engine->services().store().setInt(k, v);
        }
        auto& music = sc.create("SoundList");
        source = &music.add<eng::AudioSource>();
        player = &music.add<SoundListControl>();
        player->audio = source;
        player->Menu = scene::sounds::clip("music_menu");
        player->Ambient_1 = scene::sounds::clip("music_run_1");
        player->Ambient_2 = scene::sounds::clip("music_run_2");

        auto& garage = sc.create("Garage");
        buttons = &garage.add<GarageStandIn>();
        buttons->soundListControl = player;
        buttons->muteOn = &sc.create("muteOn", &garage);
        buttons->muteOff = &sc.create("muteOff", &garage);
        buttons->muteOn_Music = &sc.create("muteOn_Music", &garage);
        buttons->muteOff_Music = &sc.create("muteOff_Music", &garage);
        // The references and clips above are set before this, and one frame then runs so that
        // start-up work is done when a test begins to look.
        engine->begin();
        engine->frame(1.0 / 60.0);
    }
    // Reads from the engine that is still alive, so call it before the launch() that replaces that
    // engine. It carries integers, which suits the two mute settings but not the language string.
    void keep(const char* key) { saved.emplace_back(key, engine->services().store().getInt(key)); }
    bool paused() const { return engine->services().audio.paused(); }
    // Both halves are needed: a source that is switched off does not count as playing, whatever
    // its own play state says.
    bool musicPlays() const { return source->isPlaying() && source->isActiveAndEnabled(); }
    eng::KeyValueStore& store() { return engine->services().store(); }

    std::vector<std::pair<std::string, int>> saved;
    std::unique_ptr<eng::Engine> engine;
    eng::AudioSource* source = nullptr;
    SoundListControl* player = nullptr;
    GarageStandIn* buttons = nullptr;
};

TEST_F(SoundSettings, FirstLaunchHasSoundOnAndMenuMusicPlaying) {
    launch();
    // The value reads the other way round from the key's name: 1 is sound on, 0 is sound off.
    EXPECT_EQ(store().getInt("SoundMute"), 1);
    EXPECT_EQ(store().getInt("AmbientNumber"), 1);
    EXPECT_FALSE(paused());
    EXPECT_TRUE(musicPlays());
    EXPECT_EQ(source->clip, player->Menu);
    EXPECT_TRUE(source->loop);

    // Run music follows the saved map's tune.
    player->soundAmbient();
    // The tune number is looked up at the call: 1 gives Ambient_1 here, and after the store
    // changes to 2 the next call gives Ambient_2.
    EXPECT_EQ(source->clip, player->Ambient_1);
    store().setInt("AmbientNumber", 2);
    player->soundAmbient();
    EXPECT_EQ(source->clip, player->Ambient_2);
    player->soundStop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SoundSettings, SoundOffSilencesEverythingAndTurnsMusicOff) {
    launch();
    // MuteOff turns the sound off, and the object named muteOff is the one then shown. It takes
    // the music setting down with it.
    buttons->MuteOff();
    EXPECT_TRUE(paused());
    EXPECT_EQ(store().getInt("SoundMute"), 0);
    EXPECT_EQ(store().getInt("MusicMute"), 0);
    EXPECT_FALSE(buttons->muteOn->activeSelf());
    EXPECT_TRUE(buttons->muteOff->activeSelf());
    EXPECT_FALSE(buttons->muteOn_Music->activeSelf());
    EXPECT_TRUE(buttons->muteOff_Music->activeSelf());
    // Music is held off by its own disabled source as well as by the paused audio, which is why it
    // stays silent when MuteOn lifts the pause below.
    EXPECT_FALSE(source->enabled());

    // With sound off, neither a run start nor the garage starts music.
    player->soundAmbient();
    player->soundMenu();
    EXPECT_FALSE(musicPlays());

    // Sound on again: effects return, music stays off until its own toggle.
    buttons->MuteOn();
    EXPECT_FALSE(paused());
    EXPECT_TRUE(buttons->muteOn->activeSelf());
    EXPECT_FALSE(musicPlays());
    buttons->MuteOn_Music();
    EXPECT_TRUE(musicPlays());
    EXPECT_EQ(source->clip, player->Menu);
    EXPECT_TRUE(buttons->muteOn_Music->activeSelf());
}

TEST_F(SoundSettings, SettingsSurviveARestart) {
    launch();
    buttons->MuteOff();
    keep("SoundMute");
    keep("MusicMute");
    launch();
    // Nothing has been pressed since the restart, so this state comes from the stored values
    // alone. The toggle pictures are checked after LoadButtonMute.
    EXPECT_TRUE(paused());
    EXPECT_FALSE(source->enabled());
    buttons->LoadButtonMute();
    EXPECT_FALSE(buttons->muteOn->activeSelf());
    EXPECT_TRUE(buttons->muteOff->activeSelf());
    EXPECT_TRUE(buttons->muteOff_Music->activeSelf());
}

TEST_F(SoundSettings, LanguageButtonsOnlyStoreTheChoice) {
    launch();
    buttons->LanguageRU();
    EXPECT_EQ(store().getString("Language"), "Russian");
    buttons->LanguageEN();
    EXPECT_EQ(store().getString("Language"), "English");
    EXPECT_TRUE(musicPlays());
}

TEST(CarAudioTest, EngineVolumeFollowsSpeedAndCrashPlaysExplosionOnce) {
    eng::Engine engine;
    auto& car = engine.scene().create("Player");
    auto& control = car.add<CarControl>();
    control.setEnabled(false);  // no car to drive here: only its speed is read
    auto& src = engine.scene().create("CarSound", &car).add<eng::AudioSource>();
    auto& music = engine.scene().create("SoundList");
    auto& list = music.add<SoundListControl>();
    // The music has a source of its own, apart from the car's, so the test can tell stopping the
    // music from changing the car's sound.
    list.audio = &music.add<eng::AudioSource>();
    list.Menu = scene::sounds::clip("music_menu");
    auto& ca = car.add<CarAudio>();
    ca.player = &src;
    ca.carControl = &control;
    ca.soundListControl = &list;
    ca.engineHigh = scene::sounds::clip("engine");
    ca.explosion = scene::sounds::clip("explosion");
    engine.begin();

    ca.soundEngine();
    EXPECT_TRUE(src.isPlaying());
    EXPECT_TRUE(src.loop);
    EXPECT_EQ(src.clip, ca.engineHigh);
    struct Case {
        float kmh;
        double volume;
    };
    // Standing still is a case of its own with a fixed 0.8. Moving, the volume is 0.003 per km/h:
    // 1 gives 0.003 and 100 gives 0.3.
    for (const Case c : {Case{0.0f, 0.8}, Case{1.0f, 0.003}, Case{100.0f, 0.3}}) {
        control.speedInKmH = c.kmh;
        engine.frame(1.0 / 60.0);
        EXPECT_NEAR(src.volume, c.volume, 1e-6) << c.kmh << " km/h";
    }

    // The music has to be playing here, or finding it stopped after the explosion would prove
    // nothing.
    ASSERT_TRUE(list.audio->isPlaying());
    ca.soundExplosion();
    EXPECT_FALSE(list.audio->isPlaying());
    EXPECT_EQ(src.clip, ca.explosion);
    EXPECT_FALSE(src.loop);
    // The last speed was 100 km/h, which gave 0.3, so 0.8 shows that the explosion sets its own
    // volume.
    EXPECT_DOUBLE_EQ(src.volume, 0.8);
    // The explosion ends by itself: it is not a loop.
    control.speedInKmH = 0.0f;
    // 180 frames of 1/60 s make 3 s, enough for the clip to run out.
    for (int i = 0; i < 60 * 3; ++i) engine.frame(1.0 / 60.0);
    EXPECT_FALSE(src.isPlaying());

    // The engine sound loops and would not end by itself, so the silence below is the work of
    // soundStop.
    ca.soundEngine();
    ca.soundStop();
    EXPECT_FALSE(src.isPlaying());
}

}  // namespace
