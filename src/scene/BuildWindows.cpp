// The windows around a run: the loading screen, the lobby, the start screen,
// the rating and share windows; the start-up shell and the menu button's
// registry that route between them and the windows other builders make
// (garage, crash, reward, no money), which are found by name when the scene
// begins, so the builders may run in any order.
#include "ads/AdsManager.h"
#include "platform/core/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/UiFocus.h"
#include "platform/core/UiLayout.h"
#include "run/ButtonCoinDisplay.h"
#include "run/Car.h"
#include "run/CoinDisplay.h"
#include "run/RecordControl.h"
#include "run/EventManager.h"
#include "run/MenuButtonControl.h"
#include "run/MenuWindowControl.h"
#include "run/SoundListControl.h"
#include "scene/BuildScene.h"
#include "scene/FlowState.h"
#include "scene/Sounds.h"
#include "scene/WindowStyle.h"
#include "shell/AppPaused.h"
#include "shell/CheckDevices.h"
#include "shell/InterfaceManager_v2.h"
#include "shell/LobbyManager.h"
#include "shell/LocalizationManager.h"
#include "vehicle/CarControl.h"  // before the wave, which refers to it
#include "road/WaveControl.h"
#include "vehicle/CarAudio.h"
#include "windows/RateManager.h"
#include "windows/ShareManager.h"
#include "windows/TutorialWindowControl.h"
#include "windows/WindowRateControl.h"

namespace scene {

namespace {

namespace st = style;
using st::at;
using st::centered;
using st::inset;
using eng::Vec2;
namespace colors = st::colors;

// A window root's keyboard focus: arrows move between its buttons, Escape
// presses `back`.
void focusScope(eng::Object& root, eng::Button* back, eng::Button* first = nullptr, bool navigate = true) {
    // Without a `back` button Escape has nothing to press in this scope. With `navigate` false the
    // arrows are left alone, which the HUD needs because they steer the car.
    auto& f = root.add<eng::FocusScope>();
    f.back = back;
    f.first = first;
    f.navigate = navigate;
}

// Joins what the other builders made to the routing, once every object of
// the scene exists: the registry's windows by their names, the garage and
// the ad manager by their classes, and the car's way to the crash window.
class WindowWiring : public eng::Behaviour<WindowWiring> {
public:
    // All three are set by buildFlowWindows after the component is added. Each may be null, and
    // awake then skips the links that depend on it.
    MenuButtonControl* menu = nullptr;
    InterfaceManager_v2* shell = nullptr;
    LobbyManager* lobby = nullptr;

    void awake() override {
        eng::Scene& s = scene();
        if (menu) {
            auto fill = [&](eng::Object*& field, const char* name) {
                if (!field) field = st::findAny(s, name);
            };
            fill(menu->windowMenu, "WindowMenu");
            fill(menu->windowShop, "WindowShop");
            fill(menu->windowCrash, "WindowCrash");
            fill(menu->windowReward, "WindowReward");
            fill(menu->windowNoMoney, "WindowNoMoney");
            fill(menu->windowBonusTime, "WindowBonusTime");
            if (!menu->menuWindowControl && menu->windowMenu) menu->menuWindowControl = menu->windowMenu->get<MenuWindowControl>();
            for (ButtonCoinDisplay* coin : s.findComponents<ButtonCoinDisplay>()) {
                if (!coin->menuWindowControl) coin->menuWindowControl = menu->menuWindowControl;
                if (!coin->Window_Shop) coin->Window_Shop = menu->windowShop;
            }
            if (menu->menuWindowControl && !menu->menuWindowControl->rateManager)
                menu->menuWindowControl->rateManager = s.findComponent<RateManager>();
            if (!menu->soundListControl) menu->soundListControl = s.findComponent<SoundListControl>();
            if (!menu->waveControl) menu->waveControl = s.findComponent<WaveControl>();
            if (eng::Object* player = s.find("Player")) {
                if (!menu->car) menu->car = player->get<Car>();
                if (!menu->carAudio) menu->carAudio = player->get<CarAudio>();
            }
            if (menu->car && !menu->car->menuButtonControl) menu->car->menuButtonControl = menu;
            if (menu->car && !menu->car->waveControl) menu->car->waveControl = menu->waveControl;
            if (menu->car && !menu->car->soundListControl) menu->car->soundListControl = menu->soundListControl;
            if (menu->car && !menu->car->coinDisplay) menu->car->coinDisplay = s.findComponent<CoinDisplay>();
            if (menu->car && !menu->car->recordControl) menu->car->recordControl = s.findComponent<RecordControl>();
            if (eng::Object* em = s.find("EventManager"))
                if (auto* events = em->get<EventManager>(); events && !events->menuWindowControl)
                    events->menuWindowControl = menu->menuWindowControl;
        }
        if (shell && !shell->adsManager) shell->adsManager = s.findComponent<AdsManager>();
        if (lobby && !lobby->WingowGarage && menu) lobby->WingowGarage = menu->windowMenu;
    }
    void remapRefs(const eng::RefRemap& r) override {
        r(menu);
        r(shell);
        r(lobby);
    }
};

// The loading screen's bar fills over the loading time.
class LoadingBar : public eng::Behaviour<LoadingBar> {
public:
    eng::Image* fill = nullptr;
    // Takes the shell's own loading time, so changing that constant changes the bar's pace with
    // it.
    double seconds = InterfaceManager_v2::kLoadingTime;
    void update() override {
        // Adds up frame times and shows them as a share of the whole: if `seconds` were 4, the bar
        // would stand at 0.25 after one second and at 0.5 after two.
        elapsed_ += time().deltaTime();
        if (fill) fill->setFillAmount(elapsed_ / seconds);
    }
    void remapRefs(const eng::RefRemap& r) override { r(fill); }

private:
    // Nothing sets this back to zero, so the bar fills once in the component's life.
    double elapsed_ = 0.0;
};

// The lobby's best distance and coin balance, read each time it shows.
class LobbyTexts : public eng::Behaviour<LobbyTexts> {
public:
    eng::Text* best = nullptr;
    eng::Text* coins = nullptr;
    void onEnable() override {
        if (best) best->setArgs({std::to_string(store().getInt("Player Best"))}, "BEST {0} M");
        if (coins) coins->text = std::to_string(store().getInt("Player Score"));
    }
    void remapRefs(const eng::RefRemap& r) override {
        r(best);
        r(coins);
    }
};

// "Copied": a short note after the desktop's share sheet (the clipboard) took a text.
class ShareToast : public eng::Behaviour<ShareToast> {
public:
    // Counted from the latest copy, because each new one restarts the wait.
    static constexpr double kShowFor = 2.0;  // s
    eng::Object* toast = nullptr;
    void awake() override {
        // The handler captures `this`, so it must be taken off the event before the component
        // goes; onDestroy does that with the token kept here.
        token_ = services().app.sharedToClipboard.add([this](const std::string&) {
            if (!toast) return;
            toast->show();
            // Drops the pending hide of an earlier note. With copies at 0 s and 1.5 s the note
            // goes at 3.5 s; without this line the first routine would hide it at 2 s, half a
            // second into the second note.
            stopRoutines();
            startRoutine(HideLater());
        });
        subscribed_ = true;
    }
    void onDestroy() override {
        // The flag covers a component destroyed before its awake ran, when the token is still the
        // default one and belongs to no handler.
        if (subscribed_) services().app.sharedToClipboard.remove(token_);
        subscribed_ = false;
    }
    void remapRefs(const eng::RefRemap& r) override { r(toast); }

private:
    eng::Routine HideLater() {
        co_await eng::waitRealSeconds(kShowFor);
        if (toast) toast->hide();
    }
    eng::Event<const std::string&>::Token token_{};
    bool subscribed_ = false;
};

// The run's own screen steps aside while a full-screen window covers it:
// the HUD under the lobby, the start screen and the loading screen, and the
// steering zones' looks under the lobby and the loading screen (the start
// screen points at them).
class RunScreenKeeper : public eng::Behaviour<RunScreenKeeper> {
public:
    eng::Object* hud = nullptr;
    std::vector<eng::Object*> looks;
    eng::Object* loading = nullptr;
    eng::Object* lobby = nullptr;
    eng::Object* start = nullptr;
    void awake() override { refresh(); }
    // Each time one of the screens shows or hides.
    void refresh() {
        const bool noSteering = (loading && loading->activeSelf()) || (lobby && lobby->activeSelf());
        const bool noHud = noSteering || (start && start->activeSelf());
        if (hud && hud->activeSelf() == noHud) hud->setActive(!noHud);
        if (looks.empty())
            for (const char* name : {"ButtonLeftLook", "ButtonLeftLookRim", "ButtonRightLook", "ButtonRightLookRim"})
                looks.push_back(st::findAny(scene(), name));
        for (eng::Object* l : looks)
            if (l && l->activeSelf() == noSteering) l->setActive(!noSteering);
    }
    void remapRefs(const eng::RefRemap& r) override {
        r(hud);
        r(looks);
        r(loading);
        r(lobby);
        r(start);
    }
};

// Tells the keeper when its screen shows or hides.
class ScreenCover : public eng::Behaviour<ScreenCover> {
public:
    RunScreenKeeper* keeper = nullptr;
    // Has to sit on the screen's own root, since it is that object's enabling and disabling it
    // reports. The refresh reads activeSelf of the screens, so it counts on that flag being up to
    // date when these two hooks run.
    void onEnable() override {
        if (keeper) keeper->refresh();
    }
    void onDisable() override {
        if (keeper) keeper->refresh();
    }
    void remapRefs(const eng::RefRemap& r) override { r(keeper); }
};

// The button plays the click, then does its work.
void onPress(eng::Button& b, MenuButtonControl& menu, std::function<void()> work) {
    // The registry is held by reference and must outlive the button's handler. The work is moved
    // into the handler, so whatever it needs has to be captured in a way that survives the
    // builder's return.
    b.onClick.add([&menu, work = std::move(work)] {
        menu.ClickAudio();
        work();
    });
}

eng::Object& buildLoading(eng::Scene& s) {
    auto w = st::screen(s, "WindowLoading", st::kLayerLoading);
    st::textElement(s, "LoadingTitle", *w.root, centered({900, 140}, {0, 90}), "TARMAC RUN", 110.0, colors::kGold,
                    eng::TextAnchor::MiddleCenter, true);
    st::iconElement(s, "LoadingCar", *w.root, centered({120, 120}, {0, -40}), "car", colors::kText);
    // The fill is inset by 4 on each side, so it measures 512 by 18 inside the 520 by 26 frame.
    // The last numbers given to the pictures, 13 and 9, are half of those heights; change them
    // together with the sizes.
    eng::Object& frame = st::element(s, "LoadingFrame", *w.root, centered({520, 26}, {0, -150}));
    st::picture(frame, "", colors::kBarBack, 13.0);
    eng::Object& bar = st::element(s, "LoadingFill", frame, inset(4, 4, 4, 4));
    auto& fill = st::picture(bar, "", colors::kPrimary, 9.0);
    fill.fillMethod = eng::Image::Fill::Horizontal;
    // Empty from the outset, so no full bar shows before LoadingBar's first update.
    fill.setFillAmount(0.0);
    st::textElement(s, "LoadingText", *w.root, centered({520, 50}, {0, -200}), "LOADING", 30.0, colors::kTextDim);
    w.root->add<LoadingBar>().fill = &fill;
    focusScope(*w.root, nullptr, nullptr, false);  // nothing to press while it loads
    return *w.root;
}

// Carries the pieces buildFlowWindows still has to wire. The pointers own nothing, and the struct
// is a local there, so handlers must copy the pointers out of it and not refer to the struct.
struct Lobby {
    eng::Object* root = nullptr;
    LobbyManager* manager = nullptr;
    eng::Button* run = nullptr;
    eng::Button* garage = nullptr;
    eng::Button* rate = nullptr;
    eng::Button* share = nullptr;
};

Lobby buildLobby(eng::Scene& s) {
    Lobby l;
    // The road and the car stand behind the lobby: the screen only darkens them.
    auto w = st::screen(s, "WindowLobby", st::kLayerScreen, eng::Color{0.03f, 0.05f, 0.10f, 0.55f});
    l.root = w.root;
    st::textElement(s, "LobbyTitle", *w.root, at({0.5, 1.0}, {0.5, 1.0}, {0, -60}, {900, 130}), "TARMAC RUN", 104.0,
                    colors::kGold, eng::TextAnchor::MiddleCenter, true);
    // "BEST 0 M" is a placeholder, as is the "0" of the coins: LobbyTexts overwrites both when the
    // lobby is enabled.
    auto& best = st::textElement(s, "LobbyBest", *w.root, at({0.5, 1.0}, {0.5, 1.0}, {0, -190}, {600, 60}), "BEST 0 M", 40.0,
                                 colors::kText, eng::TextAnchor::MiddleCenter, true);
    // The second placement, for upright screens. There the title ends 190 below the top edge, this
    // line runs from 200 to 260, and the coins, moved out of their corner, start at 290.
    st::placeUpright(best.object(), at({0.5, 1.0}, {0.5, 1.0}, {0, -200}, {600, 60}));
    eng::Object& coins = st::element(s, "LobbyCoins", *w.root, at({0.0, 1.0}, {0.0, 1.0}, {28, -22}, {240, 68}));
    st::picture(coins, "", colors::kPanelInset, 34.0);
    st::iconElement(s, "LobbyCoinsIcon", coins, at({0.0, 0.5}, {0.0, 0.5}, {8, 0}, {54, 54}), "coin", eng::Color{});
    // The left inset clears the icon, which begins at 8 and is 54 wide: it ends at 62, leaving 10
    // before the text.
    auto& coinText = st::textElement(s, "LobbyCoinsText", coins, inset(72, 16, 0, 0), "0", 38.0, colors::kGold,
                                     eng::TextAnchor::MiddleLeft, true);
    st::placeUpright(coins, at({0.5, 1.0}, {0.5, 1.0}, {0, -290}, {240, 68}));
    // The text pointers are set only after the component is added, so its enable hook has to cope
    // with nulls. The real values arrive when the lobby, hidden at the end of the build, is shown.
    auto& texts = w.root->add<LobbyTexts>();
    texts.best = &best;
    texts.coins = &coinText;

    // The two buttons are stacked around the centre. PLAY reaches down to -86 and GARAGE starts at
    // -128, a gap of 42; upright the edges are -355 and -395, a gap of 40. A new height for one
    // means moving the other.
    l.run = &st::bigButton(s, *w.root, "Button_RunGame", centered({440, 132}, {0, -20}), "play", "PLAY");
    st::placeUpright(l.run->object(), centered({560, 150}, {0, -280}));
    l.garage = &st::bigButton(s, *w.root, "Button_GarageWindow", centered({340, 104}, {0, -180}), "car", "GARAGE",
                              colors::kSecondary);
    st::placeUpright(l.garage->object(), centered({560, 110}, {0, -450}));
    // Rating and sharing in the bottom right corner, where a right thumb rests.
    l.share = &st::iconButton(s, *w.root, "ShareResult", at({1, 0}, {1, 0}, {-36, 36}, {104, 104}), "share",
                              colors::kNeutral);
    // The share button takes 36 to 140 from the right edge, so an offset of 160 leaves 20 between
    // the two.
    l.rate = &st::iconButton(s, *w.root, "ButtonRate", at({1, 0}, {1, 0}, {-160, 36}, {104, 104}), "star",
                             colors::kNeutral);

    // Only the rate button is handed over here. The start screen is set by buildFlowWindows, and
    // the garage by WindowWiring when the scene begins.
    l.manager = &w.root->add<LobbyManager>();
    l.manager->ButtonRate = &l.rate->object();
    // The lobby has no back button, so Escape presses nothing here; focus begins on PLAY.
    focusScope(*w.root, nullptr, l.run);
    return l;
}

// As with Lobby, a local bundle of pointers. The control's car, audio, wave and event links are
// left to the caller.
struct StartScreen {
    eng::Object* root = nullptr;
    TutorialWindowControl* control = nullptr;
    eng::Button* start = nullptr;
};

// One hint of the start screen: an icon on a round badge and a line of text.
void hint(eng::Scene& s, eng::Object& parent, const std::string& name, const st::Place& p, const st::Place& upright,
          const std::string& icon, const std::string& text) {
    // The name is also the prefix of the card's children ("HintLeft" gives "HintLeftBadge",
    // "HintLeftIcon" and "HintLeftText"), so it should differ from card to card.
    eng::Object& card = st::element(s, name, parent, p);
    st::placeUpright(card, upright);
    st::picture(card, "", colors::kPanelInset, 24.0);
    eng::Object& badge = st::element(s, name + "Badge", card, at({0.0, 0.5}, {0.0, 0.5}, {18, 0}, {84, 84}));
    st::picture(badge, "circle", colors::kNeutral);
    st::iconElement(s, name + "Icon", badge, inset(18, 18, 18, 18), icon);
    // Starts 16 past the badge, which begins at 18 and is 84 wide, ending at 102.
    st::textElement(s, name + "Text", card, inset(118, 18, 0, 0), text, 30.0, colors::kText, eng::TextAnchor::MiddleLeft);
}

StartScreen buildStart(eng::Scene& s) {
    StartScreen st_;
    auto w = st::screen(s, "WindowStart", st::kLayerScreen, eng::Color{0.03f, 0.05f, 0.10f, 0.45f});
    st_.root = w.root;
    st::textElement(s, "StartTitle", *w.root, at({0.5, 1.0}, {0.5, 1.0}, {0, -50}, {900, 110}), "READY?", 88.0, colors::kText,
                    eng::TextAnchor::MiddleCenter, true);
    // Two columns at -280 and 280 leave 40 between cards 520 wide, and rows at 110 and -20 leave
    // 20 between cards 110 high. Upright they form one column in steps of 130, which keeps the
    // same 20.
    const Vec2 card{520, 110};
    hint(s, *w.root, "HintLeft", centered(card, {-280, 110}), centered(card, {0, 330}), "arrow_left",
         "Hold the left side or the Left key to steer left");
    hint(s, *w.root, "HintRight", centered(card, {280, 110}), centered(card, {0, 200}), "arrow_right",
         "Hold the right side or the Right key to steer right");
    hint(s, *w.root, "HintCoins", centered(card, {-280, -20}), centered(card, {0, 70}), "coin",
         "Collect coins to buy cars and maps");
    hint(s, *w.root, "HintTraffic", centered(card, {280, -20}), centered(card, {0, -60}), "close",
         "Dodge traffic and outrun the wave");
    st_.start = &st::bigButton(s, *w.root, "SkipWindow", at({0.5, 0.0}, {0.5, 0.0}, {0, 60}, {440, 132}), "play", "START");
    st::placeUpright(st_.start->object(), at({0.5, 0.0}, {0.5, 0.0}, {0, 250}, {560, 150}));
    st_.control = &w.root->add<TutorialWindowControl>();
    focusScope(*w.root, nullptr, st_.start);
    return st_;
}

}  // namespace

void buildFlowWindows(eng::Engine& engine, const SceneOptions& options, BuiltScene& out) {
    eng::Scene& s = engine.scene();

    // The click every window button makes.
    eng::Object& click = s.create("ClickSound");
    auto& clickSrc = click.add<eng::AudioSource>();
    clickSrc.clip = sounds::clip("click");
    clickSrc.volume = 0.6;

    // The menu button's registry and the HUD's buttons that open the garage.
    // One registry for every window: the crash window's builder may have made it.
    MenuButtonControl* existing = s.findComponent<MenuButtonControl>();
    eng::Object& menuObject = existing ? existing->object() : s.create("MenuButton");
    auto& menu = existing ? *existing : menuObject.add<MenuButtonControl>();
    menu.audio = &clickSrc;
    if (eng::Object* hud = st::findAny(s, "Hud")) {
        eng::Button* menuButton = nullptr;
        for (const char* name : {"ButtonMenu", "ButtonCoin"})
            if (eng::Object* b = hud->findDescendant(name))
                if (auto* button = b->get<eng::Button>()) {
                    // Between a crash and the new game the run is over, not
                    // paused: a garage opened then would send the wreck on
                    // when it closes.
                    // The coin button opens the garage on the way to the shop.
                    auto* coin = b->get<ButtonCoinDisplay>();
                    if (coin) coin->menuButtonControl = &menu;
                    onPress(*button, menu, [&menu, &s, coin] {
                        if (std::string(runState(s)) == "Crashing") return;
                        if (coin)
                            coin->ButtonShop();
                        else
                            menu.ShowWindow();
                    });
                    if (!menuButton) menuButton = button;
                }
        // On the run's screen Escape opens the pause; the arrows keep steering.
        focusScope(*hud, menuButton, nullptr, false);
    }

    // ---- The start-up shell ----
    eng::Object& shellObject = s.create("Shell");
    // The languages' builder makes the localisation's manager where it runs
    // first; the shell only starts it.
    LocalizationManager* found = s.findComponent<LocalizationManager>();
    auto& localization = found ? *found : shellObject.add<LocalizationManager>();
    shellObject.add<CheckDevices>();
    shellObject.add<AppPaused>();
    auto& shell = shellObject.add<InterfaceManager_v2>();
    shell.localizationManager = &localization;
    shell.WindowLoadingScreen = &buildLoading(s);

    Lobby lobby = buildLobby(s);
    shell.WindowLobby = lobby.root;
    StartScreen start = buildStart(s);
    lobby.manager->WingowTutorial = start.root;
    if (eng::Object* player = s.find("Player")) {
        start.control->car = player->get<Car>();
        start.control->carAudio = player->get<CarAudio>();
    }
    start.control->waveControl = s.findComponent<WaveControl>();
    start.control->soundListControl = s.findComponent<SoundListControl>();
    if (eng::Object* em = s.find("EventManager")) start.control->eventManager = em->get<EventManager>();
    onPress(*start.start, menu, [c = start.control] { c->SkipWindow(); });
    onPress(*lobby.run, menu, [m = lobby.manager] { m->Button_RunGame(); });
    // The garage opens over the lobby the way the menu button opens it.
    onPress(*lobby.garage, menu, [m = lobby.manager, &menu] {
        m->Button_GarageWindow();
        menu.ShowWindow();
    });

    // ---- Rating: the star window and the rate / later / no window ----
    auto& rate = shellObject.add<RateManager>();
    rate.appUrl = options.settings.storeAppLink;
    rate.webUrl = options.settings.storeWebAddress;
    {
        auto w = st::window(s, "WindowRate", "RATE TARMAC RUN", {760, 400}, {st::kLayerPopup});
        rate.rateWindow = w.root;
        st::textElement(s, "RateText", *w.body, st::topStrip(60, 10), "Enjoying the ride? Tap a star.", 34.0,
                        colors::kTextDim);
        eng::Button* first = nullptr;
        for (int i = 1; i <= 5; ++i) {
            auto& b = st::iconButton(s, *w.body, "SetRate_" + std::to_string(i),
                                     st::bottomRow(i - 1, 5, 112, 112, 40, 18), "star", colors::kPanelInset);
            onPress(b, menu, [&rate, i] { rate.SetRate(i); });
            if (!first) first = &b;
        }
        auto& close = st::closeButton(s, *w.panel, "Close");
        onPress(close, menu, [&rate] { rate.Close(); });
        focusScope(*w.root, &close, first);
        w.root->hide();
    }
    {
        auto w = st::window(s, "WindowRateApp", "ENJOYING THE RIDE?", {800, 420}, {st::kLayerPopup});
        auto& control = w.root->add<WindowRateControl>();
        control.Window_RateApp = w.root;
        control.audio = &clickSrc;
        st::textElement(s, "RateAppText", *w.body, st::topStrip(110, 10), "A rating helps other drivers find the game.",
                        34.0, colors::kTextDim);
        auto& no = st::bigButton(s, *w.body, "No", st::bottomRow(0, 3, 220), "", "NO", colors::kNeutral);
        auto& later = st::bigButton(s, *w.body, "Later", st::bottomRow(1, 3, 220), "", "LATER", colors::kSecondary);
        auto& yes = st::bigButton(s, *w.body, "Rate", st::bottomRow(2, 3, 220), "star", "RATE");
        auto& close = st::closeButton(s, *w.panel, "Close");
        auto wire = [&](eng::Button& b, void (WindowRateControl::*op)()) {
            b.onClick.add([&control, op] {
                control.ClickAudio();
                (control.*op)();
            });
        };
        wire(no, &WindowRateControl::No);
        wire(later, &WindowRateControl::Later);
        wire(yes, &WindowRateControl::Rate);
        wire(close, &WindowRateControl::Close);
        focusScope(*w.root, &close, &yes);
        w.root->hide();
        onPress(*lobby.rate, menu, [root = w.root] { root->show(); });
    }

    // ---- Sharing ----
    auto& share = shellObject.add<ShareManager>();
    share.url = " " + options.settings.storeWebAddress;  // follows the sentence it ends
    share.localizationManager = &localization;
    {
        // The sentence parts, as text objects the translations will fill.
        eng::Object& texts = s.create("ShareTexts", &shellObject);
        auto text = [&](const char* name, const char* value) {
            eng::Object& o = s.create(name, &texts);
            auto& t = o.add<eng::Text>();
            t.text = value;
            return &t;
        };
        share.ID_text_ShareApp = text("ID_text_ShareApp", "Race through endless traffic in Tarmac Run");
        share.ID_text_ShareRecord = text("ID_text_ShareRecord", "My best run in Tarmac Run");
        share.ID_text_ShareRecordInvite = text("ID_text_ShareRecordInvite", "Can you beat it?");

        auto w = st::window(s, "WindowShare", "INVITE A FRIEND", {720, 400}, {st::kLayerPopup});
        share.WindowShare = w.root;
        shell.WindowShare = w.root;
        st::textElement(s, "ShareText", *w.body, st::topStrip(110, 10), "Send Tarmac Run to a friend and race their best.",
                        34.0, colors::kTextDim);
        auto& go = st::bigButton(s, *w.body, "ShareStart", st::bottomRow(0, 1, 360), "share", "SHARE");
        auto& close = st::closeButton(s, *w.panel, "Close");
        onPress(go, menu, [&share] { share.ShareStart(); });
        onPress(close, menu, [&share] { share.Close(); });
        focusScope(*w.root, &close, &go);
        w.root->hide();
        onPress(*lobby.share, menu, [&share] { share.ShareResult(); });

        // The note that the clipboard took the text.
        eng::Object& toastRoot = s.create("ShareToast");
        st::placeOn(toastRoot, inset(0, 0, 0, 0));
        auto& canvas = toastRoot.add<eng::Canvas>();
        canvas.sortOrder = st::kLayerOverlay + 5;
        canvas.minimumWidth = st::kMinimumWidth;
        eng::Object& pill = st::element(s, "ShareToastPill", toastRoot, at({0.5, 0.0}, {0.5, 0.0}, {0, 60}, {560, 76}));
        st::picture(pill, "", eng::Color{0.0f, 0.0f, 0.0f, 0.8f}, 38.0);
        st::iconElement(s, "ShareToastIcon", pill, at({0.0, 0.5}, {0.0, 0.5}, {18, 0}, {48, 48}), "check",
                        colors::kPrimary);
        st::textElement(s, "ShareToastText", pill, inset(76, 20, 0, 0), "Copied to the clipboard", 32.0);
        shellObject.add<ShareToast>().toast = &toastRoot;
        toastRoot.hide();
    }

    // Start-up: the shell's windows start hidden and it shows them; the
    // lobby and the start screen wait for their turn.
    lobby.root->hide();
    start.root->hide();

    auto& keeper = menuObject.add<RunScreenKeeper>();
    keeper.hud = st::findAny(s, "Hud");
    keeper.loading = shell.WindowLoadingScreen;
    keeper.lobby = lobby.root;
    keeper.start = start.root;
    for (eng::Object* screen : {keeper.loading, keeper.lobby, keeper.start}) screen->add<ScreenCover>().keeper = &keeper;

    auto& wiring = menuObject.add<WindowWiring>();
    wiring.menu = &menu;
    wiring.shell = &shell;
    wiring.lobby = lobby.manager;

    // The keyboard and gamepad focus of every window.
    s.create("UiFocus").add<eng::UiFocusControl>();

    out.report.add("state", [&s] { return std::string(runState(s)); });
    out.report.add("windows", [&s] {
        ReportList l;
        for (const std::string& n : visibleWindows(s)) l.emplace_back(n);
        return ReportValue(l);
    });
}

}  // namespace scene
