// The garage as the player meets it: the whole game headless, the garage
// opened over the running race as the menu button does, and its buttons
// pressed by name.
#include "app/Game.h"
#include "platform/core/Engine.h"
#include "platform/core/Physics.h"
#include "platform/core/Ui.h"
#include "run/Car.h"
#include "run/EventManager.h"
#include "run/MenuWindowControl.h"
#include "scene/BuildScene.h"
#include "windows/CarProgressControl.h"
#include "windows/NoMoneyWindowControl.h"
#include "support/StartRun.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

namespace {

// Starts a complete headless game for a test, brings it into a run and leaves the garage hidden,
// ready to be opened. The tests then set coins or ownership in the store, open the garage, press
// buttons by name and compare three things: the store's keys, the controller's fields and which
// objects are shown. The helpers that open and press also run a frame, so checks made after them
// see its effects. The window pointers belong to the game's scene and hold good until SetUp builds
// another game.
class Garage : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together give a test its own store, and removing leftovers
        // first makes the launch a first launch, which the checks on starting values rely on.
        dir = std::filesystem::temp_directory_path() /
              ("tr-garage-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        app::Options o;
        o.headless = true;
        o.quiet = true;
        o.seed = 11;
        o.emptyRoad = true;
        o.dataDir = dir.string();
        std::string error;
        game = std::make_unique<app::Game>();
        ASSERT_TRUE(game->setUp(o, error)) << error;
        frames(2);
        // Into a run, as a player taps through the lobby, then past the
        // second after which the menu button hides the start-up windows.
        ASSERT_TRUE(testsupport::startRun(engine().scene()));
        // 64 frames of 1/60 s are about 1.07 s, just over the second that must pass before the
        // start-up windows are hidden. With fewer frames the check below that the garage is hidden
        // could fail.
        frames(64);
        window = find("WindowMenu");
        ASSERT_NE(window, nullptr);
        g = window->get<MenuWindowControl>();
        noMoney = find("WindowNoMoney");
        ASSERT_NE(noMoney, nullptr);
        EXPECT_FALSE(window->activeSelf()) << "the garage is hidden a second after launch";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    eng::Engine& engine() { return game->engine(); }
    eng::KeyValueStore& store() { return engine().services().store(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine().frame(1.0 / 60.0);
    }
    // Takes the first object of that name in the scene's order, hidden ones included, as SetUp
    // needs for windows that are not on screen. The result is null when nothing matches, and many
    // callers use it without checking.
    eng::Object* find(const std::string& name) {
        eng::Object* found = nullptr;
        engine().scene().forEachObject([&](eng::Object& o) {
            if (!found && o.name() == name) found = &o;
        });
        return found;
    }
    void open() {
        scene::openGarage(engine());
        frames(1);
    }
    // A press of a shown button of the garage or the no-money window.
    void press(const std::string& name) {
        // Both windows have a ButtonClose, so the no-money window is searched first. While it is
        // up, its own button gets the press; once it is hidden, its button is no longer active in
        // the hierarchy and the search moves on to the garage's.
        for (eng::Object* w : {noMoney, window}) {
            eng::Object* b = w->findDescendant(name);
            if (b && b->activeInHierarchy()) {
                // A fatal check here leaves this helper, not the test that called it, so the
                // test's later lines still run after a failed press.
                ASSERT_NE(b->get<eng::Button>(), nullptr) << name;
                b->get<eng::Button>()->click();
                frames(1);
                return;
            }
        }
        FAIL() << "no shown button " << name;
    }
    void pressTimes(const std::string& name, int n) {
        for (int i = 0; i < n; ++i) press(name);
    }
    // The coin balance is kept under this key. Writing it straight to the store skips earning
    // coins, so a test should set it before the press that spends them.
    void coins(int n) { store().setInt("Player Score", n); }
    // Throws if the label holds no number, so read it after the no-money window has been filled
    // in.
    int needShown() { return std::stoi(noMoney->findDescendant("NeedCoinText")->get<eng::Text>()->text); }
    bool shownModel(int n) { return find("Car_" + std::to_string(n))->activeSelf(); }

    std::unique_ptr<app::Game> game;
    std::filesystem::path dir;
    eng::Object* window = nullptr;
    eng::Object* noMoney = nullptr;
    MenuWindowControl* g = nullptr;
};

// For a refused purchase the last field is the price less the balance: car 5 costs 300, so 120
// coins leave 180 missing. For a completed one it is the balance less the price: 60 coins less 50
// for car 2 leave 10.
struct BuyCase {
    const char* kind;  // "Car" or "Map"
    int item;
    int balance;
    bool buys;
    int after;  // the balance after a purchase, or the coins missing
};

TEST_F(Garage, BuyingTakesThePriceOrTellsWhatIsMissing) {
    const BuyCase cases[] = {
        {"Car", 2, 50, true, 0},     // an exact balance buys
        {"Car", 2, 49, false, 1},    // one coin short
        {"Car", 2, 60, true, 10},
        {"Car", 5, 120, false, 180},
        {"Map", 5, 300, true, 0},
        {"Map", 10, 0, false, 800},
    };
    bool first = true;
    for (const BuyCase& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.item) + " with " + std::to_string(c.balance));
        // Rows need a fresh game and an empty store, because car 2 bought in the first row would
        // already be unlocked in the second. The first row uses the game that the test framework
        // has just set up.
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        coins(c.balance);
        open();
        const std::string kind = c.kind;
        // Browsing starts at item 1, so item 5 takes four presses. A press button for an item not
        // being previewed would not count as shown.
        pressTimes("Button_Next" + kind, c.item - 1);
        press(kind + std::to_string(c.item) + "_Press");
        const std::string n = std::to_string(c.item);
        const std::string lock = (kind == "Car" ? "LockCar_" : "LockMap_") + n;
        // Cars add to the speed points and maps to the control points, though both keys end in Car
        // and the item's number.
        const std::string stat = (kind == "Car" ? "SpeedStateCar" : "ControlStateCar") + n;
        EXPECT_EQ(store().getInt(lock), c.buys ? 1 : 0);
        // An item is worth as many points as its number: buying car 2 stores 2, and map 5 stores
        // 5.
        EXPECT_EQ(store().getInt(stat), c.buys ? c.item : 0);
        EXPECT_EQ(find(lock)->activeSelf(), !c.buys) << "the lock overlay goes with the purchase";
        EXPECT_EQ(noMoney->activeSelf(), !c.buys);
        if (c.buys) {
            EXPECT_EQ(store().getInt("Player Score"), c.after);
        } else {
            EXPECT_EQ(store().getInt("Player Score"), c.balance);
            EXPECT_EQ(needShown(), c.after);
            press("ButtonClose");  // the no-money window's
            EXPECT_FALSE(noMoney->activeSelf());
            EXPECT_TRUE(window->activeSelf());
        }
    }
}

// The store refuses the purchase part way: the coins, the car and its points
// all stay as they were, and the garage still shows car 2 locked.
TEST_F(Garage, APurchaseTheStoreRefusesChangesNothing) {
    coins(60);
    // A second connection to the game's own database file adds the trigger. Triggers are part of
    // the database, so it also acts on the game's connection after this one is closed. It makes
    // one write fail, the one for car 2's points. RAISE(ABORT) undoes just the failing statement,
    // so anything the purchase wrote before it would remain unless the purchase is undone as a
    // whole.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store().path().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE INSERT ON kv WHEN NEW.key = 'SpeedStateCar2' "
                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    open();
    press("Button_NextCar");
    press("Car2_Press");
    EXPECT_EQ(store().getInt("Player Score"), 60);
    // The lock key may be missing or hold 0; a stored 1 is what marks the car as bought.
    EXPECT_FALSE(store().exists("LockCar_2") && store().getInt("LockCar_2") == 1);
    EXPECT_EQ(store().getInt("SpeedStateCar2"), 0);
    EXPECT_TRUE(find("LockCar_2")->activeSelf());
    EXPECT_FALSE(noMoney->activeSelf());
    EXPECT_EQ(g->speedStateSumm, 70);
}

TEST_F(Garage, BrowsingStopsAtBothEnds) {
    open();
    // This field is the car being previewed. The store's SaveCar is the chosen car, which changes
    // when the garage is closed on an owned one, so the two may differ while browsing.
    EXPECT_EQ(g->saveCar, 1);
    press("Button_PrevCar");
    EXPECT_EQ(g->saveCar, 1);
    // Twelve presses from car 1 would reach 13, so the last three must do nothing. For maps below,
    // nine presses land exactly on 10 and the tenth tests the end itself.
    pressTimes("Button_NextCar", 12);
    EXPECT_EQ(g->saveCar, 10);
    EXPECT_TRUE(find("CarPreview_10")->activeSelf());
    EXPECT_FALSE(find("CarPreview_1")->activeSelf());
    pressTimes("Button_NextMap", 9);
    press("Button_NextMap");
    EXPECT_EQ(g->saveMap, 10);
    pressTimes("Button_PrevMap", 11);
    EXPECT_EQ(g->saveMap, 1);
    EXPECT_EQ(g->currentClickNextCar + g->currentClickPrevCar + g->currentClickNextMap + g->currentClickPrevMap, 0);
    // Browsing writes nothing.
    EXPECT_EQ(store().getInt("SaveCar"), 1);
    EXPECT_EQ(store().getInt("SaveMap"), 1);
}

TEST_F(Garage, AnUnownedPreviewIsNotAppliedAndTheChosenOwnedOneIs) {
    // Closing the garage applies the choice only once a race has been started. Without this flag
    // the checks on an unapplied car would pass for the wrong reason.
    ASSERT_TRUE(engine().scene().findComponent<EventManager>()->raceIsRun);
    open();
    press("Button_NextCar");  // car 2, not owned
    // For a car not yet owned the text shows the points it would add, 2 for car 2, and the bar's
    // fill is hidden.
    EXPECT_TRUE(find("SpeedText")->activeSelf());
    EXPECT_EQ(find("SpeedText")->get<eng::Text>()->text, "+2");
    EXPECT_FALSE(find("SpeedBarFill")->activeSelf());
    press("ButtonClose");
    EXPECT_FALSE(window->activeSelf());
    EXPECT_EQ(store().getInt("SaveCar"), 1);
    EXPECT_TRUE(shownModel(1));
    EXPECT_FALSE(shownModel(2));
    EXPECT_EQ(g->saveCar, 1) << "the preview returns to the car on the road";

    coins(60);
    open();
    press("Button_NextCar");
    press("Car2_Press");
    press("ButtonClose");
    EXPECT_EQ(store().getInt("SaveCar"), 2);
    EXPECT_TRUE(shownModel(2));
    EXPECT_FALSE(shownModel(1));
    EXPECT_EQ(store().getInt("Player Score"), 10);
}

TEST_F(Garage, TheSameMapKeepsTheRoadAndABoughtMapSwitchesAndOpensPortals) {
    // Cleared first, so that a 1 read later must have been written by closing the garage on
    // another map.
    store().setInt("ResetCurrentEnemy", 0);
    open();
    press("ButtonClose");
    EXPECT_EQ(store().getInt("ResetCurrentEnemy"), 0) << "no traffic reset for the map already on the road";
    EXPECT_FALSE(store().exists("PortalGenerate"));

    coins(50);
    open();
    press("Button_NextMap");
    press("Map2_Press");
    press("ButtonClose");
    EXPECT_EQ(store().getInt("SaveMap"), 2);
    EXPECT_EQ(store().getInt("ResetCurrentEnemy"), 1);
    EXPECT_EQ(store().getString("PortalGenerate"), "Enable");
    EXPECT_EQ(store().getInt("AmbientNumber"), 2);
}

TEST_F(Garage, BarsRunFrom70To772AndSetTheCarsDrag) {
    EXPECT_EQ(g->speedStateSumm, 70);
    EXPECT_EQ(g->controlStateSumm, 70);
    EXPECT_DOUBLE_EQ(g->speedBarElement->sizeDelta.x, 70.0);
    EXPECT_DOUBLE_EQ(g->speedBarElement->sizeDelta.y, 45.0);
    EXPECT_EQ(store().getInt("StartFirstGame"), 1);
    // The launch itself creates these keys, before anything is bought.
    for (int n = 2; n <= 10; ++n) {
        EXPECT_TRUE(store().exists("SpeedStateCar" + std::to_string(n)));
        EXPECT_TRUE(store().exists("ControlStateCar" + std::to_string(n)));
    }
    auto* progress = engine().scene().findComponent<CarProgressControl>();
    ASSERT_NE(progress, nullptr);
    Car* car = engine().scene().find("Player")->get<Car>();
    // A new player has one point, so the drag is already one step below its starting value.
    EXPECT_FLOAT_EQ(car->drag, progress->startDrag - progress->dragCoeff * 1.0f);

    // Ownership and points are written straight to the store, past the purchase code. The open
    // garage is what reads them, so the sums and drags change after open, not here.
    for (int n = 2; n <= 10; ++n) {
        const std::string id = std::to_string(n);
        store().setInt("LockCar_" + id, 1);
        store().setInt("LockMap_" + id, 1);
        store().setInt("SpeedStateCar" + id, n);
        store().setInt("ControlStateCar" + id, n);
    }
    open();
    EXPECT_EQ(g->speedStateSumm, 772);
    EXPECT_EQ(g->controlStateSumm, 772);
    EXPECT_DOUBLE_EQ(g->controlBarElement->sizeDelta.x, 772.0);
    // 55 is 1 + 2 + ... + 10, the points of all ten items. Speed points lower the drag while
    // control points raise the angular drag.
    EXPECT_FLOAT_EQ(car->drag, progress->startDrag - progress->dragCoeff * 55.0f);
    EXPECT_NEAR(car->body->angularDrag, progress->startAngDrag + progress->angDragCoeff * 55.0f, 1e-6);
    EXPECT_GT(car->drag, 0.0f) << "every car bought still leaves the car some drag";
}

TEST_F(Garage, ThePricesAndTheBestDistanceAreShown) {
    // The price labels are read with the garage still hidden, so launch must have filled them. The
    // best distance is stored after launch and so has to be picked up on opening.
    EXPECT_EQ(find("Car2_PressText")->get<eng::Text>()->text, "50");
    EXPECT_EQ(find("Car10_PressText")->get<eng::Text>()->text, "800");
    EXPECT_EQ(find("Map6_PressText")->get<eng::Text>()->text, "400");
    store().setInt("Player Best", 123);
    open();
    EXPECT_EQ(find("BestText")->get<eng::Text>()->text, "123");
}

TEST_F(Garage, RestartPutsTheCarBackAtTheStartAndResumes) {
    // Two seconds of driving take the car well away from the start. Without the distance check
    // below, a restart that moved nothing could pass.
    frames(120);
    Car* car = engine().scene().find("Player")->get<Car>();
    ASSERT_GT(car->object().position().z, Car::kStartPosition.z + 5.0);
    open();
    press("ButtonRestart");
    EXPECT_FALSE(window->activeSelf());
    EXPECT_NEAR(car->object().position().z, Car::kStartPosition.z, 1.0);
    // The car must also be released: left frozen, it would stand at the start and the run would
    // not resume.
    EXPECT_EQ(car->body->constraints(), eng::kFreezeNone);
}

// Before the first run the garage is opened from the lobby: closing it goes
// back there and applies nothing, and there is no run to restart.
TEST_F(Garage, BeforeTheFirstRunClosingReturnsToTheLobby) {
    // SetUp has already started a run, so the flag is turned back to bring about the state before
    // the first one. The lobby object starts hidden, so finding it shown proves that closing the
    // garage brought it up.
    engine().scene().findComponent<EventManager>()->raceIsRun = false;
    eng::Object& lobby = engine().scene().create("Lobby");
    lobby.hide();
    g->lobbyWindow = &lobby;
    coins(60);
    open();
    EXPECT_FALSE(find("ButtonRestart")->activeSelf());
    press("Button_NextCar");
    press("Car2_Press");
    press("ButtonClose");
    EXPECT_TRUE(lobby.activeSelf());
    EXPECT_FALSE(window->activeSelf());
    // The same presses during a race store car 2 as the choice.
    EXPECT_EQ(store().getInt("SaveCar"), 1);
}

// The window on its own, without a saved choice: browsing does nothing.
TEST(GarageAlone, WithoutASavedCarBrowsingDoesNothing) {
    eng::Engine engine;
    eng::Scene& s = engine.scene();
    auto& w = s.create("WindowMenu");
    auto& g = w.add<MenuWindowControl>();
    // Previews are numbered from 1, like the cars, and slot 0 is left unset here.
    for (std::size_t n = 1; n <= 10; ++n) g.carPreview[n] = &s.create("CarPreview", &w);
    engine.begin();
    engine.frame(1.0 / 60.0);
    ASSERT_FALSE(engine.services().store().exists("SaveCar"));
    const int before = g.saveCar;
    g.Button_NextCar();
    g.Button_PrevCar();
    EXPECT_EQ(g.saveCar, before);
    // A browsing step that took effect would leave one preview shown and hide others, so all ten
    // still being active shows that neither call got that far.
    for (std::size_t n = 1; n <= 10; ++n) EXPECT_TRUE(g.carPreview[n]->activeSelf());
}

TEST(CarProgress, PointsSetTheDrags) {
    struct Case {
        int speed, control;
        float drag, angular;
    };
    // With 55 points the drag is 0.1 - 0.0018 × 55 = 0.001 and the angular drag 0.5 + 0.0092 × 55
    // = 1.006. One more speed point would take the drag below zero, to -0.0008. The row with no
    // points gives the starting values.
    const Case cases[] = {{1, 1, 0.1f - 0.0018f, 0.5f + 0.0092f}, {55, 55, 0.001f, 0.5f + 0.0092f * 55.0f}, {0, 0, 0.1f, 0.5f}};
    for (const Case& c : cases) {
        eng::Engine engine;
        eng::Object& player = engine.scene().create("Player");
        auto& body = player.add<eng::Rigidbody>();
        auto& car = player.add<Car>();
        CarProgressControl progress;
        // The component is not added to an object, so its two targets must be set by hand before
        // the call.
        progress.car = &car;
        progress.body = &body;
        progress.LoadCarProgress(c.speed, c.control);
        EXPECT_NEAR(car.drag, c.drag, 1e-6) << c.speed;
        EXPECT_NEAR(body.angularDrag, c.angular, 1e-6) << c.control;
    }
}

}  // namespace
