// The settings panel: the steering keys, the volumes and the palette, and
// what of them a restart of the game brings back.
#include "platform/core/Engine.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Localization.h"
#include "platform/core/Ui.h"
#include "run/CarButtonPosition.h"
#include "run/MenuWindowControl.h"
#include "platform/core/Render.h"
#include "scene/BuildScene.h"
#include "scene/Look.h"
#include "scene/RoadContent.h"
#include "scene/SafePalette.h"
#include "scene/WindowStyle.h"
#include "shell/SettingsControl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;
using eng::Key;
namespace style = scene::style;

// The game on a store file of its own: launch() again is a restart.
class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory carries the test's name, so tests running at the same time do not share a
        // store file. It is cleared first in case an aborted run left one behind.
        dir = fs::temp_directory_path() /
              ("tr-settings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The engine was given the store on this file, so it goes before the directory is deleted.
        engine.reset();
        fs::remove_all(dir);
    }
    // The old engine is destroyed before the new one opens the same file, so whatever a test sees
    // after a second call came from the store. Every pointer into the earlier scene is dead from
    // then on; settings is looked up again here, others must be fetched anew by the test.
    void launch() {
        engine.reset();
        engine = std::make_unique<eng::Engine>();
        engine->services().log.setQuiet(true);
        // The store is set before the scene is built and started, so the saved settings are in
        // place when its components first read them.
        engine->services().setStore(eng::KeyValueStore::open((dir / "progress.db").string(), engine->services().log));
        built = std::make_unique<scene::BuiltScene>();
        scene::buildScene(*engine, scene::SceneOptions{}, *built);
        engine->begin();
        frame();
        settings = engine->scene().findComponent<SettingsControl>();
    }
    void frame() { engine->frame(1.0 / 60.0); }
    // Queues a single change and runs the frame that handles it. The key stays held until a second
    // call with false, so a full press takes two calls and two frames.
    void key(Key k, bool down) {
        engine->services().input.queueKey(k, down);
        frame();
    }
    void click(const std::string& path) {
        eng::Object* o = style::findPath(engine->scene(), path);
        // A failed ASSERT leaves only this helper. The test goes on, so its later failures may
        // just follow from this one.
        ASSERT_TRUE(o && o->activeInHierarchy()) << path << " is not shown";
        o->get<eng::Button>()->click();
        frame();
    }
    // The settings button sits in the menu window, so that window has to be shown before the click
    // can reach it.
    void openPanel() {
        style::findAny(engine->scene(), "WindowMenu")->show();
        click("WindowMenu/ButtonSettings");
    }
    // -1 while steering left, 1 while steering right and 0 with neither key held.
    float steering() { return engine->scene().find("CarButtonPosition")->get<CarButtonPosition>()->posH; }
    eng::KeyValueStore& store() { return engine->services().store(); }
    // The colour of one bar stands for the palette in use.
    eng::Color barColor() { return style::findAny(engine->scene(), "BarMagnet")->get<eng::Image>()->color; }

    fs::path dir;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<scene::BuiltScene> built;
    SettingsControl* settings = nullptr;
};

TEST_F(Settings, ARemappedSteeringKeySteersAfterARestart) {
    launch();
    openPanel();
    ASSERT_TRUE(style::findAny(engine->scene(), "WindowSettings")->activeInHierarchy());
    click("WindowSettings/ButtonKeyLeft");
    EXPECT_EQ(settings->listening(), -1);
    key(Key::D, true);
    key(Key::D, false);
    EXPECT_EQ(settings->listening(), 0);
    EXPECT_EQ(store().getString("SettingsKeyLeft"), "D");
    EXPECT_EQ(style::buttonText(*style::findPath(engine->scene(), "WindowSettings/ButtonKeyLeft"))->text, "D");
    // A letter shows as it is; an arrow in the player's own words.
    engine->scene().findComponent<eng::Localization>()->setLanguage("Russian");
    frame();
    EXPECT_EQ(style::buttonText(*style::findPath(engine->scene(), "WindowSettings/ButtonKeyRight"))->text, "Вправо");
    EXPECT_EQ(style::buttonText(*style::findPath(engine->scene(), "WindowSettings/ButtonKeyLeft"))->text, "D");

    // After each restart: which way each key steers. The arrow a key
    // replaced no longer steers; the gamepad steers its own way whatever
    // the keyboard's keys are, swapped ones too.
    struct Case {
        Key key;
        float steers;
    };
    auto check = [&](const char* when, std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            key(c.key, true);
            EXPECT_EQ(steering(), c.steers) << when << ", " << eng::Input::keyName(c.key);
            key(c.key, false);
            EXPECT_EQ(steering(), 0.0f) << when << ", " << eng::Input::keyName(c.key) << " let go";
        }
    };
    launch();
    check("D for the left", {{Key::D, -1.0f}, {Key::Left, 0.0f}, {Key::Right, 1.0f}, {Key::PadLeft, -1.0f}, {Key::PadRight, 1.0f}});

    openPanel();
    click("WindowSettings/ButtonKeyLeft");
    key(Key::Right, true);  // the right side's key: left takes it, right takes D
    key(Key::Right, false);
    launch();
    check("swapped", {{Key::Right, -1.0f}, {Key::D, 1.0f}, {Key::Left, 0.0f}, {Key::PadLeft, -1.0f}, {Key::PadRight, 1.0f}});
}

TEST_F(Settings, AKeyTheOtherSideHasSwapsAndEscapeKeepsTheOldKey) {
    launch();
    openPanel();
    click("WindowSettings/ButtonKeyLeft");
    key(Key::Right, true);
    // Left was asked for and Right was pressed, which the other side held. Left gets Right and the
    // right side takes over the arrow Left, so the two sides never share a key.
    EXPECT_EQ(settings->keyLeft, Key::Right);
    EXPECT_EQ(settings->keyRight, Key::Left);
    EXPECT_EQ(store().getString("SettingsKeyRight"), "Left");

    click("WindowSettings/ButtonKeyRight");
    key(Key::Escape, true);
    // Escape ends the listening without being taken as the new key, and the stored value stays as
    // the swap left it.
    EXPECT_EQ(settings->listening(), 0);
    EXPECT_EQ(settings->keyRight, Key::Left);
    EXPECT_EQ(store().getString("SettingsKeyRight"), "Left");

    // Keys the game keeps for itself are no steering keys: the panel goes on listening.
    click("WindowSettings/ButtonKeyRight");
    for (Key kept : {Key::Enter, Key::Ctrl, Key::Num1, Key::Num2, Key::Num3}) {
        key(kept, true);
        key(kept, false);
        // Each of these is pressed while the panel waits for the right key, and the binding must
        // still be the Left that came from the swap.
        EXPECT_EQ(settings->keyRight, Key::Left) << static_cast<int>(kept);
    }
    key(Key::Escape, true);
    key(Key::Escape, false);

    // Both sides saved on one key (a damaged store) fall back to the arrows.
    store().setString("SettingsKeyRight", "Right");
    launch();
    EXPECT_EQ(settings->keyLeft, Key::Left);
    EXPECT_EQ(settings->keyRight, Key::Right);
}

TEST_F(Settings, VolumesAndThePaletteSurviveARestartApartFromTheMuteToggles) {
    launch();
    const eng::Color usual = barColor();
    auto* music = settings->music;
    ASSERT_NE(music, nullptr);
    // The volume the scene gives the music before any setting changes it; the slider's value is a
    // factor on this.
    const double full = music->volume;
    openPanel();
    style::findPath(engine->scene(), "WindowSettings/SettingsMusicSlider")->get<eng::Slider>()->setValue(0.4);
    style::findPath(engine->scene(), "WindowSettings/SettingsSoundSlider")->get<eng::Slider>()->setValue(0.0);
    click("WindowSettings/ButtonPalette");
    EXPECT_NE(barColor().b, usual.b);
    EXPECT_EQ(engine->services().audio.masterVolume, 0.0);
    // Quiet is not muted: the sound toggle still reads "on".
    EXPECT_FALSE(engine->services().audio.paused());

    launch();
    EXPECT_NEAR(settings->musicVolume, 0.4, 1e-6);
    // The factor is applied once, to the scene's own volume. Were it applied to an already reduced
    // one, a second start would give 0.16 of full.
    EXPECT_NEAR(settings->music->volume, full * 0.4, 1e-6);
    EXPECT_EQ(engine->services().audio.masterVolume, 0.0);
    EXPECT_NEAR(style::findPath(engine->scene(), "WindowSettings/SettingsMusicSlider")->get<eng::Slider>()->value(), 0.4, 1e-6);
    EXPECT_EQ(settings->palette, 1);
    EXPECT_NE(barColor().b, usual.b);

    // Muting and unmuting keep the volumes.
    auto* garage = style::findAny(engine->scene(), "WindowMenu")->get<MenuWindowControl>();
    // Run after the restart, with music at 0.4 and sound at 0, so a toggle that put back full
    // volume would show in either check.
    garage->MuteOff();
    garage->MuteOn();
    garage->MuteOn_Music();
    EXPECT_NEAR(settings->music->volume, full * 0.4, 1e-6);
    EXPECT_EQ(engine->services().audio.masterVolume, 0.0);

    // A volume out of range in the store is read as its nearest end.
    store().setFloat("SettingsMusicVolume", 7.0f);
    launch();
    EXPECT_EQ(settings->musicVolume, 1.0);
}

TEST_F(Settings, TheKeyboardAndTheGamepadReachEveryRow) {
    launch();
    openPanel();
    EXPECT_EQ(settings->focus, SettingsControl::RowLanguage);
    key(Key::Down, true);
    key(Key::Down, false);
    EXPECT_EQ(settings->focus, SettingsControl::RowMusic);
    key(Key::Left, true);
    key(Key::Left, false);
    EXPECT_NEAR(settings->musicVolume, 0.9, 1e-6);
    for (int i = 0; i < 4; ++i) {
        key(Key::Down, true);
        key(Key::Down, false);
    }
    EXPECT_EQ(settings->focus, SettingsControl::RowPalette);
    key(Key::Right, true);
    EXPECT_EQ(settings->palette, 1);
    key(Key::Down, true);
    EXPECT_EQ(settings->focus, SettingsControl::RowLanguage);
    click("WindowSettings/ButtonClose");
    EXPECT_FALSE(style::findAny(engine->scene(), "WindowSettings")->activeInHierarchy());
    // Escape backs out of the panel, but only once it is not listening for a key.
    openPanel();
    click("WindowSettings/ButtonKeyRight");
    key(Key::Escape, true);
    key(Key::Escape, false);
    EXPECT_TRUE(style::findAny(engine->scene(), "WindowSettings")->activeInHierarchy());
    key(Key::Escape, true);
    key(Key::Escape, false);
    EXPECT_FALSE(style::findAny(engine->scene(), "WindowSettings")->activeInHierarchy());
    // The gamepad's d-pad moves and changes the rows as the arrows do; its
    // directions are no steering keys to listen for.
    openPanel();
    key(Key::PadDown, true);
    key(Key::PadDown, false);
    EXPECT_EQ(settings->focus, SettingsControl::RowMusic);
    key(Key::PadRight, true);
    key(Key::PadRight, false);
    EXPECT_NEAR(settings->musicVolume, 1.0, 1e-6);
    click("WindowSettings/ButtonKeyLeft");
    key(Key::PadLeft, true);
    key(Key::PadLeft, false);
    EXPECT_EQ(settings->listening(), -1);
}

// Whether some vertex of `m` wears `c`, at any lightness.
bool wears(const eng::MeshPtr& m, const eng::Color& c) {
    const float cm = std::max({c.r, c.g, c.b});
    for (const eng::Color& v : m->colors) {
        const float vm = std::max({v.r, v.g, v.b});
        if (vm > 0.0f && std::fabs(v.r / vm - c.r / cm) < 0.02f && std::fabs(v.g / vm - c.g / cm) < 0.02f &&
            std::fabs(v.b / vm - c.b / cm) < 0.02f)
            return true;
    }
    return false;
}

// Vertices of `m` whose colour is still the one `usual` has at the same place.
int kept(const eng::MeshPtr& m, const eng::MeshPtr& usual) {
    int n = 0;
    for (std::size_t i = 0; i < m->colors.size() && i < usual->colors.size(); ++i)
        n += m->colors[i].r == usual->colors[i].r && m->colors[i].g == usual->colors[i].g && m->colors[i].b == usual->colors[i].b;
    return n;
}

TEST_F(Settings, ThePalettesColoursReachThePickupsAndCoinsOnTheRoadAndThoseToCome) {
    struct Piece {
        const char* what;
        eng::MeshPtr usual;
        eng::Color safe;
        bool keepsGold;  // a coin: only its reds change
    };
    const Piece pieces[] = {
        {"x5", scene::look::x5Pickup(), scene::safe::kX5, false},
        {"magnet", scene::look::magnetPickup(), scene::safe::kMagnet, false},
        {"ghost", scene::look::ghostPickup(), scene::safe::kGhost, false},
        {"portal", scene::look::portalPickup(), scene::safe::kPortal, false},
        {"coin worth most", scene::look::coin(2), scene::safe::kCoinRed, true},
        {"coin in the x5 look", scene::look::coinX5Look(1), scene::safe::kCoinRed, true},
    };
    // The bursts the bonus pickups flash into when taken.
    const struct {
        const char* what;
        eng::Color usual, safe;
    } bursts[] = {
        {"x5 burst", scene::road_content::kBurstX5, scene::safe::kX5},
        {"magnet burst", scene::road_content::kBurstMagnet, scene::safe::kMagnet},
        {"ghost burst", scene::road_content::kBurstGhost, scene::safe::kGhost},
        {"portal burst", scene::road_content::kBurstPortal, scene::safe::kPortal},
    };
    auto same = [](const eng::Color& a, const eng::Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    // How many particle systems of the scene wear `c`.
    auto wearing = [&](const eng::Color& c) {
        int n = 0;
        for (eng::Component* comp : engine->scene().allComponents())
            if (auto* ps = dynamic_cast<eng::ParticleSystem*>(comp)) n += same(ps->color, c);
        return n;
    };
    // What the scene draws of each piece: every renderer's mesh that is the
    // usual one or was made from it.
    auto drawn = [&](const Piece& p, bool& anyUsual) {
        std::vector<eng::MeshPtr> out;
        anyUsual = false;
        for (eng::Component* c : engine->scene().allComponents())
            if (auto* r = dynamic_cast<eng::MeshRenderer*>(c); r && r->mesh) {
                if (r->mesh == p.usual) anyUsual = true;
                else if (r->mesh->name == p.usual->name + "_safe") out.push_back(r->mesh);
            }
        return out;
    };
    // A pool's copy made after the switch: its template holds the usual mesh.
    auto copyOfATemplate = [&] {
        eng::Object& probe = engine->scene().createTemplate("Probe");
        for (const Piece& p : pieces)
            engine->scene().createTemplate(std::string("Probe ") + p.what, &probe).add<eng::MeshRenderer>().mesh = p.usual;
        for (const auto& b : bursts)
            engine->scene().createTemplate(std::string("Probe ") + b.what, &probe).add<eng::ParticleSystem>().color = b.usual;
        engine->scene().instantiate(probe, eng::Vec3{});
    };
    launch();
    openPanel();
    click("WindowSettings/ButtonPalette");
    for (int restart = 0; restart < 2; ++restart) {
        if (restart) launch();  // the palette is on from the start
        copyOfATemplate();
        for (const Piece& p : pieces) {
            bool anyUsual = false;
            const auto safe = drawn(p, anyUsual);
            EXPECT_FALSE(anyUsual) << p.what << (restart ? " after a restart" : "");
            ASSERT_FALSE(safe.empty()) << p.what;
            EXPECT_TRUE(wears(safe.front(), p.safe)) << p.what;
            EXPECT_EQ(safe.front()->positions.size(), p.usual->positions.size()) << p.what << ": the shape stays";
            if (p.keepsGold) {
                const int k = kept(safe.front(), p.usual);
                EXPECT_GT(k, 0) << p.what << ": the gold stays";
                EXPECT_LT(k, static_cast<int>(p.usual->colors.size())) << p.what << ": the red goes";
            }
        }
        for (const auto& b : bursts) {
            EXPECT_EQ(wearing(b.usual), 0) << b.what << (restart ? " after a restart" : "");
            EXPECT_GE(wearing(b.safe), 2) << b.what << ": the road's and the copy's";
        }
    }
    // Off again: the usual meshes everywhere.
    openPanel();
    click("WindowSettings/ButtonPalette");
    EXPECT_EQ(settings->palette, 0);
    for (const Piece& p : pieces) {
        bool anyUsual = false;
        EXPECT_TRUE(drawn(p, anyUsual).empty()) << p.what;
        EXPECT_TRUE(anyUsual) << p.what;
    }
    for (const auto& b : bursts) EXPECT_GE(wearing(b.usual), 2) << b.what;
}

// A map's name over its preview is a word like any other of the garage.
TEST_F(Settings, TheGaragesMapNameReadsInThePlayersLanguage) {
    launch();
    openPanel();
    auto* garage = style::findAny(engine->scene(), "WindowMenu")->get<MenuWindowControl>();
    garage->saveMap = 2;
    frame();
    eng::Text* name = style::findPath(engine->scene(), "WindowMenu/MapName")->get<eng::Text>();
    EXPECT_EQ(name->text, "Desert");
    engine->scene().findComponent<eng::Localization>()->setLanguage("German");
    frame();
    EXPECT_EQ(name->text, "Wüste");
}

}  // namespace
