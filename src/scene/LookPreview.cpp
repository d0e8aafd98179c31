/*
 * Fills the engine's scene with the look's meshes, either as a still showroom or as an endless
 * drive, and hands back the car and camera objects. For the drive, buildLookPreview places the
 * objects and registers them with one PreviewDrive on the car. From then on that behaviour does
 * the moving: update advances the car, then re-places tiles and scenery left behind, and
 * lateUpdate brings the camera rig and the wave to the car's new z. It holds plain pointers, so
 * registered objects must live as long as it runs.
 */
#include "scene/LookPreview.h"

#include "platform/core/Engine.h"
#include "platform/core/Render.h"
#include "scene/Look.h"

#include <random>
#include <vector>

namespace scene {

namespace {

// Drives the preview: the car rolls on at a steady speed with its wheels
// turning, the camera rig follows along z only, the two tiles leapfrog and
// what falls behind comes back ahead, so the preview runs for as long as
// one likes and a screenshot at any time shows a full road.
class PreviewDrive : public eng::Behaviour<PreviewDrive> {
public:
    double speed = 0.0;  // m/s
    // Divides the distance rolled, so it must not be zero. It should match the wheel mesh, or the
    // wheels appear to slip.
    double wheelRadius = 0.35;
    std::vector<eng::Object*> wheels;
    eng::Object* rig = nullptr;
    eng::Object* wave = nullptr;  // chases 22 m behind
    std::vector<eng::Object*> tiles;
    struct Recycled {
        eng::Object* object;
        double behind;  // re-placed once this far behind the car
    };
    // Objects are re-placed one by one, each by its own limit. Children such as the portal's
    // effect or the wreck's fire move with their parent and need no entry.
    std::vector<Recycled> recycled;
    std::mt19937 rng{7};

    void update() override {
        const double dt = time().deltaTime();
        eng::Object& car = object();
        eng::Vec3 p = car.position();
        p.z += speed * dt;
        car.setPosition(p);
        // Distance over radius gives radians, turned here into degrees: at 27.8 m/s on a 0.35 m
        // wheel about 79 rad/s, or some 4550 degrees a second. The angle is summed in spin_ rather
        // than read back from the wheels, so all of them share one value.
        spin_ += speed * dt / wheelRadius * eng::kRadToDeg;
        for (eng::Object* w : wheels) {
            eng::Vec3 e = w->localEulerAngles();
            w->setLocalEulerAngles({spin_, e.y, e.z});
        }
        for (eng::Object* t : tiles) {
            const eng::Vec3 tp = t->position();
            // The jump is relative to the tile's own z, which keeps the spacing between the tiles
            // whatever the frame time. A tile at z = 0 moves to 299 on the first frame the car is
            // past 180. The step has to span both tiles laid end to end, so it depends on
            // look::kTileLength.
            if (tp.z < p.z - 180.0) t->setPosition({tp.x, tp.y, tp.z + 299.0});
        }
        std::uniform_real_distribution<double> ahead(150.0, 450.0), across(-16.0, 16.0);
        for (auto& r : recycled) {
            const eng::Vec3 op = r.object->position();
            // Only x and z are drawn anew. Keeping y leaves decor at 0.01 and the sparks at 1.1.
            // The new spot is not compared with other objects, unlike the first placing through
            // freeSpot.
            if (op.z < p.z - r.behind) r.object->setPosition({across(rng), op.y, p.z + ahead(rng)});
        }
    }
    // Follows the car here rather than in update, so that rig and wave use the position the car
    // has already moved to. Only z is taken over, so the camera would not sway if the car moved
    // sideways.
    void lateUpdate() override {
        const double z = object().position().z;
        if (rig) {
            const eng::Vec3 r = rig->position();
            rig->setPosition({r.x, r.y, z});
        }
        if (wave) {
            const eng::Vec3 w = wave->position();
            wave->setPosition({w.x, w.y, z - 22.0});
        }
    }

private:
    double spin_ = 0.0;
};

// Turns its object about y at 100 degrees a second, one turn in 3.6 s, whatever the frame rate.
class Spin : public eng::Behaviour<Spin> {
public:
    void update() override {
        const eng::Vec3 e = object().localEulerAngles();
        object().setLocalEulerAngles({e.x, e.y + 100.0 * time().deltaTime(), e.z});
    }
};

// `pos` is local to `parent` when there is one and a world position otherwise. Wheels rely on
// this: their offsets come straight from the car's shape.
eng::Object& withMesh(eng::Scene& s, const std::string& name, eng::MeshPtr mesh, const std::string& material,
                      const eng::Vec3& pos, eng::Object* parent = nullptr) {
    eng::Object& o = s.create(name, parent);
    if (parent)
        o.setLocalPosition(pos);
    else
        o.setPosition(pos);
    auto& mr = o.add<eng::MeshRenderer>();
    mr.mesh = std::move(mesh);
    mr.material = look::material(material);
    return o;
}

}  // namespace

namespace {

LookPreview buildShowroom(eng::Engine& engine, int map) {
    eng::Scene& s = engine.scene();
    LookPreview out;
    for (int i = 0; i < 2; ++i)
        withMesh(s, "Ground_" + std::to_string(i), look::groundScenery(map), "Scenery", {0.0, 0.0, look::kTileLength * i});
    for (int c = 1; c <= look::kCars; ++c) {
        const look::CarShape& shape = look::carShape(c);
        // Two rows of five, 6.5 m apart: cars 1 to 5 run from x = -13 to 13 at z = 58, and car 6
        // starts again at -13 in the row at 68.
        const eng::Vec3 at(-13.0 + 6.5 * ((c - 1) % 5), 0.0, c <= 5 ? 58.0 : 68.0);
        eng::Object& car = withMesh(s, "Car", look::carBody(c), "PlayerCar", at);
        car.setEulerAngles({0.0, 215.0, 0.0});
        for (double sx : {-1.0, 1.0})
            for (double z : {shape.frontAxleZ, shape.rearAxleZ})
                withMesh(s, "Wheel", look::carWheel(c, shape.wheelRadius, shape.wheelWidth), "PlayerCar",
                         {sx * shape.wheelX, shape.wheelRadius, z}, &car);
        if (c == 1) out.car = &car;
    }
    for (int cls = 1; cls <= look::kTrafficClasses; ++cls)
        withMesh(s, "Traffic", look::trafficCar(cls, map), "Traffic", {-15.0 + 6.0 * (cls - 1), 0.0, 84.0});
    const eng::MeshPtr items[] = {look::coin(1),      look::coin(2),         look::coinX5Look(1), look::coinX5Look(2),
                                  look::x5Pickup(),   look::magnetPickup(),  look::ghostPickup(), look::portalPickup()};
    // The first four items stand at z = 50 and the next three at 53, continuing the same 3.4 m
    // steps in x. The last, the portal, stands apart on the right at z = 76.
    for (int i = 0; i < 8; ++i)
        withMesh(s, "Item", items[i], "Pickup", {i < 7 ? -12.0 + 3.4 * i : 17.5, 0.0, i < 4 ? 50.0 : (i < 7 ? 53.0 : 76.0)});
    if (map == 1 || map == 4)
        for (int cls = 1; cls <= 6; ++cls) withMesh(s, "Decor", look::decor(map, cls), "Decor", {-12.0 + 4.8 * (cls - 1), 0.01, 46.0});
    eng::Object& camObj = s.create("MainCamera");
    camObj.setPosition({0.0, 9.0, 37.0});
    // From 9 m up and 22 degrees down, the middle of the view meets the ground about 22 m ahead,
    // near z = 59, at the front row of cars.
    camObj.setEulerAngles({22.0, 0.0, 0.0});
    camObj.add<eng::Camera>().fieldOfView = 55.0;
    out.camera = &camObj;
    return out;
}

}  // namespace

LookPreview buildLookPreview(eng::Engine& engine, const LookPreviewOptions& o) {
    eng::Scene& s = engine.scene();
    // A map outside the valid range falls back to 1, as the car number does below, so the look
    // functions get valid numbers here.
    const int map = (o.map >= 1 && o.map <= look::kMaps) ? o.map : 1;
    // Leaves before the random source is made: the showroom is a fixed layout and ignores the car,
    // speed, lamps and seed options.
    if (o.showroom) return buildShowroom(engine, map);
    const int carNo = (o.car >= 1 && o.car <= look::kCars) ? o.car : 1;
    // Keeps the low 32 bits of the seed. All first placings draw from this one sequence, so adding
    // or reordering a freeSpot call shifts everything placed after it.
    std::mt19937 rng(static_cast<std::uint32_t>(o.seed));
    std::uniform_real_distribution<double> across(-15.0, 15.0);
    LookPreview out;

    // The car.
    const look::CarShape& shape = look::carShape(carNo);
    eng::Object& car = withMesh(s, "Player", look::carBody(carNo), "PlayerCar", {0.0, 0.0, 40.0});
    car.setTag("Player");
    // This reference is filled in step by step below with wheels, rig, tiles, scenery and wave; an
    // object that is not handed over stays where it was put.
    auto& drive = car.add<PreviewDrive>();
    drive.speed = o.speedKmh / 3.6;
    drive.wheelRadius = shape.wheelRadius;
    for (double sx : {-1.0, 1.0})
        for (double z : {shape.frontAxleZ, shape.rearAxleZ}) {
            eng::Object& w = withMesh(s, "Wheel", look::carWheel(carNo, shape.wheelRadius, shape.wheelWidth), "PlayerCar",
                                      {sx * shape.wheelX, shape.wheelRadius, z}, &car);
            drive.wheels.push_back(&w);
        }
    // Maps 5 and 10 are the dark ones and light the headlamps whatever the option says. The lights
    // are created in either case and merely switched.
    const bool lamps = o.lampsOn || map == 5 || map == 10;
    for (double sx : {-1.0, 1.0}) {
        eng::Object& head = s.create("FrontLight", &car);
        head.setLocalPosition({sx * shape.headlight.x, shape.headlight.y, shape.headlight.z});
        head.setLocalEulerAngles({8.0, 0.0, 0.0});
        auto& l = head.add<eng::Light>();
        l.type = eng::Light::Type::Spot;
        l.color = {1.0f, 0.95f, 0.82f, 1.0f};
        l.intensity = 1.6;
        l.range = 45.0;
        l.spotAngle = 55.0;
        l.setEnabled(lamps);
        eng::Object& brake = s.create("BrakeLight", &car);
        brake.setLocalPosition({sx * shape.taillight.x, shape.taillight.y, shape.taillight.z});
        auto& b = brake.add<eng::Light>();
        b.color = {1.0f, 0.1f, 0.05f, 1.0f};
        b.intensity = 0.8;
        b.range = 5.0;
        b.setEnabled(false);  // in play the car never brakes: the brake lamps stay off
        eng::Object& skid = s.create("SkidTrail", &car);
        // Laid at the rear wheels 3 cm above the road height, and a little narrower than the tyre.
        skid.setLocalPosition({sx * shape.wheelX, 0.03, shape.rearAxleZ});
        auto& t = skid.add<eng::TrailRenderer>();
        t.time = 2.0;
        t.width = shape.wheelWidth * 0.9;
        t.color = {0.06f, 0.06f, 0.07f, 0.55f};
    }
    out.car = &car;

    // The camera rig: it follows the car along z only.
    eng::Object& rig = s.create("CameraRig");
    // Starts at the car's z of 40, so the first lateUpdate causes no jump. The rig is not a child
    // of the car and takes over nothing but z.
    rig.setPosition({0.0, 0.0, 40.0});
    eng::Object& camObj = s.create("MainCamera", &rig);
    camObj.setLocalPosition({0.0, 4.4, -9.0});
    camObj.setLocalEulerAngles({11.0, 0.0, 0.0});
    auto& cam = camObj.add<eng::Camera>();
    cam.fieldOfView = 60.0;
    cam.farClip = 1000.0;
    drive.rig = &rig;
    out.camera = &camObj;

    // Ground tiles.
    for (int i = 0; i < 2; ++i) {
        eng::Object& t = withMesh(s, "Ground_" + std::to_string(i), look::groundScenery(map), "Scenery",
                                  {0.0, 0.0, look::kTileLength * i});
        t.setTag("Ground");
        drive.tiles.push_back(&t);
    }

    // Traffic: four of each class, spread out so they do not overlap.
    std::vector<eng::Vec3> taken;
    // Draws spots until one is clear of those already taken, then records it. A spot is refused
    // only when it is too near in both x and z: with clearances 4 and 12, a car at (0, 100) blocks
    // (3, 110) but not (5, 110). The clearances are those of the object being placed, whatever the
    // earlier ones used.
    auto freeSpot = [&](double zMin, double zMax, double clearX, double clearZ) {
        std::uniform_real_distribution<double> along(zMin, zMax);
        for (int tries = 0; tries < 200; ++tries) {
            const eng::Vec3 p(across(rng), 0.0, along(rng));
            bool ok = std::abs(p.x) > 3.5 || p.z > 70.0;  // keep the car's own lane clear at the start
            for (const auto& q : taken)
                if (std::abs(q.x - p.x) < clearX && std::abs(q.z - p.z) < clearZ) ok = false;
            if (ok) {
                taken.push_back(p);
                return p;
            }
        }
        // After 200 failed tries any spot will do, overlap or not, and it is not recorded. This
        // keeps the loop finite on a crowded road.
        return eng::Vec3(across(rng), 0.0, along(rng));
    };
    for (int cls = 1; cls <= look::kTrafficClasses; ++cls)
        for (int i = 0; i < 4; ++i) {
            eng::Object& t = withMesh(s, "Traffic", look::trafficCar(cls, map), "Traffic", freeSpot(60.0, 450.0, 4.0, 12.0));
            t.setTag("Enemy");
            drive.recycled.push_back({&t, 45.0});
        }

    // Coins in rows, a few of the second kind, one row in the x5 look.
    for (int row = 0; row < 9; ++row) {
        // Only the row's first coin is recorded. The row reaches 10 m beyond it, so the clearance
        // of 14 leaves at least 4 m before another row in the same lane.
        const eng::Vec3 start = freeSpot(70.0, 440.0, 3.0, 14.0);
        // Rows 3 and 7 get the second kind. Row 4, the one in the x5 look, is of the first kind.
        const int kind = row % 4 == 3 ? 2 : 1;
        for (int k = 0; k < 5; ++k) {
            eng::Object& c = withMesh(s, "Coin", row == 4 ? look::coinX5Look(kind) : look::coin(kind), "Coin",
                                      start + eng::Vec3(0.0, 0.0, 2.5 * k));
            c.setTag(kind == 2 ? "Coin2" : "Coin1");
            c.add<Spin>();
            drive.recycled.push_back({&c, 35.0});
        }
    }

    // Pickups: two of each.
    struct PickupKind {
        eng::MeshPtr mesh;
        const char* tag;
    };
    const PickupKind kinds[] = {{look::x5Pickup(), "x5"}, {look::magnetPickup(), "Magnet"}, {look::ghostPickup(), "Ghost"},
                                {look::portalPickup(), "Portal"}};
    for (const auto& k : kinds)
        for (int i = 0; i < 2; ++i) {
            eng::Object& p = withMesh(s, k.tag, k.mesh, "Pickup", freeSpot(80.0, 420.0, 6.0, 10.0));
            p.setTag(k.tag);
            // The tag is a plain char pointer, so it is wrapped in a string to compare the text
            // and not the address. Portal and x5 stand still; magnet and ghost turn.
            if (std::string(k.tag) == "Portal") {
                eng::Object& fx = s.create("PortalEffect", &p);
                fx.setLocalPosition({0.0, 2.55, 0.0});
                auto& ps = fx.add<eng::ParticleSystem>();
                ps.kind = "portal";
                ps.color = {0.7f, 0.3f, 1.0f, 1.0f};
                ps.rate = 40.0;
                ps.size = 0.35;
                ps.speed = 1.5;
                ps.playOnAwake = true;
            } else if (std::string(k.tag) != "x5") {
                p.add<Spin>();
            }
            drive.recycled.push_back({&p, 35.0});
        }

    // Decor on maps 1 and 4.
    if (map == 1 || map == 4) {
        for (int cls = 1; cls <= 6; ++cls)
            for (int i = 0; i < 2; ++i) {
                const eng::Vec3 p = freeSpot(60.0, 440.0, 3.0, 6.0);
                // Takes x and z from the free spot but lies 1 cm higher than the other objects, to
                // keep flat decor from coinciding with the surface under it.
                eng::Object& d = withMesh(s, "Decor", look::decor(map, cls), "Decor", {p.x, 0.01, p.z});
                d.setTag("Decor");
                drive.recycled.push_back({&d, 50.0});
            }
    }

    // A wreck burning on the verge, and a burst of sparks over a coin row.
    eng::Object& wreck = withMesh(s, "Wreck", look::wreck(), "Wreck", {-13.0, 0.0, 150.0});
    wreck.setEulerAngles({0.0, 35.0, 0.0});
    eng::Object& fire = s.create("Fire", &wreck);
    fire.setLocalPosition({0.0, 1.0, 0.3});
    auto& fp = fire.add<eng::ParticleSystem>();
    fp.kind = "fire";
    fp.color = {1.0f, 0.6f, 0.15f, 1.0f};
    fp.rate = 60.0;
    fp.lifetime = 1.0;
    fp.speed = 2.5;
    fp.size = 0.45;
    fp.playOnAwake = true;
    drive.recycled.push_back({&wreck, 60.0});

    eng::Object& sparks = s.create("PickBurst");
    sparks.setPosition({6.0, 1.1, 95.0});
    auto& sp = sparks.add<eng::ParticleSystem>();
    sp.kind = "burst";
    sp.color = {1.0f, 0.85f, 0.2f, 1.0f};
    sp.rate = 40.0;
    sp.lifetime = 0.8;
    sp.speed = 4.0;
    sp.size = 0.25;
    sp.loop = true;
    sp.playOnAwake = true;
    drive.recycled.push_back({&sparks, 35.0});

    // The wave, behind the car.
    eng::Object& w = withMesh(s, "Wave", look::wave(), "Wave", {0.0, 0.0, 40.0 - 22.0});
    w.setTag("Wave");
    drive.wave = &w;

    return out;
}

}  // namespace scene
