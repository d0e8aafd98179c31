// The windows that end a run and pay for videos: the crash window, the
// reward window, the ad manager with the local rewarded-video service, and
// their wiring to the player's car and the menu button's registry.
#include "scene/BuildScene.h"

#include "ads/AdsManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Parse.h"
#include "platform/core/RewardedVideo.h"
#include "platform/core/UiLayout.h"
#include "road/WaveControl.h"
#include "run/BestDisplay.h"
#include "run/Car.h"
#include "run/CoinDisplay.h"
#include "run/MenuButtonControl.h"
#include "run/MeterDisplay.h"
#include "scene/Sounds.h"
#include "scene/WindowStyle.h"
#include "windows/CrashWindowControl.h"
#include "windows/RewardWindowControl.h"

namespace scene {

namespace {

using eng::Vec2;
namespace colors = style::colors;

// The start-up shell starts the ad manager once its loading screen has shown
// this long; until the shell exists, AdsStart does it at the same moment.
constexpr double kLoadingSeconds = 1.5;

// A caption over a value, e.g. "DISTANCE" over "123", hanging from `anchor`
// at the top of a panel's body.
eng::Text& stat(eng::Scene& s, eng::Object& body, const std::string& name, Vec2 anchor, const std::string& caption) {
    style::textElement(s, name + "Caption", body, style::at(anchor, {0.5, 1.0}, {0.0, 0.0}, {300.0, 34.0}), caption, 26.0,
                       colors::kTextDim);
    return style::textElement(s, name, body, style::at(anchor, {0.5, 1.0}, {0.0, -36.0}, {300.0, 64.0}), "0", 56.0,
                              colors::kText, eng::TextAnchor::MiddleCenter, true);
}

// Starts the ad manager when the start-up shell would, unless something
// (the shell) has started it by then.
class AdsStart : public eng::Behaviour<AdsStart> {
public:
    AdsManager* ads = nullptr;
    void start() override { startRoutine(Wait()); }
    void remapRefs(const eng::RefRemap& r) override { r(ads); }

private:
    eng::Routine Wait() {
        co_await eng::waitSeconds(kLoadingSeconds);
        if (ads && !ads->hasRun()) ads->Run();
    }
};

MenuButtonControl& registry(eng::Scene& s) {
    if (auto* m = s.findComponent<MenuButtonControl>()) return *m;
    // On an object of its own: the HUD's button hides under full-screen
    // windows, and a registry that is hidden at start never runs its start.
    return s.create("MenuButton").add<MenuButtonControl>();
}

}  // namespace

void buildRewardWindows(eng::Engine& engine, const SceneOptions& options, BuiltScene& out) {
    eng::Scene& s = engine.scene();
    MenuButtonControl& menu = registry(s);

    // Clicks and coins of both windows, on an object of their own: a sound
    // on a window would stop the moment the window hides.
    eng::Object& sounds = s.create("WindowSounds");
    auto& audio = sounds.add<eng::AudioSource>();
    audio.spatial = false;
    const eng::ClipPtr click = sounds::clip("click");
    const eng::ClipPtr coins = sounds::clip("coin");

    // The advertising service and the ad manager.
    const GameSettings& settings = options.settings;
    engine.services().app.packageId = settings.packageId;
    eng::RewardedVideoService& service =
        eng::addRewardedVideoService(s, settings.video, engine.services().random.seed());
    if (auto* c = service.window->get<eng::Canvas>()) c->sortOrder = style::kLayerOverlay;
    eng::Object& adsObject = s.create("AdsManager");
    auto& ads = adsObject.add<AdsManager>();
    ads.appId = settings.appId;
    ads.adUnitIdRewarded = settings.adUnitIdRewarded;
    ads.advertising = &service;
    adsObject.add<AdsStart>().ads = &ads;

    // The reward window, over the crash window.
    style::WindowOptions popup;
    popup.layer = style::kLayerPopup;
    style::WindowParts rw = style::window(s, "WindowReward", "REWARD", {560.0, 420.0}, popup);
    eng::Object& rewardWin = *rw.root;
    auto& reward = rewardWin.add<RewardWindowControl>();
    reward.menuButtonControl = &menu;
    reward.audio = &audio;
    reward.click = click;
    reward.coins = coins;
    reward.coinDisp = &style::coinAmount(s, *rw.body, "RewardCoin", style::centered({300.0, 110.0}, {0.0, 40.0}), "+0", 84.0);
    eng::Button& rewardOk = style::bigButton(s, *rw.panel, "ButtonOk", style::bottomRow(0, 1), "check", "OK");
    rewardOk.onClick.add([&reward] {
        reward.ClickAudio();
        reward.ButtonOk();
    });

    // The crash window.
    style::WindowParts cw = style::window(s, "WindowCrash", "CRASHED", {720.0, 520.0});
    eng::Object& crashWin = *cw.root;
    cw.title->color = colors::kDanger;
    auto& crash = crashWin.add<CrashWindowControl>();
    crash.adsManager = &ads;
    crash.menuButtonControl = &menu;
    crash.rewardWindowControl = &reward;
    crash.waveControl = s.findComponent<WaveControl>();
    crash.audio = &audio;
    crash.click = click;
    crash.coins = coins;
    eng::Object& body = *cw.body;
    eng::Text& distance = stat(s, body, "CrashDistanceText", {0.27, 1.0}, "DISTANCE");
    eng::Text& best = stat(s, body, "CrashBestText", {0.73, 1.0}, "BEST");
    style::textElement(s, "CrashCoinCaption", body, style::at({0.27, 1.0}, {0.5, 1.0}, {0.0, -118.0}, {300.0, 34.0}),
                       "COINS", 26.0, colors::kTextDim);
    style::textElement(s, "CrashBonusCaption", body, style::at({0.73, 1.0}, {0.5, 1.0}, {0.0, -118.0}, {300.0, 34.0}),
                       "BONUS", 26.0, colors::kTextDim);
    crash.coinDisp = &style::coinAmount(s, body, "CrashCoin", style::at({0.27, 1.0}, {0.5, 1.0}, {0.0, -154.0}, {200.0, 64.0}), "+0", 52.0);
    crash.coinDispBonus =
        &style::coinAmount(s, body, "CrashBonus", style::at({0.73, 1.0}, {0.5, 1.0}, {0.0, -154.0}, {200.0, 64.0}), "+0", 52.0);
    eng::Button& x2 = style::bigButton(s, *cw.panel, "ButtonX2", style::bottomRow(0, 2), "video", "X2", colors::kWarning);
    x2.interactable = false;
    x2.onClick.add([&crash, &ads] {
        crash.ClickAudio();
        ads.ShowRewardAd_Crash();
    });
    eng::Button& ok = style::bigButton(s, *cw.panel, "ButtonOk", style::bottomRow(1, 2), "check", "OK");
    ok.onClick.add([&crash] {
        crash.CoinAudio();
        crash.ButtonOk();
    });
    crash.buttonX2 = &x2;
    ads.crashWindowControl = &crash;

    menu.windowCrash = &crashWin;
    menu.windowReward = &rewardWin;

    // The displays on "EventControl" fill the window's distance and best.
    if (eng::Object* events = s.find("EventControl")) {
        crash.coinDisplay = events->get<CoinDisplay>();
        if (auto* m = events->get<MeterDisplay>()) m->meterDispCrash = &distance;
        if (auto* b = events->get<BestDisplay>()) b->bestDispCrash = &best;
    }
    if (eng::Object* player = s.find("Player"))
        if (auto* car = player->get<Car>()) {
            car->crashWindowControl = &crash;
            car->menuButtonControl = &menu;
        }

    // Hidden until a crash; their logic needs no start-up step of its own.
    crashWin.hide();
    rewardWin.hide();

    out.report.add("ads", [&ads, &service] {
        return ReportObject{{"loaded", ads.load_RewardAds},
                            {"videos_shown", service.shown()},
                            {"videos_watched", service.watchedToEnd()},
                            {"video_showing", service.showing()},
                            {"loads", service.loadsAsked()}};
    });
}

}  // namespace scene

// "video watch": the showing clip plays to its end and closes by itself.
// "video close": the clip's close button, now (before its end: no reward).
// "coins N": N coins picked up in the run, as the coin pick-ups count them.
std::vector<scene::ScriptVerb> scene::rewardScriptVerbs() {
    return {
        {"coins", "coins <1..100000>",
         [](const std::vector<std::string>& args, std::string& error, std::function<void(eng::Engine&)>& action) {
             std::uint64_t n = 0;
             if (args.size() != 1 || !eng::parseDecimal(args[0], n) || n < 1 || n > 100000) {
                 error = "expected a number of coins from 1 to 100000";
                 return false;
             }
             action = [n](eng::Engine& e) {
                 eng::Object* events = e.scene().find("EventControl");
                 auto* display = events ? events->get<CoinDisplay>() : nullptr;
                 if (!display) return;
                 display->coinCount += static_cast<int>(n);
                 display->levelCoinCount += static_cast<int>(n);
                 display->SetCountText();
             };
             return true;
         }},
        {"video", "video watch|close",
         [](const std::vector<std::string>& args, std::string& error, std::function<void(eng::Engine&)>& action) {
             if (args.size() != 1 || (args[0] != "watch" && args[0] != "close")) {
                 error = "expected \"video watch\" or \"video close\"";
                 return false;
             }
             const bool watch = args[0] == "watch";
             action = [watch](eng::Engine& e) {
                 auto* v = e.scene().findComponent<eng::RewardedVideoService>();
                 if (!v) return;
                 if (watch)
                     v->closeAtEnd();
                 else
                     v->closeVideo();
             };
             return true;
         }},
    };
}
