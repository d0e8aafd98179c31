#pragma once
// A whole game without a window, frame by frame, with the crash and reward
// windows, the ad manager and the local video service reachable by name.
#include "ads/AdsManager.h"
#include "app/Game.h"
#include "platform/core/Engine.h"
#include "platform/core/RewardedVideo.h"
#include "platform/core/Ui.h"
#include "run/Car.h"
#include "windows/CrashWindowControl.h"
#include "windows/RewardWindowControl.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace rw {

struct RewardsOptions {
    std::uint64_t seed = 11;
    bool emptyRoad = true;  // no traffic to crash into unless a test puts some there
    // Loads that always succeed at once, and clips of exactly 6 s, unless a test says otherwise.
    eng::RewardedVideoSettings video = [] {
        eng::RewardedVideoSettings v;
        v.loadSuccess = 1.0;
        v.loadSecondsMin = v.loadSecondsMax = 0.0;
        v.clipSecondsMin = v.clipSecondsMax = 6.0;
        return v;
    }();
};

class Rewards {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    explicit Rewards(const RewardsOptions& r = {}, const std::string& name = "rewards") {
        // One folder a process: ctest runs the cases of a suite side by side.
        const auto dir = std::filesystem::temp_directory_path() / ("tr-windows-" + name + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The video service's settings come from a settings file, as the player's do.
        const auto settings = dir / "settings.json";
        {
            std::FILE* f = std::fopen(settings.c_str(), "w");
            std::fprintf(f,
                         "{\"video\": {\"loadSuccess\": %g, \"loadSecondsMin\": %g, \"loadSecondsMax\": %g,"
                         " \"clipSecondsMin\": %g, \"clipSecondsMax\": %g}}",
                         r.video.loadSuccess, r.video.loadSecondsMin, r.video.loadSecondsMax, r.video.clipSecondsMin,
                         r.video.clipSecondsMax);
            std::fclose(f);
        }
        app::Options o;
        o.headless = true;
        o.quiet = true;
        o.seed = r.seed;
        o.emptyRoad = r.emptyRoad;
        o.dataDir = dir.string();
        o.settingsFile = settings.string();
        ok = game.setUp(o, error);
        if (!ok) return;
        log().setCapture(true);
        car = scene().find("Player")->get<Car>();
        ads = scene().findComponent<AdsManager>();
        video = scene().findComponent<eng::RewardedVideoService>();
        crashWindow = named("WindowCrash");
        rewardWindow = named("WindowReward");
        crash = crashWindow->get<CrashWindowControl>();
        reward = rewardWindow->get<RewardWindowControl>();
        x2 = crashWindow->findDescendant("ButtonX2")->get<eng::Button>();
        crashOk = crashWindow->findDescendant("ButtonOk")->get<eng::Button>();
        rewardOk = rewardWindow->findDescendant("ButtonOk")->get<eng::Button>();
        closeVideo = named("ButtonCloseVideo")->get<eng::Button>();
    }

    eng::Engine& engine() { return game.engine(); }
    eng::Scene& scene() { return engine().scene(); }
    eng::KeyValueStore& store() { return engine().services().store(); }
    eng::Log& log() { return engine().services().log; }
    eng::AppServices& app() { return engine().services().app; }
    double now() { return engine().services().time.time(); }
    int balance() { return store().getInt("Player Score"); }

    void frame() {
        game.script().apply(engine(), now() + kFrame);
        engine().frame(kFrame);
    }
    void runFor(double seconds) {
        const double end = now() + seconds;
        while (now() + 1e-9 < end) frame();
    }
    void runUntil(double t) { runFor(t - now()); }

    // Shown or hidden, by name (the scene's find sees only shown objects).
    eng::Object* named(const std::string& n) {
        eng::Object* found = nullptr;
        scene().forEachObject([&](eng::Object& o) {
            if (!found && !o.isDestroyed() && o.name() == n) found = &o;
        });
        return found;
    }
    std::string text(eng::Object& window, const std::string& n) {
        return window.findDescendant(n)->get<eng::Text>()->text;
    }
    bool shown(const eng::Object* o) { return o && o->activeInHierarchy(); }

    // A run that collected `coins`: they are in the balance already, as the
    // coin pick-ups put them there.
    void collect(int coins) {
        store().setInt("PlayerLevelScore", store().getInt("PlayerLevelScore") + coins);
        store().setInt("Player Score", balance() + coins);
    }
    // What the car does half a second after a crash.
    void crashNow() {
        crashWindow->show();
        crash->CrashNow();
    }
    // Runs past the ad manager's first 15 s check after start-up, so a video is on offer.
    void waitForVideo() {
        runUntil(17.0);
        ASSERT_TRUE(ads->load_RewardAds);
    }

    // A run of `coins` crashes once a video is on offer; returns the balance then.
    int crashWithVideo(int coins) {
        waitForVideo();
        collect(coins);
        crashNow();
        return balance();
    }

    app::Game game;
    bool ok = false;
    std::string error;
    Car* car = nullptr;
    AdsManager* ads = nullptr;
    eng::RewardedVideoService* video = nullptr;
    eng::Object* crashWindow = nullptr;
    eng::Object* rewardWindow = nullptr;
    CrashWindowControl* crash = nullptr;
    RewardWindowControl* reward = nullptr;
    eng::Button* x2 = nullptr;
    eng::Button* crashOk = nullptr;
    eng::Button* rewardOk = nullptr;
    eng::Button* closeVideo = nullptr;
};

}  // namespace rw
