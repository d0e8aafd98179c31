// The windows that end a run and pay for videos: the crash window, the
// reward window, the ad manager with the local rewarded-video service, and
// their wiring to the player's car and the menu button's registry.
#include "scene/BuildScene.h"

#include "ads/AdsManager.h"
#include "platform/Engine.h"
#include "platform/RewardedVideo.h"
#include "platform/UiLayout.h"
#include "road/WaveControl.h"
#include "run/BestDisplay.h"
#include "run/Car.h"
#include "run/CoinDisplay.h"
#include "run/MenuButtonControl.h"
#include "run/MeterDisplay.h"
#include "scene/Sounds.h"
#include "windows/CrashWindowControl.h"
#include "windows/RewardWindowControl.h"

namespace scene {

namespace {

using eng::Vec2;

// Laid out for 1280 x 720; on a phone held upright the canvas shrinks until
// the panel's width fits, so the buttons stay side by side and thumb-sized.
constexpr Vec2 kReference{1280.0, 720.0};
constexpr double kPanelW = 680.0;
constexpr double kMinimumWidth = kPanelW + 60.0;
constexpr int kCrashSortOrder = 50;   // over the run screen
constexpr int kRewardSortOrder = 60;  // over the crash window
// The start-up shell starts the ad manager once its loading screen has shown
// this long; until the shell exists, AdsStart does it at the same moment.
constexpr double kLoadingSeconds = 1.5;

const eng::Color kShade{0.01f, 0.02f, 0.05f, 0.6f};
const eng::Color kPanel{0.07f, 0.09f, 0.15f, 0.94f};
const eng::Color kGold{1.0f, 0.82f, 0.3f, 1.0f};
const eng::Color kDim{0.75f, 0.8f, 0.9f, 1.0f};
const eng::Color kOkColor{0.25f, 0.72f, 0.36f, 1.0f};
const eng::Color kVideoColor{0.95f, 0.55f, 0.15f, 1.0f};

eng::Object& node(eng::Scene& s, const std::string& name, eng::Object& parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    eng::Object& o = s.create(name, &parent);
    auto& rt = o.add<eng::RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return o;
}

eng::Object& fillParent(eng::Scene& s, const std::string& name, eng::Object& parent, double inset = 0.0) {
    eng::Object& o = s.create(name, &parent);
    auto& rt = o.add<eng::RectTransform>();
    rt.anchorMin = {0.0, 0.0};
    rt.anchorMax = {1.0, 1.0};
    rt.sizeDelta = {-2.0 * inset, -2.0 * inset};
    return o;
}

eng::Image& paint(eng::Object& o, const std::string& sprite, eng::Color c, double radius = 0.0) {
    auto& img = o.add<eng::Image>();
    img.sprite = sprite;
    img.color = c;
    img.cornerRadius = radius;
    return img;
}

eng::Text& label(eng::Object& o, const std::string& text, double size, bool bold, eng::Color c = {}) {
    auto& t = o.add<eng::Text>();
    t.text = text;
    t.fontSize = size;
    t.bold = bold;
    t.color = c;
    return t;
}

// A full-screen window: its own canvas, a shade that keeps presses off the
// run behind it, and a centred panel.
eng::Object& windowWithPanel(eng::Scene& s, const std::string& name, int sortOrder, double panelH, eng::Object*& panel) {
    eng::Object& win = s.create(name);
    auto& rt = win.add<eng::RectTransform>();
    rt.anchorMin = {0.0, 0.0};
    rt.anchorMax = {1.0, 1.0};
    rt.sizeDelta = {0.0, 0.0};
    auto& canvas = win.add<eng::Canvas>();
    canvas.referenceResolution = kReference;
    canvas.matchWidthOrHeight = 0.5;
    canvas.minimumWidth = kMinimumWidth;
    canvas.sortOrder = sortOrder;
    paint(win, "", kShade);
    win.add<eng::PointerTarget>();
    panel = &node(s, name + "Panel", win, {0.5, 0.5}, {0.0, 0.0}, {kPanelW, panelH});
    paint(*panel, "", kPanel, 36.0);
    return win;
}

// A big button named after its operation, with an icon and a word.
eng::Button& bigButton(eng::Scene& s, const std::string& name, eng::Object& parent, Vec2 pos, double w,
                       eng::Color color, const std::string& icon, const std::string& word) {
    constexpr double kH = 112.0;  // a thumb and then some, at every screen size
    eng::Object& b = node(s, name, parent, {0.5, 0.0}, pos, {w, kH});
    paint(b, "", color, kH / 2.0);
    auto& button = b.add<eng::Button>();
    eng::Object& ic = node(s, name + "Icon", b, {0.0, 0.5}, {58.0, 0.0}, {64.0, 64.0});
    paint(ic, icon, eng::Color{});
    eng::Object& t = fillParent(s, name + "Text", b);
    t.get<eng::RectTransform>()->anchoredPosition = {30.0, 0.0};
    label(t, word, 44.0, true);
    return button;
}

// A caption over a value, e.g. "DISTANCE" over "123".
eng::Text& stat(eng::Scene& s, const std::string& name, eng::Object& panel, double x, double y, const std::string& caption,
                const std::string& icon) {
    eng::Object& box = node(s, name + "Box", panel, {0.5, 1.0}, {x, y}, {300.0, 110.0});
    eng::Object& cap = node(s, name + "Caption", box, {0.5, 1.0}, {0.0, -18.0}, {300.0, 36.0});
    label(cap, caption, 26.0, false, kDim);
    if (!icon.empty()) {
        eng::Object& ic = node(s, name + "Icon", box, {0.5, 0.0}, {-90.0, 34.0}, {52.0, 52.0});
        paint(ic, icon, eng::Color{});
    }
    eng::Object& value = node(s, name, box, {0.5, 0.0}, {icon.empty() ? 0.0 : 20.0, 34.0}, {220.0, 64.0});
    return label(value, "0", 56.0, true, icon.empty() ? eng::Color{} : kGold);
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
    eng::Object* menu = s.find("ButtonMenu");
    return (menu ? *menu : s.create("MenuButton")).add<MenuButtonControl>();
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
    eng::RewardedVideoService& service =
        eng::addRewardedVideoService(s, settings.video, engine.services().random.seed());
    eng::Object& adsObject = s.create("AdsManager");
    auto& ads = adsObject.add<AdsManager>();
    ads.appId = settings.appId;
    ads.adUnitIdRewarded = settings.adUnitIdRewarded;
    ads.advertising = &service;
    adsObject.add<AdsStart>().ads = &ads;

    // The reward window.
    eng::Object* rewardPanel = nullptr;
    eng::Object& rewardWin = windowWithPanel(s, "WindowReward", kRewardSortOrder, 440.0, rewardPanel);
    auto& reward = rewardWin.add<RewardWindowControl>();
    reward.menuButtonControl = &menu;
    reward.audio = &audio;
    reward.click = click;
    reward.coins = coins;
    eng::Object& rewardTitle = node(s, "RewardTitle", *rewardPanel, {0.5, 1.0}, {0.0, -56.0}, {600.0, 70.0});
    label(rewardTitle, "REWARD", 54.0, true, kGold);
    eng::Object& rewardCoin = node(s, "RewardCoinIcon", *rewardPanel, {0.5, 0.5}, {-120.0, 30.0}, {96.0, 96.0});
    paint(rewardCoin, "coin", eng::Color{});
    eng::Object& rewardCount = node(s, "RewardCoinText", *rewardPanel, {0.5, 0.5}, {50.0, 30.0}, {260.0, 100.0});
    reward.coinDisp = &label(rewardCount, "+0", 84.0, true, kGold);
    eng::Button& rewardOk = bigButton(s, "ButtonOk", *rewardPanel, {0.0, 96.0}, 300.0, kOkColor, "check", "OK");
    rewardOk.onClick.add([&reward] {
        reward.ClickAudio();
        reward.ButtonOk();
    });

    // The crash window.
    eng::Object* crashPanel = nullptr;
    eng::Object& crashWin = windowWithPanel(s, "WindowCrash", kCrashSortOrder, 560.0, crashPanel);
    auto& crash = crashWin.add<CrashWindowControl>();
    crash.adsManager = &ads;
    crash.menuButtonControl = &menu;
    crash.rewardWindowControl = &reward;
    crash.waveControl = s.findComponent<WaveControl>();
    crash.audio = &audio;
    crash.click = click;
    crash.coins = coins;
    eng::Object& crashTitle = node(s, "CrashTitle", *crashPanel, {0.5, 1.0}, {0.0, -52.0}, {600.0, 70.0});
    label(crashTitle, "CRASHED", 56.0, true, eng::Color{1.0f, 0.42f, 0.32f, 1.0f});
    eng::Text& distance = stat(s, "CrashDistanceText", *crashPanel, -160.0, -150.0, "DISTANCE", "");
    eng::Text& best = stat(s, "CrashBestText", *crashPanel, 160.0, -150.0, "BEST", "");
    crash.coinDisp = &stat(s, "CrashCoinText", *crashPanel, -160.0, -275.0, "COINS", "coin");
    crash.coinDispBonus = &stat(s, "CrashBonusText", *crashPanel, 160.0, -275.0, "BONUS", "gift");
    eng::Button& x2 = bigButton(s, "ButtonX2", *crashPanel, {-160.0, 96.0}, 300.0, kVideoColor, "video", "X2");
    x2.interactable = false;
    x2.onClick.add([&crash, &ads] {
        crash.ClickAudio();
        ads.ShowRewardAd_Crash();
    });
    eng::Button& ok = bigButton(s, "ButtonOk", *crashPanel, {160.0, 96.0}, 300.0, kOkColor, "check", "OK");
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
std::vector<scene::ScriptVerb> scene::rewardScriptVerbs() {
    return {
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
