// The garage window ("WindowMenu"), which is also the pause menu, and the
// no-money window ("WindowNoMoney"): their panels, buttons, previews and
// the wiring of the garage to the rest of the game.
//
// Layout: a top row (balance, shop, sound, music, restart, close), the cars
// card and the maps card, and the best distance under them. On a wide
// screen the cards stand side by side; on a screen taller than wide (a phone
// held upright) one above the other. Each card: its title and the previewed
// item's name, the preview with the browse arrows and, over an item not yet
// owned, its lock overlay with the buy button and price, and the stat bar.
//
// Previews: with a window, each car preview shows the car's own model
// turning on a turntable and each map preview a view down that map's road,
// drawn from stages of their own (see platform/SceneView.h). Headless runs
// build no stages.
#include "scene/BuildScene.h"

#include "pickups/GenerateControl.h"
#include "platform/core/Engine.h"
#include "platform/core/Physics.h"
#include "platform/core/SceneView.h"
#include "platform/core/UiLayout.h"
#include "vehicle/CarControl.h"  // before the wave, which refers to it
#include "road/WaveControl.h"
#include "run/Car.h"
#include "run/CarManager.h"
#include "run/CoinDisplay.h"
#include "run/EventManager.h"
#include "run/MapManager.h"
#include "run/MenuButtonControl.h"
#include "run/MenuWindowControl.h"
#include "run/SoundListControl.h"
#include "scene/Look.h"
#include "scene/Sounds.h"
#include "scene/WindowStyle.h"
#include "vehicle/CarAudio.h"
#include "windows/CarProgressControl.h"
#include "windows/NoMoneyWindowControl.h"

#include <array>

namespace scene {

namespace {

using eng::Vec2;
using style::at;
using style::element;
using style::findAny;
using style::inset;
using style::picture;
using style::Place;
namespace colors = style::colors;

// ---- the look ----
const eng::Color kSpeed{1.0f, 0.62f, 0.18f, 1.0f};
const eng::Color kControl{0.33f, 0.74f, 1.0f, 1.0f};
const eng::Color kArrow{0.0f, 0.0f, 0.0f, 0.45f};
constexpr double kTop = 108.0;    // the top row
constexpr double kBottom = 80.0;  // the best distance row
constexpr double kGap = 12.0;
// Bars run from 70 (nothing bought) to 772 (everything bought).
constexpr double kFullBar = 13.0 * 54.0 + 70.0;

// Stretches with a part of the parent (anchors), inset by margins.
Place within(Vec2 aMin, Vec2 aMax, double left, double right, double bottom, double top) {
    return {aMin, aMax, {0.5, 0.5}, {(left - right) / 2.0, (bottom - top) / 2.0}, {-(left + right), -(bottom + top)}};
}

eng::Text& label(eng::Scene& s, const std::string& name, eng::Object& parent, const Place& p, const std::string& text,
                 double size, eng::Color c = colors::kText, eng::TextAnchor align = eng::TextAnchor::MiddleCenter) {
    return style::textElement(s, name, parent, p, text, size, c, align, true);
}

template <class T>
T* anyComponent(const eng::Scene& s) {
    for (eng::Component* c : s.allComponents())
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

// What the garage's texts and bars show beyond the window's own state, and
// the wiring to windows that may be built after the garage.
class GarageLook : public eng::Behaviour<GarageLook> {
public:
    MenuWindowControl* garage = nullptr;
    eng::Object* noMoney = nullptr;
    eng::Image* speedFill = nullptr;
    eng::Image* controlFill = nullptr;
    eng::Text* balance = nullptr;
    eng::Text* carName = nullptr;
    eng::Text* mapName = nullptr;
    // The maps' names are words ("Desert"): hidden texts keep them in the player's language.
    std::array<eng::Text*, look::kMaps + 1> mapWords{};
    eng::Object* restart = nullptr;
    eng::Button* shop = nullptr;

    void awake() override {
        eng::Scene& s = scene();
        if (!garage->lobbyWindow) garage->lobbyWindow = findAny(s, "WindowLobby");
        if (auto* registry = anyComponent<MenuButtonControl>(s)) {
            garage->menuButtonControl = registry;
            if (!registry->windowMenu) registry->windowMenu = &garage->object();
            if (!registry->windowNoMoney) registry->windowNoMoney = noMoney;
        }
    }
    void lateUpdate() override {
        const MenuWindowControl& g = *garage;
        if (speedFill && g.speedBarElement) speedFill->setFillAmount(g.speedBarElement->sizeDelta.x / kFullBar);
        if (controlFill && g.controlBarElement) controlFill->setFillAmount(g.controlBarElement->sizeDelta.x / kFullBar);
        set(balance, std::to_string(store().getInt("Player Score")));
        if (g.saveCar >= 1 && g.saveCar <= look::kCars) set(carName, look::carShape(g.saveCar).name);
        if (g.saveMap >= 1 && g.saveMap <= look::kMaps) {
            const eng::Text* word = mapWords[static_cast<std::size_t>(g.saveMap)];
            set(mapName, word ? word->text : look::mapTheme(g.saveMap).name);
        }
        // Restarting means something only over a run.
        if (restart) restart->setActive(g.eventManager && g.eventManager->raceIsRun);
        if (shop) shop->interactable = g.menuButtonControl && g.menuButtonControl->windowShop;
    }
    void remapRefs(const eng::RefRemap& r) override {
        r(garage);
        r(noMoney);
        r(speedFill);
        r(controlFill);
        r(balance);
        r(carName);
        r(mapName);
        for (auto*& w : mapWords) r(w);
        r(restart);
        r(shop);
    }

private:
    static void set(eng::Text* t, const std::string& v) {
        if (t && t->text != v) t->text = v;
    }
};

// ---- the stages of the previews ----

eng::Object& meshObject(eng::Scene& s, const std::string& name, eng::Object* parent, eng::MeshPtr mesh,
                        const std::string& material, const eng::Vec3& local) {
    eng::Object& o = s.create(name, parent);
    o.setLocalPosition(local);
    auto& mr = o.add<eng::MeshRenderer>();
    mr.mesh = std::move(mesh);
    mr.material = look::material(material);
    return o;
}

eng::Object& stageCamera(eng::Scene& s, const std::string& name, const eng::Vec3& at, double pitch, double fov) {
    eng::Object& o = s.create(name);
    o.setPosition(at);
    o.setEulerAngles({pitch, 0.0, 0.0});
    o.add<eng::Camera>().fieldOfView = fov;
    return o;
}

// A car on a turntable: body and four wheels. The garage's own material, so
// the ghost look of the car on the road never reaches the preview.
eng::Object& turntableCar(eng::Scene& s, int n, const eng::Vec3& at) {
    const look::CarShape& shape = look::carShape(n);
    eng::Object& table = s.create("Turntable_" + std::to_string(n));
    table.setPosition(at);
    table.setEulerAngles({0.0, 215.0, 0.0});
    meshObject(s, "Body", &table, look::carBody(n), "GarageCar", eng::Vec3(0.0));
    for (double sx : {-1.0, 1.0})
        for (double z : {shape.frontAxleZ, shape.rearAxleZ})
            meshObject(s, "Wheel", &table, look::carWheel(n, shape.wheelRadius, shape.wheelWidth), "GarageCar",
                       {sx * shape.wheelX, shape.wheelRadius, z});
    return table;
}

// A studio: a dark floor that fades into the backdrop, light from the front.
eng::RenderEnvironment studio() {
    eng::RenderEnvironment e;
    e.skyTop = {0.10f, 0.12f, 0.19f, 1.0f};
    e.skyHorizon = {0.17f, 0.20f, 0.29f, 1.0f};
    e.ground = {0.20f, 0.22f, 0.28f, 1.0f};
    e.fogStart = 12.0;
    e.fogEnd = 40.0;
    e.sunDirection = {0.45, 0.85, -0.6};
    e.sunColor = {1.0f, 0.97f, 0.92f, 1.0f};
    e.ambientSky = {0.5f, 0.54f, 0.64f, 1.0f};
    e.ambientGround = {0.22f, 0.22f, 0.25f, 1.0f};
    e.sunDiscSize = 0.0;
    return e;
}

// Stages far enough apart along z that each view's fog hides the others.
constexpr double kCarSpacing = 200.0;
constexpr double kMapSpacing = 4000.0;

struct Stages {
    std::shared_ptr<eng::Scene> cars, maps;
    eng::Object* carCamera[look::kCars + 1]{};
    eng::Object* carTable[look::kCars + 1]{};
    eng::Object* mapCamera[look::kMaps + 1]{};
};

Stages buildStages(eng::Engine& engine) {
    Stages st;
    st.cars = std::make_shared<eng::Scene>(engine.services());
    st.maps = std::make_shared<eng::Scene>(engine.services());
    for (int n = 1; n <= look::kCars; ++n) {
        const double z = n * kCarSpacing;
        st.carTable[n] = &turntableCar(*st.cars, n, {0.0, 0.0, z});
        st.carCamera[n] = &stageCamera(*st.cars, "CarCamera_" + std::to_string(n), {0.0, 2.9, z - 11.5}, 9.0, 30.0);
    }
    // Each map as the player meets it: its first two tiles, a little
    // traffic, the player's car at the start, seen from the run's camera.
    for (int n = 1; n <= look::kMaps; ++n) {
        const double z = n * kMapSpacing;
        eng::Scene& s = *st.maps;
        for (int t = 0; t < 2; ++t)
            meshObject(s, "Ground", nullptr, look::groundScenery(n), "Scenery", {0.0, 0.0, z + look::kTileLength * t});
        meshObject(s, "Traffic", nullptr, look::trafficCar(2, n), "Traffic", {-9.5, 0.0, z + 62.0});
        meshObject(s, "Traffic", nullptr, look::trafficCar(5, n), "Traffic", {7.0, 0.0, z + 95.0});
        meshObject(s, "Traffic", nullptr, look::trafficCar(3, n), "Traffic", {-2.0, 0.0, z + 130.0});
        turntableCar(s, 1, {0.0, 0.0, z + 40.0}).setEulerAngles(eng::Vec3(0.0));
        st.mapCamera[n] = &stageCamera(s, "MapCamera_" + std::to_string(n), {0.0, 8.5, z + 26.0}, 16.0, 60.0);
    }
    // Begun once, so their cameras and meshes count as shown; they never
    // get a frame.
    st.cars->begin();
    st.maps->begin();
    return st;
}

// ---- the garage ----

struct CardRefs {
    eng::Object* previews[11]{};
    eng::Object* locks[11]{};
    eng::Text* prices[11]{};
    eng::Object* bar = nullptr;
    eng::RectTransform* barElement = nullptr;
    eng::Image* fill = nullptr;
    eng::Text* plus = nullptr;
    eng::Text* name = nullptr;
    eng::Button* prev = nullptr;
    eng::Button* next = nullptr;
    eng::Button* buy[11]{};
};

// One card: `kind` is "Car" or "Map".
CardRefs card(eng::Scene& s, eng::Object& parent, const std::string& kind, const std::string& title,
              const std::string& stat, const std::string& statIcon, eng::Color statColor, const Stages* stages) {
    const bool cars = kind == "Car";
    CardRefs c;
    // Wide: side by side; tall: the cars above the maps.
    eng::Object& root = element(s, kind + "Card", parent,
                                cars ? within({0.0, 0.0}, {0.5, 1.0}, 20.0, kGap / 2.0, kBottom, kTop)
                                     : within({0.5, 0.0}, {1.0, 1.0}, kGap / 2.0, 20.0, kBottom, kTop));
    style::placeUpright(root, cars ? within({0.0, 0.5}, {1.0, 1.0}, 16.0, 16.0, kGap / 2.0, kTop)
                                   : within({0.0, 0.0}, {1.0, 0.5}, 16.0, 16.0, kBottom, kGap / 2.0));
    picture(root, "", colors::kPanel, style::kRadius);

    label(s, kind + "Title", root, within({0.0, 1.0}, {0.5, 1.0}, 26.0, 0.0, -60.0, 8.0), title, 30.0, colors::kTextDim,
          eng::TextAnchor::MiddleLeft);
    c.name = &label(s, kind + "Name", root, within({0.4, 1.0}, {1.0, 1.0}, 0.0, 26.0, -60.0, 8.0), "", 34.0,
                    colors::kText, eng::TextAnchor::MiddleRight);

    eng::Object& well = element(s, kind + "Previews", root, inset(16.0, 16.0, 84.0, 66.0));
    picture(well, "", colors::kPanelInset, style::kButtonRadius);
    for (int n = 1; n <= 10; ++n) {
        const std::string id = std::to_string(n);
        eng::Object& pv = element(s, kind + "Preview_" + id, well, inset(0, 0, 0, 0));
        const eng::Color tint = cars ? look::carShape(n).paint : look::mapTheme(n).accent;
        picture(pv, stages ? "garage_" + kind + "_" + id : "", stages ? eng::Color{} : tint, style::kButtonRadius);
        if (stages) {
            auto& view = pv.add<eng::SceneView>();
            view.stage = cars ? stages->cars : stages->maps;
            view.camera = cars ? stages->carCamera[n] : stages->mapCamera[n];
            if (cars) {
                view.turntable = stages->carTable[n];
                view.turnSpeed = 36.0;
                view.environment = studio();
            } else {
                view.environment = look::renderEnvironment(n);
                view.everyFrame = false;  // a still picture, drawn once
            }
        }
        if (n > 1) {
            // Over an item not yet owned: dimmed, a lock over the picture,
            // and the buy button with the price under it.
            const std::string lockName = "Lock" + kind + "_" + id;
            eng::Object& lock = style::lockOverlay(s, pv, lockName);
            if (eng::Object* badge = lock.findChild(lockName + "Badge"))
                style::placeOn(*badge, at({0.5, 1.0}, {0.5, 1.0}, {0.0, -16.0}, {80.0, 80.0}));
            c.buy[n] = &style::bigButton(s, lock, kind + id + "_Press", at({0.5, 0.0}, {0.5, 0.0}, {0.0, 18.0}, {280.0, 92.0}),
                                         "coin", "0");
            c.prices[n] = style::buttonText(c.buy[n]->object());
            c.locks[n] = &lock;
        }
        c.previews[n] = &pv;
    }
    // The arrows lie over the previews, at their sides.
    c.prev = &style::iconButton(s, well, "Button_Prev" + kind, at({0.0, 0.5}, {0.0, 0.5}, {10.0, 0.0}, {style::kIconButton, style::kIconButton}),
                                "arrow_left", kArrow);
    c.next = &style::iconButton(s, well, "Button_Next" + kind, at({1.0, 0.5}, {1.0, 0.5}, {-10.0, 0.0}, {style::kIconButton, style::kIconButton}),
                                "arrow_right", kArrow);

    // The stat bar; for an item not owned the bar gives way to what buying it adds.
    const std::string barName = cars ? "SpeedBar" : "ControlBar";
    c.fill = &style::statBar(s, root, barName, within({0.0, 0.0}, {1.0, 0.0}, 22.0, 22.0, 14.0, -70.0), statIcon, stat,
                             statColor);
    c.bar = &c.fill->object();
    // The length the garage sets (70..772); the fill shows it at the frame's width.
    c.barElement = &style::placeOn(s.create(barName + "Length", c.bar), at({0.0, 0.5}, {0.0, 0.5}, {0.0, 0.0}, {70.0, 45.0}));
    c.plus = &label(s, cars ? "SpeedText" : "ControlText", *c.bar->parent(), inset(0, 0, 0, 0), "", 34.0, colors::kPrimary);
    c.plus->object().hide();
    return c;
}

eng::Object& buildNoMoney(eng::Scene& s, NoMoneyWindowControl*& control) {
    style::WindowOptions o;
    o.layer = style::kLayerPopup;
    const style::WindowParts w = style::window(s, "WindowNoMoney", "NOT ENOUGH COINS", {600.0, 420.0}, o);
    auto& need = style::coinAmount(s, *w.body, "NeedCoin", style::centered({260.0, 96.0}, {0.0, 90.0}), "0", 76.0);
    label(s, "NoMoneyHint", *w.body, style::centered({520.0, 44.0}, {0.0, 24.0}), "more coins needed", 28.0,
          colors::kTextDim);
    eng::Button& ok = style::bigButton(s, *w.body, "ButtonClose", style::bottomRow(0, 1), "check", "OK");
    auto& nm = w.root->add<NoMoneyWindowControl>();
    nm.needCoinTextEN = &need;
    ok.onClick.add([&nm] {
        nm.ClickAudio();
        nm.ButtonClose();
    });
    control = &nm;
    return *w.root;
}

void wireButton(eng::Button* b, MenuWindowControl& g, void (MenuWindowControl::*op)()) {
    if (b)
        b->onClick.add([&g, op] {
            g.ClickAudio();
            (g.*op)();
        });
}

}  // namespace

void buildGarage(eng::Engine& engine, const SceneOptions& options, BuiltScene& out) {
    eng::Scene& s = engine.scene();
    const Stages stages = options.headless ? Stages{} : buildStages(engine);
    const Stages* st = options.headless ? nullptr : &stages;

    // The frozen run shows through the backdrop, which takes its presses.
    eng::Object& w = *style::screen(s, "WindowMenu", style::kLayerWindow, colors::kBackdrop).root;
    auto& g = w.add<MenuWindowControl>();
    auto& look = w.add<GarageLook>();
    look.garage = &g;

    // ---- top row ----
    eng::Object& top = element(s, "GarageTop", w, within({0.0, 1.0}, {1.0, 1.0}, 20.0, 20.0, -kTop + 12.0, 12.0));
    eng::Object& coins = element(s, "GarageCoins", top, at({0.0, 0.5}, {0.0, 0.5}, {0.0, 0.0}, {210.0, 72.0}));
    picture(coins, "", colors::kPanel, 36.0);
    look.balance = &style::coinAmount(s, coins, "GarageCoinsAmount", at({0.0, 0.5}, {0.0, 0.5}, {10.0, 0.0}, {190.0, 56.0}), "0", 36.0);
    const double k = style::kIconButton;
    auto slot = [k](int i) { return at({1.0, 0.5}, {1.0, 0.5}, {-(k + 8.0) * i, 0.0}, {k, k}); };
    auto roundButton = [&s, &top, &slot](const char* name, int i, const char* icon, eng::Color fill = colors::kNeutral) -> eng::Button& {
        return style::iconButton(s, top, name, slot(i), icon, fill);
    };
    wireButton(&roundButton("ButtonClose", 0, "close", colors::kDanger), g,
               &MenuWindowControl::ButtonClose);
    eng::Button& restart = roundButton("ButtonRestart", 1, "restart");
    wireButton(&restart, g, &MenuWindowControl::ButtonRestart);
    look.restart = &restart.object();
    // Each toggle is two buttons in one place: the one shown tells the state
    // and a press switches to the other.
    eng::Button& musicOn = roundButton("MuteOff_Music", 2, "music_on");
    eng::Button& musicOff = roundButton("MuteOn_Music", 2, "music_off");
    eng::Button& soundOn = roundButton("MuteOff", 3, "sound_on");
    eng::Button& soundOff = roundButton("MuteOn", 3, "sound_off");
    wireButton(&musicOn, g, &MenuWindowControl::MuteOff_Music);
    wireButton(&musicOff, g, &MenuWindowControl::MuteOn_Music);
    wireButton(&soundOn, g, &MenuWindowControl::MuteOff);
    wireButton(&soundOff, g, &MenuWindowControl::MuteOn);
    g.muteOn_Music = &musicOn.object();
    g.muteOff_Music = &musicOff.object();
    g.muteOn = &soundOn.object();
    g.muteOff = &soundOff.object();
    musicOff.object().hide();
    soundOff.object().hide();
    eng::Button& shop = roundButton("ButtonShop", 4, "cart", colors::kSecondary);
    wireButton(&shop, g, &MenuWindowControl::ButtonShop);
    look.shop = &shop;

    // ---- the two cards ----
    const CardRefs cars = card(s, w, "Car", "CARS", "SPEED", "play", kSpeed, st);
    const CardRefs maps = card(s, w, "Map", "MAPS", "CONTROL", "check", kControl, st);
    for (int n = 1; n <= 10; ++n) {
        const auto i = static_cast<std::size_t>(n);
        g.carPreview[i] = cars.previews[n];
        g.mapPreview[i] = maps.previews[n];
        g.lockCar[i] = cars.locks[n];
        g.lockMap[i] = maps.locks[n];
        g.priceCarText[i] = cars.prices[n];
        g.priceMapText[i] = maps.prices[n];
    }
    static constexpr void (MenuWindowControl::*kBuyCar[11])() = {
        nullptr, nullptr, &MenuWindowControl::Car2_Press, &MenuWindowControl::Car3_Press, &MenuWindowControl::Car4_Press,
        &MenuWindowControl::Car5_Press, &MenuWindowControl::Car6_Press, &MenuWindowControl::Car7_Press,
        &MenuWindowControl::Car8_Press, &MenuWindowControl::Car9_Press, &MenuWindowControl::Car10_Press};
    static constexpr void (MenuWindowControl::*kBuyMap[11])() = {
        nullptr, nullptr, &MenuWindowControl::Map2_Press, &MenuWindowControl::Map3_Press, &MenuWindowControl::Map4_Press,
        &MenuWindowControl::Map5_Press, &MenuWindowControl::Map6_Press, &MenuWindowControl::Map7_Press,
        &MenuWindowControl::Map8_Press, &MenuWindowControl::Map9_Press, &MenuWindowControl::Map10_Press};
    for (int n = 2; n <= 10; ++n) {
        wireButton(cars.buy[n], g, kBuyCar[n]);
        wireButton(maps.buy[n], g, kBuyMap[n]);
    }
    wireButton(cars.prev, g, &MenuWindowControl::Button_PrevCar);
    wireButton(cars.next, g, &MenuWindowControl::Button_NextCar);
    wireButton(maps.prev, g, &MenuWindowControl::Button_PrevMap);
    wireButton(maps.next, g, &MenuWindowControl::Button_NextMap);
    g.speedBar = cars.bar;
    g.speedBarElement = cars.barElement;
    g.speedText = cars.plus;
    g.controlBar = maps.bar;
    g.controlBarElement = maps.barElement;
    g.controlText = maps.plus;
    look.speedFill = cars.fill;
    look.controlFill = maps.fill;
    look.carName = cars.name;
    look.mapName = maps.name;
    for (int m = 1; m <= look::kMaps; ++m)
        look.mapWords[static_cast<std::size_t>(m)] = &style::hiddenWord(s, w, "MapWord" + std::to_string(m), look::mapTheme(m).name,
                                                                        "garage.map_" + std::to_string(m));

    // ---- best distance ----
    eng::Object& best = element(s, "GarageBest", w, at({0.5, 0.0}, {0.5, 0.0}, {0.0, 12.0}, {420.0, 58.0}));
    picture(best, "", colors::kPanel, 29.0);
    style::iconElement(s, "GarageBestIcon", best, at({0.0, 0.5}, {0.0, 0.5}, {12.0, 0.0}, {40.0, 40.0}), "star", colors::kGold);
    label(s, "GarageBestName", best, inset(60.0, 200.0, 0.0, 0.0), "BEST", 28.0, colors::kTextDim, eng::TextAnchor::MiddleLeft);
    g.bestText = &label(s, "BestText", best, inset(160.0, 20.0, 0.0, 0.0), "0", 34.0, colors::kText,
                        eng::TextAnchor::MiddleRight);

    // ---- the click, the no-money window, the rest of the game ----
    auto& click = w.add<eng::AudioSource>();
    click.clip = sounds::clip("click");
    click.spatial = false;
    g.audio = &click;
    NoMoneyWindowControl* nm = nullptr;
    eng::Object& noMoney = buildNoMoney(s, nm);
    nm->menuWindowControl = &g;
    nm->audio = &click;
    g.noMoneyWindowControl = nm;
    look.noMoney = &noMoney;

    g.eventManager = anyComponent<EventManager>(s);
    if (g.eventManager) g.eventManager->menuWindowControl = &g;
    g.coinDisplay = anyComponent<CoinDisplay>(s);
    g.carManager = anyComponent<CarManager>(s);
    g.mapManager = anyComponent<MapManager>(s);
    g.waveControl = anyComponent<WaveControl>(s);
    g.generateControl = anyComponent<GenerateControl>(s);
    g.soundListControl = anyComponent<SoundListControl>(s);
    if (eng::Object* player = s.find("Player")) {
        g.car = player->get<Car>();
        g.carAudio = player->get<CarAudio>();
        auto& progress = s.create("CarProgress").add<CarProgressControl>();
        progress.car = g.car;
        progress.body = player->get<eng::Rigidbody>();
        // The car's driving was tuned with a linear drag of 0.01: that is
        // where a fresh game starts (one speed point), and all 55 points
        // take it down to 0.0003, the same shape as the defaults at a tenth.
        progress.startDrag = 0.0102f;
        progress.dragCoeff = 0.00018f;
        g.carProgressControl = &progress;
    }

    out.report.add("garage_car", [&g]() -> ReportValue { return g.saveCar; });
    out.report.add("garage_map", [&g]() -> ReportValue { return g.saveMap; });
}

// "garage": opens the garage over the run as the menu button does (the
// window, its previews, toggles and bars, then the pause);
// "garage press <button>": a press of a garage or no-money window button;
// "garage coins <n>": sets the balance.
std::vector<ScriptVerb> garageScriptVerbs() {
    return {{"garage", "garage [press <button> | coins <n>]",
             [](const std::vector<std::string>& args, std::string& error, std::function<void(eng::Engine&)>& action) {
                 if (args.empty()) {
                     action = [](eng::Engine& e) { openGarage(e); };
                     return true;
                 }
                 if (args.size() == 2 && args[0] == "press") {
                     const std::string name = args[1];
                     action = [name](eng::Engine& e) {
                         for (const char* window : {"WindowNoMoney", "WindowMenu"}) {
                             eng::Object* w = e.scene().find(window);
                             eng::Object* b = w ? w->findDescendant(name) : nullptr;
                             if (b && b->activeInHierarchy() && b->get<eng::Button>()) {
                                 b->get<eng::Button>()->click();
                                 return;
                             }
                         }
                         e.services().log.line("garage: no shown button \"" + name + "\"");
                     };
                     return true;
                 }
                 if (args.size() == 2 && args[0] == "coins") {
                     char* end = nullptr;
                     const long n = std::strtol(args[1].c_str(), &end, 10);
                     if (!end || *end || n < 0 || n > 2000000000L) {
                         error = "coins must be a whole number from 0";
                         return false;
                     }
                     action = [n](eng::Engine& e) {
                         e.services().store().setInt("Player Score", static_cast<std::int32_t>(n));
                         if (auto* c = anyComponent<CoinDisplay>(e.scene())) c->UpdateCountText();
                     };
                     return true;
                 }
                 error = "expected nothing, \"press <button>\" or \"coins <n>\"";
                 return false;
             }}};
}

void openGarage(eng::Engine& engine) {
    if (auto* menu = engine.scene().findComponent<MenuButtonControl>()) menu->ShowWindow();
}

}  // namespace scene
