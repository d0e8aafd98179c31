// The loop around a run: start-up, lobby, start screen, the pause, rating
// and sharing, the keyboard and gamepad focus, and the state the headless
// report gives at each step.
#include "flow/FlowFixture.h"

#include "app/AutopilotLoop.h"

#include "platform/core/Audio.h"
#include "platform/core/Input.h"
#include "platform/core/UiFocus.h"
#include "run/CarButtonPosition.h"
#include "run/EventManager.h"
#include "run/MenuButtonControl.h"
#include "run/SoundListControl.h"
#include "vehicle/CarControl.h"  // before the wave, which refers to it
#include "road/WaveControl.h"
#include "vehicle/CarAudio.h"
#include "windows/RateManager.h"
#include "windows/ShareManager.h"
#include "windows/WindowRateControl.h"

#include <algorithm>
#include <vector>

namespace {

using flow::Game;

// Calls `seen` when its object is shown or hidden: the moment a window
// opens or closes, to look at what has happened before it in the same call.
class Probe : public eng::Behaviour<Probe> {
public:
    // Empty until the test assigns it after add<Probe>(), so both callbacks check it first. The
    // argument is true when the object becomes enabled and false when it becomes disabled.
    std::function<void(bool shown)> seen;
    void onEnable() override {
        if (seen) seen(true);
    }
    void onDisable() override {
        if (seen) seen(false);
    }
};

// What the run's neighbours say at one moment.
struct Snapshot {
    // carFree is the negation of Game::frozen(), which also answers false when the car has no
    // body, so a car without a body counts as free.
    bool carFree, waveActive, raceIsRun, engineSound;
    std::string music;
};

// Reads the live components without running a frame, so it can be called from inside a Probe
// callback and see a half-finished step. A missing wave, music list or engine player gives false
// or an empty name, but the EventManager object must be found, as its pointer is used unchecked.
Snapshot snap(Game& g) {
    auto* wave = g.scene().findComponent<WaveControl>();
    auto* music = g.scene().findComponent<SoundListControl>();
    auto* events = g.scene().find("EventManager")->get<EventManager>();
    auto* carAudio = g.car->object().get<CarAudio>();
    const bool engine = carAudio && carAudio->player && carAudio->player->isPlaying();
    // The values follow the declaration order of Snapshot's fields, and swapping two of the bools
    // would still compile. The music name is filled in only while a clip is playing, so comparing
    // it with a track name also proves that the music is on.
    return {!g.frozen(), wave && wave->active, events->raceIsRun, engine,
            music && music->audio && music->audio->isPlaying() && music->audio->clip ? music->audio->clip->name : ""};
}

TEST(StartUp, TheLoadingScreenThenTheLobbyAndFromTheSecondLaunchTheShareWindow) {
    struct Case {
        const char* name;
        bool earlier;  // a launch before this one
        int counterAfter;
        bool share;
    };
    for (const Case& c : {Case{"first launch", false, 1, false}, Case{"second launch", true, 2, true}}) {
        SCOPED_TRACE(c.name);
        Game g([&](eng::KeyValueStore& s) {
            // The first launch must leave the key unset, so that the counter goes from nothing to
            // 1. With 1 stored beforehand it goes to 2, and that is the case in which the share
            // window is expected.
            if (c.earlier) s.setInt("awakeAppCounter", 1);
        });
        EXPECT_EQ(g.store().getInt("awakeAppCounter"), c.counterAfter);
        g.frame();
        EXPECT_EQ(g.state(), "Starting");
        // Every window shows for its first second so its set-up runs...
        std::vector<std::string> first = scene::visibleWindows(g.scene());
        // Sorted because only the set of windows matters here. The later comparisons are left
        // unsorted, so there the lobby must come before the share window.
        std::sort(first.begin(), first.end());
        EXPECT_EQ(first, (std::vector<std::string>{"WindowCrash", "WindowLoading", "WindowMenu", "WindowNoMoney",
                                                   "WindowReward", "WindowShop"}));
        EXPECT_TRUE(g.frozen()) << "the car stands from the launch on";
        // One frame has already run, so this wait and the next two end at about 1.12, 1.42 and
        // 1.62 s: past the first second, just short of the loading screen's 1.5 s, and past it.
        g.runFor(1.1);
        // ... then the loading screen alone until it gives way to the lobby.
        EXPECT_EQ(scene::visibleWindows(g.scene()), std::vector<std::string>{"WindowLoading"});
        g.runFor(0.3);
        EXPECT_EQ(g.state(), "Starting") << "the loading screen shows 1.5 s";
        g.runFor(0.2);
        EXPECT_EQ(g.state(), "Lobby");
        std::vector<std::string> expected{"WindowLobby"};
        if (c.share) expected.push_back("WindowShare");
        EXPECT_EQ(scene::visibleWindows(g.scene()), expected);
        EXPECT_TRUE(g.frozen());
        // Nothing of the run screen's steering shows through the lobby.
        for (const char* part : {"ButtonLeftLook", "ButtonLeftLookRim", "ButtonRightLook", "ButtonRightLookRim"})
            EXPECT_EQ(g.scene().find(part), nullptr) << part << " shows over the lobby";
    }
}

// Game begins the scene in its constructor, so the engine is built by hand here to check that the
// windows exist before begin(). The two loops then stop on either side of one second, at about
// 0.95 and 1.05 s.
TEST(StartUp, EveryWindowShowsForItsFirstSecondThenTheRoutedOnesHide) {
    // The garage, shop, crash, reward and no-money windows.
    const char* names[] = {"WindowMenu", "WindowShop", "WindowCrash", "WindowReward", "WindowNoMoney"};
    eng::Engine engine;
    engine.services().log.setQuiet(true);
    scene::BuiltScene built;
    scene::SceneOptions o;
    o.emptyRoad = true;
    scene::buildScene(engine, o, built);
    for (const char* n : names) ASSERT_NE(engine.scene().find(n), nullptr) << n;
    engine.begin();
    while (engine.services().time.time() < 0.95) engine.frame(1.0 / 60.0);
    for (const char* n : names) EXPECT_NE(engine.scene().find(n), nullptr) << n << " is shown at first";
    while (engine.services().time.time() < 1.05) engine.frame(1.0 / 60.0);
    // A null from find() is read as hidden: the same lookup succeeded for each name before the
    // second was up, and the windows are not looked for in any other way.
    for (const char* n : names) EXPECT_EQ(engine.scene().find(n), nullptr) << n << " is hidden after a second";
}

TEST(Lifecycle, TheStartActionReleasesTheCarStartsTheSoundsAndHidesTheScreenLast) {
    // The road is asked for because the wave comes with it, and waveActive could not turn true on
    // an empty road.
    Game g(nullptr, true);
    g.toLobby();
    Snapshot before = snap(g);
    // This also passes when there is no wave at all, since snap() then reports false. The check of
    // waveActive at the moment of hiding is what proves that a wave is there.
    EXPECT_FALSE(before.carFree || before.waveActive || before.raceIsRun);
    g.tap("WindowLobby/Button_RunGame");
    EXPECT_EQ(g.state(), "Start screen");
    EXPECT_FALSE(g.shown("WindowLobby"));
    std::vector<Snapshot> atHide;
    // The probe is added once the start screen is already up, and it records hides only. Its
    // snapshot is taken inside the hiding call, which shows the order of the steps; a look after
    // the tap would see only the end result.
    g.at("WindowStart")->add<Probe>().seen = [&](bool shown) {
        if (!shown) atHide.push_back(snap(g));
    };
    g.tap("WindowStart/SkipWindow");
    // An ASSERT, because the lines below index the first entry. It also holds the screen to hiding
    // exactly once for one tap.
    ASSERT_EQ(atHide.size(), 1u);
    // Everything else has happened by the time the screen hides itself.
    EXPECT_TRUE(atHide[0].carFree);
    EXPECT_TRUE(atHide[0].waveActive);
    EXPECT_EQ(atHide[0].music, "music_run_1");
    EXPECT_TRUE(atHide[0].engineSound);
    EXPECT_TRUE(atHide[0].raceIsRun);
    EXPECT_EQ(g.state(), "Running");
    const double z = g.car->object().position().z;
    g.runFor(1.0);
    // No key is pressed during this second, so the more than 2 units gained along z come from the
    // car's own driving.
    EXPECT_GT(g.car->object().position().z, z + 2.0) << "the car drives off on its own";
}

TEST(Lifecycle, TheMenuButtonShowsTheGarageFirstAndThenPauses) {
    Game g(nullptr, true);
    g.toRun();
    // A plain object stands in for the garage's window.
    eng::Object* garage = &g.scene().create("WindowMenu");
    // Hidden before the tap so that the menu button's show is a real change. A window already
    // showing would not be enabled again, and the probe would record nothing.
    garage->hide();
    auto* menu = g.scene().findComponent<MenuButtonControl>();
    menu->windowMenu = garage;
    std::vector<Snapshot> atShow;
    garage->add<Probe>().seen = [&](bool shown) {
        if (shown) atShow.push_back(snap(g));
    };
    g.runFor(0.5);
    g.tap("Hud/ButtonMenu");
    ASSERT_EQ(atShow.size(), 1u);
    EXPECT_TRUE(atShow[0].carFree) << "the garage shows before the pause";
    EXPECT_TRUE(atShow[0].waveActive);
    // Taken after the tap's frame, to be compared with the snapshot from inside the show: the car
    // and the wave go from running to stopped between the two, so the pause follows the garage
    // within that tap.
    const Snapshot after = snap(g);
    EXPECT_FALSE(after.carFree);
    EXPECT_FALSE(after.waveActive);
    EXPECT_FALSE(after.engineSound);
    EXPECT_EQ(after.music, "music_menu");
    EXPECT_EQ(g.state(), "Paused");
    const double z = g.car->object().position().z;
    g.runFor(1.0);
    EXPECT_NEAR(g.car->object().position().z, z, 1e-6) << "the run stands still";
}

TEST(Lifecycle, ACrashThenTheRestartPutsTheCarBackAtTheStartDriving) {
    Game g;
    g.toRun();
    g.car->crashCount = 0;
    // Straight into the chasing wave's tag: the crash as a contact gives it.
    eng::Object& wall = g.scene().create("Wall");
    wall.setTag("Enemy");
    auto& col = wall.add<eng::BoxCollider>();
    eng::Collision c;
    c.collider = &col;
    // The handler is called directly with a collision that carries only the collider, so the crash
    // depends on the wall's tag and not on where the wall stands or on a physics step.
    g.car->onCollisionEnter(c);
    g.frame();
    EXPECT_EQ(g.state(), "Crashing");
    EXPECT_TRUE(g.frozen());
    eng::Object& garage = g.scene().create("WindowMenu");  // stands in for the garage's window
    garage.hide();
    g.scene().findComponent<MenuButtonControl>()->windowMenu = &garage;
    g.tap("Hud/ButtonMenu");
    EXPECT_FALSE(garage.activeSelf()) << "the wreck is not paused into the garage";
    EXPECT_EQ(g.state(), "Crashing");
    g.scene().find("EventManager")->get<EventManager>()->RestartGame();
    g.frame();
    EXPECT_EQ(g.state(), "Running");
    EXPECT_FALSE(g.frozen());
    // The car may already have moved in the frame after the restart, so it is held to within 1
    // unit of the start and not to the exact spot.
    EXPECT_NEAR(g.car->object().position().z, Car::kStartPosition.z, 1.0);
    EXPECT_FALSE(g.shown("WindowStart")) << "a new game skips the start screen";
}

// The limit is strict: a best of 100 hides the button and 101 shows it. A stored RateLater of 0
// counts as undecided, just like a missing key, while 2 hides the button even when the best is
// high enough.
TEST(Lobby, TheRatingButtonShowsAboveABestOf100UntilTheRatingIsDecided) {
    struct Case {
        const char* name;
        int best;
        int rateLater;  // -1: absent
        bool shown;
    };
    const Case cases[] = {
        {"best 100", 100, -1, false}, {"best 101", 101, -1, true}, {"best 101, decided", 101, 2, false},
        {"best 101, undecided", 101, 0, true}, {"no best at all", -1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g([&](eng::KeyValueStore& s) {
            // A negative value in the table leaves the key unwritten, so a missing key is tested
            // apart from a stored 0.
            if (c.best >= 0) s.setInt("Player Best", c.best);
            if (c.rateLater >= 0) s.setInt("RateLater", c.rateLater);
        });
        g.toLobby();
        EXPECT_EQ(g.shown("WindowLobby/ButtonRate"), c.shown);
    }
}

// The store's addresses come from the settings file, not from the code.
TEST(Rating, TheStoreLinksAndTheSharedAddressAreTheSettingsFiles) {
    eng::Engine engine;
    engine.services().log.setQuiet(true);
    scene::BuiltScene built;
    scene::SceneOptions o;
    o.emptyRoad = true;
    o.settings.storeAppLink = "market://details?id=org.example.other";
    o.settings.storeWebAddress = "https://store.example/other";
    // The addresses are checked straight after the build, without begin(), so they have to be
    // filled in while the scene is being built and not at start-up.
    scene::buildScene(engine, o, built);
    auto* rate = engine.scene().findComponent<RateManager>();
    auto* share = engine.scene().findComponent<ShareManager>();
    ASSERT_TRUE(rate && share);
    EXPECT_EQ(rate->appUrl, o.settings.storeAppLink);
    EXPECT_EQ(rate->webUrl, o.settings.storeWebAddress);
    EXPECT_EQ(share->url, " " + o.settings.storeWebAddress);
}

TEST(Rating, StarsDecideForGoodAndOnlyFourOrFiveOpenTheStorePage) {
    struct Case {
        const char* name;
        int stars;
        bool marketHandled;  // the machine has a program for store-app links
        std::vector<std::string> opened;
    };
    const std::string app = "market://details?id=com.tarmacrun.game";
    const std::string web = "https://play.google.com/store/apps/details?id=com.tarmacrun.game";
    const Case cases[] = {
        {"3 stars", 3, true, {}},
        {"4 stars", 4, true, {app}},
        {"5 stars", 5, true, {app}},
        {"4 stars where nothing opens store-app links", 4, false, {app, web}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        // Refuses only addresses that start with "market:", and only in the case where no program
        // handles them. For the last case the app link returns false and the web address returns
        // true; openedUrls() is expected to list both, so a refused attempt is recorded too.
        g.app().urlOpener = [&](const std::string& url) { return c.marketHandled || url.rfind("market:", 0) != 0; };
        g.toLobby();
        auto* rate = g.scene().findComponent<RateManager>();
        rate->ShowRateWindow();
        g.frame();
        ASSERT_TRUE(g.shown("WindowRate")) << "undecided: offered";
        EXPECT_EQ(g.store().getInt("RateLater"), 0);
        g.tap("WindowRate/SetRate_" + std::to_string(c.stars));
        EXPECT_EQ(g.app().openedUrls(), c.opened);
        EXPECT_EQ(g.store().getInt("RateLater"), 2);
        g.runFor(1.1);
        EXPECT_FALSE(g.shown("WindowRate")) << "closed at once or by the delayed step";
        // Asks through the same call that opened the window before. The only difference is the
        // stored 2, so it is the decision that keeps the window shut.
        rate->ShowRateWindow();
        g.frame();
        EXPECT_FALSE(g.shown("WindowRate")) << "a decided rating is never offered again";
    }
}

TEST(Rating, TheSecondWindowsLaterKeepsTheOfferRateAndNoEndIt) {
    struct Case {
        const char* button;
        int rateLater;
        bool lobbyButtonAfter;
    };
    for (const Case& c : {Case{"Later", 0, true}, Case{"Rate", 2, false}, Case{"No", 2, false}, Case{"Close", 0, true}}) {
        SCOPED_TRACE(c.button);
        Game g([](eng::KeyValueStore& s) {
            // 150 is above the 100 the lobby's button needs, and 0 is undecided, so the button is
            // there to be tapped.
            s.setInt("Player Best", 150);
            s.setInt("RateLater", 0);
        });
        g.toLobby();
        g.tap("WindowLobby/ButtonRate");
        ASSERT_TRUE(g.shown("WindowRateApp"));
        g.tap(std::string("WindowRateApp/") + c.button);
        EXPECT_FALSE(g.shown("WindowRateApp"));
        EXPECT_EQ(g.store().getInt("RateLater"), c.rateLater);
        EXPECT_TRUE(g.app().openedUrls().empty()) << "rating here does not open the store";
        // The lobby shows again: its refresh decides on the button.
        g.at("WindowLobby")->hide();
        g.at("WindowLobby")->show();
        EXPECT_EQ(g.shown("WindowLobby/ButtonRate"), c.lobbyButtonAfter);
    }
}

TEST(Sharing, TheInvitationAndTheRecordAreSharedAndTheDesktopConfirmsTheCopy) {
    Game g([](eng::KeyValueStore& s) { s.setInt("awakeAppCounter", 3); });
    std::vector<std::string> clipboard;
    // Takes the place of the real clipboard and keeps each copied text in order: the invitation
    // first, the record second.
    g.app().clipboard = [&](const std::string& t) { clipboard.push_back(t); };
    g.toLobby();
    ASSERT_TRUE(g.shown("WindowShare"));
    g.tap("WindowShare/ShareStart");
    EXPECT_FALSE(g.shown("WindowShare"));
    const std::string url = "  https://play.google.com/store/apps/details?id=com.tarmacrun.game&hl=en";
    ASSERT_EQ(clipboard.size(), 1u);
    EXPECT_EQ(clipboard[0], "Race through endless traffic in Tarmac Run :" + url);
    EXPECT_TRUE(g.shown("ShareToast")) << "the copy is confirmed";
    g.runFor(2.1);
    EXPECT_FALSE(g.shown("ShareToast"));

    // No best yet: the record is 0.
    g.tap("WindowLobby/ShareResult");
    ASSERT_EQ(clipboard.size(), 2u);
    EXPECT_EQ(clipboard[1], "My best run in Tarmac Run : 0. Can you beat it?" + url);
    g.store().setInt("Player Best", 321);
    // The text is asked for directly, with no further tap, and must carry the 321 just stored, so
    // the best is read from the store at each call and not kept from the earlier share.
    EXPECT_EQ(g.scene().findComponent<ShareManager>()->resultText(),
              "My best run in Tarmac Run : 321. Can you beat it?" + url);
}

TEST(Focus, ArrowsMoveBetweenTheTopWindowsButtonsEnterPressesEscapeBacksOut) {
    Game g([](eng::KeyValueStore& s) { s.setInt("awakeAppCounter", 1); });
    auto* focus = g.scene().findComponent<eng::UiFocusControl>();
    ASSERT_NE(focus, nullptr);
    g.toLobby();
    // The share window is over the lobby: it is the one the keys work on.
    ASSERT_TRUE(g.shown("WindowShare"));
    g.key(eng::Key::Down);
    ASSERT_NE(focus->focused(), nullptr);
    EXPECT_EQ(focus->focused()->object().name(), "ShareStart") << "the first press shows the focus on the main button";
    EXPECT_TRUE(focus->focused()->hasFocus);
    g.key(eng::Key::Escape);
    EXPECT_FALSE(g.shown("WindowShare")) << "Escape closes it by its close button";
    EXPECT_TRUE(g.shown("WindowLobby"));

    g.key(eng::Key::Down);
    ASSERT_NE(focus->focused(), nullptr);
    EXPECT_EQ(focus->focused()->object().name(), "Button_RunGame");
    g.key(eng::Key::Down);
    EXPECT_EQ(focus->focused()->object().name(), "Button_GarageWindow");
    // Moving the focus has to clear the flag on the button it leaves as well as set it on the new
    // one.
    EXPECT_FALSE(g.at("WindowLobby/Button_RunGame")->get<eng::Button>()->hasFocus) << "one ring at a time";
    g.key(eng::Key::Up);
    EXPECT_EQ(focus->focused()->object().name(), "Button_RunGame");
    g.key(eng::Key::Escape);
    EXPECT_TRUE(g.shown("WindowLobby")) << "the lobby has nothing to back out to";
    g.key(eng::Key::Enter);
    EXPECT_EQ(g.state(), "Start screen");
    g.key(eng::Key::Enter);
    EXPECT_EQ(g.state(), "Running") << "Enter presses the start screen's start button";

    // In the run the arrows steer and Escape pauses.
    auto* holder = g.scene().find("CarButtonPosition")->get<CarButtonPosition>();
    // Queued by hand because key() releases the key again before it returns, and posH has to be
    // read while the arrow is still held. The release below must come before Escape, or the car
    // would go on steering left.
    g.engine.services().input.queueKey(eng::Key::Left, true);
    g.frame();
    g.frame();
    EXPECT_EQ(holder->posH, -1.0f) << "the arrows keep steering";
    g.engine.services().input.queueKey(eng::Key::Left, false);
    g.frame();
    g.key(eng::Key::Escape);
    EXPECT_TRUE(g.frozen()) << "Escape in a run is the pause";
}

TEST(Focus, AWindowWithoutAScopeOfItsOwnGetsOneAndEscapePressesItsCloseButton) {
    Game g;
    g.toRun();
    // As another window's builder makes one: the look's window, no focus scope.
    auto w = scene::style::window(g.scene(), "WindowElse", "ELSE", {600, 400});
    auto& ok = scene::style::bigButton(g.scene(), *w.body, "ButtonOk", scene::style::bottomRow(0, 1), "", "OK");
    auto& close = scene::style::closeButton(g.scene(), *w.panel);
    int oks = 0;
    ok.onClick.add([&] { ++oks; });
    close.onClick.add([&] { w.root->hide(); });
    // Runs a frame with the new window in place before the first key, so that the focus control
    // can take it up as the top window.
    g.frame();
    g.key(eng::Key::Down);
    auto* focus = g.scene().findComponent<eng::UiFocusControl>();
    ASSERT_NE(focus->focused(), nullptr);
    g.key(eng::Key::Enter);
    EXPECT_EQ(oks, 1) << "Enter presses the focused button";
    EXPECT_FALSE(g.frozen()) << "the HUD's Escape is not the top window's";
    g.key(eng::Key::Escape);
    EXPECT_FALSE(w.root->activeSelf()) << "Escape presses its close button";
    // Escape also pauses a run from the HUD. If the window did not keep the key to itself, the
    // same press would close it and freeze the car as well.
    EXPECT_FALSE(g.frozen()) << "... and only that";
}

// The autopilot's hands in the garage: browse to the cheapest item, buy it
// with its buy button (shown with its preview), close.
TEST(AutopilotLoop, PausesIntoTheGarageBrowsesToTheCheapestItemBuysItAndCloses) {
    // 120 coins pay for one item at 50 and leave the 70 checked below.
    Game g([](eng::KeyValueStore& s) { s.setInt("Player Score", 120); });
    auto& loop = g.scene().create("Hands").add<app::AutopilotLoop>();
    // With 1, the very first run already includes a garage visit, so one run is enough to see the
    // whole trip.
    loop.garageEvery = 1;

    g.runFor(12.0);
    EXPECT_EQ(loop.runs, 1);
    EXPECT_EQ(loop.garageVisits, 1);
    EXPECT_EQ(loop.purchases, 1);
    EXPECT_EQ(g.store().getInt("LockCar_2"), 1) << "car 2 (50) before map 2 (50), the first of the cheapest";
    EXPECT_EQ(g.store().getInt("Player Score"), 70);
    // One purchase makes three, so two items count as owned from the start.
    EXPECT_EQ(loop.itemsOwned(), 3);
    // The whole list is compared, so an extra or repeated tap fails the test as surely as a
    // missing one. The rating window has to be closed before the garage's own close button is
    // pressed.
    const std::vector<std::string> expected{"WindowLobby/Button_RunGame", "WindowStart/SkipWindow", "Hud/ButtonMenu",
                                            "WindowMenu/Button_NextCar", "WindowMenu/Car2_Press",
                                            "WindowRate/Close",  // car 2 bought: the rating is offered
                                            "WindowMenu/ButtonClose"};
    EXPECT_EQ(loop.taps, expected);
    EXPECT_EQ(g.state(), "Running") << "back in the run after the garage";
}

}  // namespace
