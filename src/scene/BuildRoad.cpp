// The endless road and everything on it: distance settings, ground tiles,
// traffic, decor, coins, bonus pickups, the chasing wave, the car's pick-up
// volume with the run's displays, the bonus bars and the map manager.
#include "pickups/AddCoinX5.h"
#include "pickups/AddCoins.h"
#include "pickups/AddGhost.h"
#include "pickups/AddMagnet.h"
#include "pickups/AddPortal.h"
#include "pickups/CarRenderControl.h"
#include "pickups/CoinControl.h"
#include "pickups/CoinX5Control.h"
#include "pickups/CoinX5Event.h"
#include "pickups/DisplayBonusControl.h"
#include "pickups/GenerateControl.h"
#include "pickups/GhostControl.h"
#include "pickups/GhostEvent.h"
#include "pickups/MagnetControl.h"
#include "pickups/MagnetEvent.h"
#include "pickups/MagnetZoneControl.h"
#include "pickups/PortalControl.h"
#include "pickups/PortalEvent.h"
#include "pickups/PortalNextMapEffect.h"
#include "platform/core/Engine.h"
#include "platform/core/Render.h"
#include "platform/core/Ui.h"
#include "road/AddControl.h"
#include "road/AddDecor.h"
#include "road/AddEnemy.h"
#include "road/AddGround.h"
#include "road/FollowPlayer.h"
#include "road/WaveControl.h"
#include "run/BestDisplay.h"
#include "run/ButtonCoinDisplay.h"
#include "run/CoinDisplay.h"
#include "run/MapManager.h"
#include "run/MeterDisplay.h"
#include "run/RecordControl.h"
#include "run/SoundListControl.h"
#include "scene/BuildScene.h"
#include "scene/Look.h"
#include "scene/RoadContent.h"

#include <string>

namespace scene {

namespace {

using namespace road_content;

// The run screen's texts and bars come from the interface builder; a scene
// built without it still gets them, so the displays always have somewhere
// to write.
eng::Object& hudObject(eng::Scene& s, const std::string& name) {
    // An object the interface builder made keeps its place and look; the rest runs only when
    // find() comes back empty.
    if (eng::Object* o = s.find(name)) return *o;
    // Missing elements share one fallback canvas: the first miss creates "RoadHud" and later
    // misses find it by that name.
    eng::Object* root = s.find("RoadHud");
    if (!root) {
        root = &s.create("RoadHud");
        root->add<eng::Canvas>();
    }
    eng::Object& o = s.create(name, root);
    o.add<eng::RectTransform>();
    return o;
}

eng::Text& hudText(eng::Scene& s, const std::string& name) {
    eng::Object& o = hudObject(s, name);
    if (auto* t = o.get<eng::Text>()) return *t;
    return o.add<eng::Text>();
}

// The fill direction is set only on an image made here; one from the interface builder keeps its
// own.
eng::Image& hudBar(eng::Scene& s, const std::string& name) {
    eng::Object& o = hudObject(s, name);
    eng::Image* img = o.get<eng::Image>();
    if (!img) {
        img = &o.add<eng::Image>();
        img->fillMethod = eng::Image::Fill::Horizontal;
    }
    img->setFillAmount(0.0);  // every bonus starts idle
    return *img;
}

// Hides the object whether it was found or just made, so an indicator from the interface builder
// starts hidden too.
eng::Object& hudIndicator(eng::Scene& s, const std::string& name) {
    eng::Object& o = hudObject(s, name);
    o.hide();
    return o;
}

// Adds up the counters that the pooled objects carry themselves. Both component types are tried on
// each object, so one function serves coin and bonus pools. Null slots are skipped, and coins
// picked 2, 0 and 1 times give 3.
int pickedOf(const std::vector<eng::Object*>& pool) {
    int n = 0;
    for (eng::Object* o : pool) {
        if (!o) continue;
        if (auto* c = o->get<CoinControl>()) n += c->timesPicked;
        if (auto* b = o->get<BonusPickupControl>()) n += b->timesPicked;
    }
    return n;
}

}  // namespace

// The shared settings and the bonus bars come first, because handlers and templates further down
// take pointers to them. The report's lambdas keep references to components made here, so these
// have to outlive the report. A scene without a "Player" is accepted: the followers and the meter
// get a null pointer, and the ghost's car look is left unwired.
void buildRoad(eng::Engine& engine, const SceneOptions& options, BuiltScene& out) {
    eng::Scene& s = engine.scene();
    eng::Object* player = s.find("Player");

    auto& settings = s.create("AddControl").add<AddControl>();
    // Clear zones meet clear zones of their own layer and nothing else.
    for (int layer = 0; layer < 32; ++layer) {
        // The pair of a layer with itself is skipped and keeps the setting it had; nothing here
        // turns it on. Clear zones and bonus zones are also switched off against each other, as
        // long as their layer numbers differ.
        if (layer != kClearZoneLayer) engine.services().physics().setLayerCollision(kClearZoneLayer, layer, false);
        if (layer != kBonusZoneLayer) engine.services().physics().setLayerCollision(kBonusZoneLayer, layer, false);
    }

    // Ground tiles and the map manager that switches them.
    eng::Object& tile = makeGroundTile(s);
    s.create("AddGround").add<AddGround>().ground_1 = &tile;
    auto& mapManager = s.create("MapManager").add<MapManager>();
    mapManager.soundListControl = s.findComponent<SoundListControl>();

    // The bonus bars.
    eng::Object& bonusDisplay = s.create("Display_Bonus");
    // The bars and the bonus handlers point at each other. The bars exist first, so their half of
    // the links is filled in further down, as each handler is made.
    auto& bars = bonusDisplay.add<DisplayBonusControl>();
    bars.Magnet = &hudBar(s, "BarMagnet");
    bars.Ghost = &hudBar(s, "BarGhost");
    bars.X5Coins = &hudBar(s, "BarX5");
    bars.gMagnet = &hudIndicator(s, "IndicatorMagnet");
    bars.gGhost = &hudIndicator(s, "IndicatorGhost");
    bars.gX5Coins = &hudIndicator(s, "IndicatorX5");

    // The magnet's reach, travelling with the car.
    eng::Object& magnetZone = s.create("MagnetZone");
    auto& reach = magnetZone.add<eng::BoxCollider>();
    reach.isTrigger = true;
    reach.size = kMagnetZoneSize;
    reach.center = kMagnetZoneCenter;
    magnetZone.add<FollowPlayer>().PosPlayer = player;
    bars.magnetZoneControl = &magnetZone.add<MagnetZoneControl>();

    // The car's pick-up volume with the run's displays and pick-up handlers.
    eng::Object& events = s.create("EventControl");
    events.add<FollowPlayer>().PosPlayer = player;
    auto& volume = events.add<eng::BoxCollider>();
    volume.isTrigger = true;
    volume.size = kPickupVolume;
    // Raised by half its height, so the box stands on the object's origin: a volume 3 high reaches
    // from 0 to 3.
    volume.center = {0.0, kPickupVolume.y / 2, 0.0};
    auto& coins = events.add<CoinDisplay>();
    coins.coinDisp = &hudText(s, "CoinText");
    auto& meter = events.add<MeterDisplay>();
    meter.meterDisp = &hudText(s, "DistanceText");
    meter.player = player;
    events.add<BestDisplay>();
    auto& x5Event = events.add<CoinX5Event>();
    x5Event.displayBonusControl = &bars;
    x5Event.coinDisplay = &coins;
    bars.coinX5Event = &x5Event;
    auto& magnetEvent = events.add<MagnetEvent>();
    magnetEvent.displayBonusControl = &bars;
    bars.magnetEvent = &magnetEvent;
    auto& ghostEvent = events.add<GhostEvent>();
    ghostEvent.displayBonusControl = &bars;
    bars.ghostEvent = &ghostEvent;
    auto& portalEffect = events.add<PortalNextMapEffect>();
    // A child of the pick-up volume, so its local offset, 1.5 up and 6 along z, travels with the
    // car.
    eng::Object& portalFx = s.create("PortalEffect", &events);
    auto& fx = portalFx.add<eng::ParticleSystem>();
    fx.kind = "portal";
    fx.color = road_content::kBurstPortal;  // the palette swaps it with the portal's
    fx.loop = false;
    fx.movesWith = player;
    portalFx.setLocalPosition({0.0, 1.5, 6.0});
    portalFx.hide();
    portalEffect.effect = &portalFx;
    auto& portalEvent = events.add<PortalEvent>();
    portalEvent.mapManager = &mapManager;
    portalEvent.portalNextMapEffect = &portalEffect;

    // The ghost swaps the look of the car's one body material.
    if (player) {
        // A render control already on the car is reused, so a second one is not added beside it.
        auto* look = player->get<CarRenderControl>();
        if (!look) look = &player->add<CarRenderControl>();
        look->mat = look::material("PlayerCar");
        ghostEvent.carRenderControl = look;
    }

    // The record marker: a post beside the road at the best distance.
    eng::Object& marker = s.create("RecordMarker");
    marker.setPosition({RecordControl::kSide, 0.0, kRecordMarkerStartZ});
    auto& post = marker.add<eng::MeshRenderer>();
    post.mesh = look::box({0.4, 7.0, 0.4}, {1.0f, 0.9f, 0.1f, 1.0f});
    post.material = look::material("Lamp");
    marker.add<RecordControl>();

    // The window builder wires the coin button's press to it.
    if (eng::Object* button = s.find("ButtonCoin")) button->add<ButtonCoinDisplay>();

    // Each field is a lambda and gives the value at the moment it is called. The distance comes
    // from the running meter; the four below show what the store holds by then.
    out.report.add("distance", [&meter] { return meter.meterCount; });
    auto& store = engine.services().store();
    out.report.add("best", [&store] { return store.getInt("Player Best"); });
    out.report.add("balance", [&store] { return store.getInt("Player Score"); });
    out.report.add("run_coins", [&store] { return store.getInt("PlayerLevelScore"); });
    out.report.add("map", [&store] { return store.getInt("SaveMap"); });

    // The bare road ends here, with ground, displays, bars and record marker in place. It reports
    // the same field names as the full road, with 0 for each pick-up, so a reader of the JSON line
    // needs no special case.
    if (options.emptyRoad) {
        out.report.add("pickups", [] {
            return ReportObject{{"coin1", 0}, {"coin2", 0}, {"x5", 0}, {"magnet", 0}, {"ghost", 0}, {"portal", 0}};
        });
        out.report.add("objects", [&s] { return static_cast<std::uint64_t>(s.objectCount()); });
        return;
    }

    // Traffic: six classes on each of the ten maps, one group per map.
    auto& traffic = s.create("AddEnemy").add<AddEnemy>();
    traffic.addControl = &settings;
    traffic.Small_E1 = kSmall_E1;
    traffic.Small_E2 = kSmall_E2;
    traffic.Middle_E3 = kMiddle_E3;
    traffic.Middle_E4 = kMiddle_E4;
    traffic.Big_E6 = kBig_E6;
    traffic.Big_E5 = kBig_E5;
    for (int m = 1; m <= AddEnemy::kMaps; ++m) {
        // Maps and classes count from 1, the arrays from 0: class 2 of map 3 is stored in
        // enemy[2][1].
        traffic.Pool_[m - 1] = &s.create("Traffic_Map_" + std::to_string(m));
        for (int c = 1; c <= AddEnemy::kClasses; ++c) traffic.enemy[m - 1][c - 1] = &makeTrafficCar(s, m, c, &settings);
    }

    // Decor of maps 1 and 4.
    auto& decor = s.create("AddDecor").add<AddDecor>();
    decor.addControl = &settings;
    decor.decor1 = decor.decor2 = decor.decor3 = decor.decor4 = decor.decor5 = decor.decor6 = kDecorPerClass;
    decor.Pool_1 = &s.create("Decor_Map_1");
    decor.Pool_4 = &s.create("Decor_Map_4");
    for (int c = 1; c <= AddDecor::kClasses; ++c) {
        decor.decor1_[c - 1] = &makeDecor(s, 1, c, &settings);
        decor.decor4_[c - 1] = &makeDecor(s, 4, c, &settings);
    }

    // Coins and bonus pickups.
    auto& addCoins = s.create("AddCoins").add<AddCoins>();
    addCoins.addControl = &settings;
    // Names that differ in a capital hold different things: coin1 is the template object, Coin_1 a
    // tuning constant. The bonus spawners below follow the same split.
    addCoins.coin1 = &makeCoin(s, 1, &settings);
    addCoins.coin2 = &makeCoin(s, 2, &settings);
    addCoins.Coin_1 = kCoin_1;
    addCoins.Coin_2 = kCoin_2;
    auto& addX5 = s.create("AddCoinX5").add<AddCoinX5>();
    addX5.addControl = &settings;
    addX5.bonusCoin = &makeBonus(s, Bonus::X5, &settings);
    addX5.BonusCoin = kBonusCoin;
    auto& addMagnet = s.create("AddMagnet").add<AddMagnet>();
    addMagnet.addControl = &settings;
    addMagnet.magnet = &makeBonus(s, Bonus::Magnet, &settings);
    addMagnet.Magnet = kMagnet;
    auto& addGhost = s.create("AddGhost").add<AddGhost>();
    addGhost.addControl = &settings;
    addGhost.ghost = &makeBonus(s, Bonus::Ghost, &settings);
    addGhost.Ghost = kGhost;
    eng::Object& portalSpawner = s.create("AddPortal");
    auto& addPortal = portalSpawner.add<AddPortal>();
    addPortal.addControl = &settings;
    addPortal.portal = &makeBonus(s, Bonus::Portal, &settings);
    addPortal.Portal = kPortal;
    addPortal.setEnabled(false);  // until portals are unlocked
    // Holds the portal spawner while that is still switched off; the "unlock-map" verb gets to it
    // by calling PortalGenerate() here.
    s.create("GenerateControl").add<GenerateControl>().addPortal = &addPortal;

    makeWave(s, player);

    // The pools are read when the field is asked for, so objects added after the build are counted
    // too. An empty pool reports 0.
    out.report.add("pickups", [&addCoins, &addX5, &addMagnet, &addGhost, &addPortal] {
        return ReportObject{{"coin1", pickedOf(addCoins.p_Coin_1)}, {"coin2", pickedOf(addCoins.p_Coin_2)},
                            {"x5", pickedOf(addX5.p_bonusCoin)},    {"magnet", pickedOf(addMagnet.p_magnet)},
                            {"ghost", pickedOf(addGhost.p_ghost)},  {"portal", pickedOf(addPortal.p_portal)}};
    });
    out.report.add("objects", [&s] { return static_cast<std::uint64_t>(s.objectCount()); });
}

}  // namespace scene

namespace {

// The argument check of both map verbs. Letting through one or two digits and nothing else keeps
// std::stoi from throwing: "-1", "5a", "100" and an empty argument are refused before it runs. A
// leading zero is accepted, so "07" means map 7.
bool mapNumber(const std::vector<std::string>& args, int lowest, int& n, std::string& error) {
    if (args.size() != 1 || args[0].empty() || args[0].size() > 2 ||
        args[0].find_first_not_of("0123456789") != std::string::npos) {
        error = "expected one map number";
        return false;
    }
    n = std::stoi(args[0]);
    // n is already written when this check fails, so callers have to look at the result first. The
    // upper limit is spelled out here, in the message and in both usage texts, and these have to
    // change together.
    if (n < lowest || n > 10) {
        error = "map " + args[0] + " is not one of " + std::to_string(lowest) + " to 10";
        return false;
    }
    return true;
}

}  // namespace

// "map N": what closing the garage with map N chosen does to the road.
// "unlock-map N": map N owned, and the portals that owning it unlocks.
std::vector<scene::ScriptVerb> scene::roadScriptVerbs() {
    return {
        {"map", "map <1..10>",
         [](const std::vector<std::string>& args, std::string& error, std::function<void(eng::Engine&)>& action) {
             int n = 0;
             if (!mapNumber(args, 1, n, error)) return false;
             // The action runs later than the parsing, so n is copied into the lambda; a reference
             // to the local variable would dangle.
             action = [n](eng::Engine& e) {
                 if (auto* m = e.scene().findComponent<MapManager>()) m->On_Map(n);
             };
             return true;
         }},
        {"unlock-map", "unlock-map <2..10>",
         [](const std::vector<std::string>& args, std::string& error, std::function<void(eng::Engine&)>& action) {
             int n = 0;
             if (!mapNumber(args, 2, n, error)) return false;
             action = [n](eng::Engine& e) {
                 // Both keys are stored before PortalGenerate() is called, so it runs with the new
                 // state in place. "unlock-map 3" sets "LockMap_3" to 1. Without a
                 // GenerateControl, as on the bare road, the store is still changed.
                 e.services().store().setInt("LockMap_" + std::to_string(n), 1);
                 e.services().store().setString("PortalGenerate", "Enable");
                 if (auto* g = e.scene().findComponent<GenerateControl>()) g->PortalGenerate();
             };
             return true;
         }},
    };
}
