// Templates of everything the road's spawners copy.
#include "pickups/CoinControl.h"
#include "pickups/CoinX5Control.h"
#include "pickups/GhostControl.h"
#include "pickups/MagnetControl.h"
#include "pickups/PortalControl.h"
#include "platform/core/Audio.h"
#include "platform/core/Object.h"
#include "platform/core/Physics.h"
#include "platform/core/Render.h"
#include "platform/core/Scene.h"
#include "road/DecorControl.h"
#include "road/EnemyControl.h"
#include "road/GroundControl.h"
#include "road/NoGoodZoneControl.h"
#include "road/Rotate.h"
#include "road/WaveControl.h"
#include "scene/CarEffects.h"
#include "scene/Look.h"
#include "scene/RoadContent.h"
#include "scene/Sounds.h"
#include "vehicle/CarControl.h"

#include <string>

namespace scene::road_content {

namespace {

// Children hang on the parent in the order these calls are made, so the makers that need the clear
// zone as first child must build it before any other part.
eng::Object& child(eng::Scene& s, eng::Object& parent, const std::string& name) {
    return s.createTemplate(name, &parent);
}

void mesh(eng::Object& o, eng::MeshPtr m, const std::string& material) {
    auto& r = o.add<eng::MeshRenderer>();
    r.mesh = std::move(m);
    r.material = look::material(material);
}

// A hidden clear zone as the owner's first child: a trigger box on the
// clear-zone layer, tagged and named "NoGoodZone"; with the handler when
// the owner is to push others aside (see RoadContent.h for who yields).
eng::Object& boxZone(eng::Scene& s, eng::Object& owner, const eng::Vec3& size, const eng::Vec3& center,
                     bool pushes) {
    eng::Object& z = child(s, owner, "NoGoodZone");
    z.setTag("NoGoodZone");
    z.setLayer(kClearZoneLayer);
    auto& c = z.add<eng::BoxCollider>();
    c.isTrigger = true;
    c.size = size;
    c.center = center;
    if (pushes) z.add<NoGoodZoneControl>();
    z.hide();
    return z;
}

// The round counterpart of boxZone for coins and bonus pickups. The layer can be chosen because
// magnets and portals keep their zones on kBonusZoneLayer, while the rest stay on kClearZoneLayer.
eng::Object& sphereZone(eng::Scene& s, eng::Object& owner, double radius, const eng::Vec3& center, bool pushes,
                        int layer = kClearZoneLayer) {
    eng::Object& z = child(s, owner, "NoGoodZone");
    z.setTag("NoGoodZone");
    z.setLayer(layer);
    auto& c = z.add<eng::SphereCollider>();
    c.isTrigger = true;
    c.radius = radius;
    c.center = center;
    if (pushes) z.add<NoGoodZoneControl>();
    z.hide();
    return z;
}

// A one-shot effect, left hidden and set 1 above the owner's origin. The caller hands the returned
// object to the control as pickItem.
eng::Object& burst(eng::Scene& s, eng::Object& owner, const std::string& kind, eng::Color color) {
    eng::Object& fx = child(s, owner, "PickItem");
    auto& ps = fx.add<eng::ParticleSystem>();
    ps.kind = kind;
    ps.color = color;
    ps.loop = false;
    ps.lifetime = 0.8;
    fx.setLocalPosition({0.0, 1.0, 0.0});
    fx.hide();
    return fx;
}

// The source sits on the pickup object itself rather than on a child, and its address is kept in
// the control's audio pointer.
eng::AudioSource& pickupSound(eng::Object& o, const std::string& clip) {
    auto& a = o.add<eng::AudioSource>();
    a.clip = sounds::clip(clip);
    a.spatial = true;
    a.minDistance = 5.0;
    a.maxDistance = 80.0;
    return a;
}

}  // namespace

eng::Object& makeGroundTile(eng::Scene& s) {
    // The tiles are what is drawn; the car drives on the world's floor.
    eng::Object& tile = s.createTemplate("GroundTile");
    auto& g = tile.add<GroundControl>();
    // Pointers to the control's ten map fields let the loop fill them by index. The order matters:
    // map m goes into slot m - 1, so map 1 lands in Map_1 through slots[0].
    eng::Object** slots[10] = {&g.Map_1, &g.Map_2, &g.Map_3, &g.Map_4, &g.Map_5,
                               &g.Map_6, &g.Map_7, &g.Map_8, &g.Map_9, &g.Map_10};
    for (int m = 1; m <= 10; ++m) {
        eng::Object& scenery = child(s, tile, "Map_" + std::to_string(m) + "_" + look::mapTheme(m).name);
        mesh(scenery, look::groundScenery(m), "Scenery");
        addLightZone(s, scenery, m);  // the dark maps: headlights on along the whole road
        *slots[m - 1] = &scenery;
    }
    return tile;
}

// Each car carries three boxes on three layers: the solid body on the traffic layer, a spacing
// zone that pushes, and a give-way zone for magnets and portals. Since the zones have layers of
// their own, switching the traffic layer off against the player's car leaves the spacing rules as
// they are.
eng::Object& makeTrafficCar(eng::Scene& s, int map, int cls, AddControl* settings) {
    eng::Object& car = s.createTemplate("Enemy_" + std::to_string(map) + "_" + std::to_string(cls));
    car.setTag("Enemy");
    car.setLayer(kTrafficLayer);
    const glm::dvec3 size = look::trafficCarSize(cls);
    // Margins count twice because the box grows on both sides. A car 2 wide and 4.5 long gets a
    // zone 6 by 12.5. Centring at half the height makes the box stand on the ground.
    boxZone(s, car, {size.x + 2 * kTrafficZoneSide, size.y, size.z + 2 * kTrafficZoneEnd}, {0.0, size.y / 2, 0.0},
            true);
    // What a magnet's or portal's zone sees of the car: a zone with no
    // handler of its own, so it is the car that is moved. Parked copies
    // carry it too; it moves nothing and stands far from any pickup.
    eng::Object& giveWay = child(s, car, "GiveWay");
    giveWay.setTag("NoGoodZone");
    giveWay.setLayer(kBonusZoneLayer);
    auto& gw = giveWay.add<eng::BoxCollider>();
    gw.isTrigger = true;
    // For the same 2 by 4.5 car this box is 4 by 6.5. With a magnet's zone radius of 2, a car
    // beside it keeps its flank at least 3 from the magnet's centre.
    gw.size = {size.x + 2 * kTrafficGiveWayMargin, size.y, size.z + 2 * kTrafficGiveWayMargin};
    gw.center = {0.0, size.y / 2, 0.0};
    // The only box of the three that is not set as a trigger, and it has the bare size of the car
    // without margins.
    auto& body = car.add<eng::BoxCollider>();
    body.size = size;
    body.center = {0.0, size.y / 2, 0.0};
    mesh(car, look::trafficCar(cls, map), "Traffic");
    car.add<EnemyControl>().addControl = settings;
    return car;
}

eng::Object& makeDecor(eng::Scene& s, int map, int cls, AddControl* settings) {
    eng::Object& piece = s.createTemplate("Decor_" + std::to_string(map) + "_" + std::to_string(cls));
    piece.setTag("Decor");
    const auto m = look::decor(map, cls);
    const glm::vec3 ext = m->boundsMax - m->boundsMin;
    // Length and width come from the mesh bounds, but the box is centred on the piece's origin, so
    // a decor mesh has to be centred there in x and z. A piece 3 by 2 gets a zone 5 by 4; the
    // height is fixed at 1.
    boxZone(s, piece, {ext.x + 2 * kDecorZoneMargin, 1.0, ext.z + 2 * kDecorZoneMargin}, {0.0, 0.5, 0.0}, false);
    mesh(piece, m, "Decor");
    piece.add<DecorControl>().addControl = settings;
    return piece;
}

eng::Object& makeCoin(eng::Scene& s, int kind, AddControl* settings) {
    eng::Object& coin = s.createTemplate(kind == 1 ? "Coin1" : "Coin2");
    coin.setTag(kind == 1 ? "Coin1" : "Coin2");
    auto& pick = coin.add<eng::SphereCollider>();
    pick.isTrigger = true;
    // Smaller than the clear zone around the same centre. Beside a car, the zones stop touching at
    // 2.0 + 1.2 = 3.2 from its flank, which leaves 2.3 between the flank and this sphere.
    pick.radius = kCoinRadius;
    pick.center = {0.0, 1.0, 0.0};
    auto& cc = coin.add<CoinControl>();
    cc.addControl = settings;
    cc.audio = &pickupSound(coin, "coin");
    // The clear zone must be the first child: the magnet switches it off
    // while the coin flies.
    cc.noGoodZone = &sphereZone(s, coin, kCoinZoneRadius, {0.0, 1.0, 0.0}, false);
    eng::Object& normal = child(s, coin, "BodyStatic");
    mesh(normal, look::coin(kind), "Coin");
    normal.add<Rotate>();
    // Both looks are built into every coin, and the control gets both pointers; this one starts
    // hidden, so a fresh coin shows its normal body.
    eng::Object& x5 = child(s, coin, "BodyUp");
    mesh(x5, look::coinX5Look(kind), "Coin");
    x5.add<Rotate>();
    x5.hide();
    cc.BodyStatic = &normal;
    cc.BodyUp = &x5;
    cc.pickItem = &burst(s, coin, "burst", {1.0f, 0.85f, 0.2f, 1.0f});
    eng::Object& trail = child(s, coin, "Trail");
    trail.setLocalPosition({0.0, 1.0, 0.0});
    auto& tr = trail.add<eng::TrailRenderer>();
    tr.time = 0.3;
    tr.width = 0.5;
    tr.color = {1.0f, 0.85f, 0.2f, 0.7f};
    cc.trail = &trail;
    return coin;
}

eng::Object& makeBonus(eng::Scene& s, Bonus kind, AddControl* settings) {
    struct Kind {
        const char* name;
        const char* tag;
        eng::MeshPtr (*look)();
        const char* sound;
        const char* effect;
        eng::Color color;
        double radius;
        double height;
        bool spins;
    };
    // Rows are picked by the enum's value, so they must stay in the order of Bonus: Portal is 3
    // and reads the fourth row.
    static const Kind kinds[] = {
        {"X5Coin", "x5", look::x5Pickup, "pickup", "burst", kBurstX5, kPickupRadius, kPickupHeight, true},
        {"Magnet", "Magnet", look::magnetPickup, "pickup", "burst", kBurstMagnet, kPickupRadius, kPickupHeight, true},
        {"Ghost", "Ghost", look::ghostPickup, "pickup", "burst", kBurstGhost, kPickupRadius, kPickupHeight, true},
        // The portal stands facing the car: it does not spin.
        {"Portal", "Portal", look::portalPickup, "portal", "portal", kBurstPortal, kPortalRadius, kPortalHeight, false},
    };
    const Kind& k = kinds[static_cast<int>(kind)];
    eng::Object& o = s.createTemplate(k.name);
    o.setTag(k.tag);
    auto& pick = o.add<eng::SphereCollider>();
    pick.isTrigger = true;
    pick.radius = k.radius;
    pick.center = {0.0, k.height, 0.0};
    BonusPickupControl* c = nullptr;
    // A new kind needs a case here as well as a row above, since c starts null and is used right
    // after the switch.
    switch (kind) {
        case Bonus::X5: c = &o.add<CoinX5Control>(); break;
        case Bonus::Magnet: c = &o.add<MagnetControl>(); break;
        case Bonus::Ghost: c = &o.add<GhostControl>(); break;
        case Bonus::Portal: c = &o.add<PortalControl>(); break;
    }
    c->addControl = settings;
    c->audio = &pickupSound(o, k.sound);
    // All four kinds push, but against different zones. An x5 coin or ghost meets the cars' wide
    // spacing zones, keeping a flank 2 + 2 = 4 from its centre; a magnet or portal meets only the
    // give-way boxes.
    const bool givenWay = kind == Bonus::Magnet || kind == Bonus::Portal;
    c->noGoodZone =
        &sphereZone(s, o, kPickupZoneRadius, {0.0, k.height, 0.0}, true, givenWay ? kBonusZoneLayer : kClearZoneLayer);
    eng::Object& body = child(s, o, "Body");
    mesh(body, k.look(), "Pickup");
    if (k.spins) body.add<Rotate>();
    c->Body = &body;
    c->pickItem = &burst(s, o, k.effect, k.color);
    return o;
}

eng::Object& makeWave(eng::Scene& s, eng::Object* player) {
    // Created directly in the scene rather than as a template, because there is a single wave and
    // nothing copies it.
    eng::Object& wave = s.create("Wave");
    wave.setTag("Wave");
    wave.setPosition({0.0, 0.0, kWaveStartZ});
    // The drawn wave and its collider are one box: its front face lies
    // kWaveFront ahead of the point the wave chases to.
    const eng::MeshPtr look = look::wave();
    const glm::dvec3 lo(look->boundsMin), hi(look->boundsMax);
    // Moves the mesh's front face to kWaveFront. If the mesh ran from z -3 to 5, the shift would
    // be 17 and the wave would span 14 to 22. At the start position of -25 the front then stands
    // at -3.
    const double shift = kWaveFront - hi.z;
    auto& wall = wave.add<eng::BoxCollider>();
    wall.size = hi - lo;
    // The collider sits on the unshifted root, so the shift is added to the middle of the bounds:
    // in the example above, 1 + 17 = 18.
    wall.center = (hi + lo) / 2.0 + glm::dvec3(0.0, 0.0, shift);
    auto& wc = wave.add<WaveControl>();
    wc.PosPlayer = player;
    // Without a player the wave is still built, with both pointers null.
    wc.m_Car = player ? player->get<CarControl>() : nullptr;
    // The mesh needs a child of its own: the root has to stay at the point that chases, while the
    // drawn body is offset by the same shift as the collider. Change one and the other must
    // follow.
    eng::Object& body = s.create("WaveBody", &wave);
    body.setLocalPosition({0.0, 0.0, shift});
    mesh(body, look, "Wave");
    return wave;
}

}  // namespace scene::road_content
