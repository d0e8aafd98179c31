// The player's car as it looks and sounds beyond its body: lamps on each of
// the ten models, the four-loop engine note, the tyre trails behind the rear
// wheels, hub parts that turn with the wheels, the speedometer's holder, and
// the light zones of the dark maps. Every tuning number says why.
#include "scene/CarEffects.h"

#include "platform/core/Engine.h"
#include "platform/core/Physics.h"
#include "platform/core/Render.h"
#include "platform/core/Ui.h"
#include "run/Car.h"
#include "run/CarManager.h"
#include "scene/BuildScene.h"
#include "scene/Look.h"
#include "scene/LookMeshBuilder.h"
#include "scene/Sounds.h"
#include "scene/WorldLayers.h"
#include "vehicle/AddEffectsWeel.h"
#include "vehicle/BodyRotateControl_X.h"
#include "vehicle/BodyRotateControl_Y.h"
#include "vehicle/BrakeLight.h"
#include "vehicle/CarControl.h"
#include "vehicle/FrontLight.h"
#include "vehicle/LightCollider.h"
#include "vehicle/RevLights.h"
#include "vehicle/SkidTrail.h"
#include "vehicle/SpeedoMeter.h"
#include "vehicle/n_CarAudio.h"

#include <string>

namespace scene {

namespace {

using look::rgb;

// ---- Lamps ----
// Headlights: spots a little below level, reaching about 1.5 s of road
// ahead at full speed, wide enough to light both neighbouring lanes.
constexpr double kHeadPitch = 8.0;
constexpr double kHeadRange = 45.0;
constexpr double kHeadAngle = 55.0;
constexpr double kHeadIntensity = 1.6;
const eng::Color kHeadColor{1.0f, 0.95f, 0.82f, 1.0f};  // warm white of halogen lamps
// Tail lamps come on with the headlights; dim, as position lamps are, so the
// brake lamps at the same spots stand out against them.
constexpr double kTailIntensity = 0.45;
constexpr double kTailRange = 3.0;
const eng::Color kTailColor{1.0f, 0.12f, 0.06f, 1.0f};
constexpr double kBrakeIntensity = 1.0;
constexpr double kBrakeRange = 5.0;
const eng::Color kBrakeColor{1.0f, 0.08f, 0.04f, 1.0f};
// Reversing lamps sit inboard of the tail lamps, as on most cars, and light
// a few metres of road behind.
constexpr double kReverseInboard = 0.55;  // share of the tail lamp's x
constexpr double kReverseIntensity = 0.7;
constexpr double kReverseRange = 6.0;
const eng::Color kReverseColor{1.0f, 0.97f, 0.9f, 1.0f};

// ---- Tyre trails ----
// A dark rubber ribbon about a tyre wide (the tyres are 0.28 to 0.32), half
// see-through so the road's markings show under it.
constexpr double kTrailWidth = 0.26;
const eng::Color kTrailColor{0.06f, 0.06f, 0.07f, 0.55f};
// A point every 0.3 m: at 27 m/s that is one a frame, a smooth ribbon
// without spending points on a car that stands.
constexpr double kTrailVertexDistance = 0.3;
// A piece left behind under a holder lasts as long as the longest trail
// (20 s at a standstill) and no longer.
constexpr float kTrailPersist = 20.0f;
// The emitters sit on the ground under the rear wheels; the trail is drawn
// this far above it, so it lies on the road rather than in it.
constexpr double kTrailLift = 0.03;

// ---- The dark maps' light zones ----
// One zone per tile, over the whole road and past both edges by 4 (the edge
// barriers stop a car half a car's width beyond the line). It overhangs the
// tile by 1 at each end, so two tiles' zones overlap and a car crossing from
// one to the next is always in one of them; the zones let go of a car only
// when it is in none.
constexpr double kZoneBeyondEdge = 4.0;
constexpr double kZoneOverhang = 1.0;
constexpr double kZoneHeight = 6.0;  // over any car, and a jump

eng::Object& child(eng::Scene& s, const std::string& name, eng::Object& parent, const eng::Vec3& local) {
    eng::Object& o = parent.isTemplate() ? s.createTemplate(name, &parent) : s.create(name, &parent);
    o.setLocalPosition(local);
    return o;
}

eng::Light& lamp(eng::Scene& s, const std::string& name, eng::Object& body, const eng::Vec3& at, eng::Light::Type type,
                 eng::Color color, double intensity, double range) {
    eng::Object& o = child(s, name, body, at);
    auto& l = o.add<eng::Light>();
    l.type = type;
    l.color = color;
    l.intensity = intensity;
    l.range = range;
    return l;
}

// The lamps of one model, under its body (whose origin is the mesh's, on the
// ground under the car). Built enabled: the controller enables the lamps of
// the model shown when it starts, but a model first shown later (the saved
// car, the garage's choice) must switch its own lamps too.
void buildLamps(eng::Scene& s, eng::Object& body, const look::CarShape& shape) {
    for (double sx : {-1.0, 1.0}) {
        const std::string side = sx < 0.0 ? "_L" : "_R";
        const eng::Vec3 head(sx * shape.headlight.x, shape.headlight.y, shape.headlight.z);
        const eng::Vec3 tail(sx * shape.taillight.x, shape.taillight.y, shape.taillight.z);

        auto& h = lamp(s, "HeadLight" + side, body, head, eng::Light::Type::Spot, kHeadColor, kHeadIntensity, kHeadRange);
        h.spotAngle = kHeadAngle;
        h.object().setLocalEulerAngles({kHeadPitch, 0.0, 0.0});
        h.object().add<FrontLight>();

        lamp(s, "TailLight" + side, body, tail, eng::Light::Type::Point, kTailColor, kTailIntensity, kTailRange)
            .object()
            .add<FrontLight>();
        lamp(s, "BrakeLight" + side, body, tail, eng::Light::Type::Point, kBrakeColor, kBrakeIntensity, kBrakeRange)
            .object()
            .add<BrakeLight>();
        const eng::Vec3 reverse(tail.x * kReverseInboard, tail.y, tail.z);
        lamp(s, "ReverseLight" + side, body, reverse, eng::Light::Type::Point, kReverseColor, kReverseIntensity,
             kReverseRange)
            .object()
            .add<RevLights>();
    }
}

eng::Object& trailTemplate(eng::Scene& s) {
    eng::Object& t = s.createTemplate("SkidTrail");
    t.setTag("SkidTrail");
    auto& trail = t.add<eng::TrailRenderer>();
    trail.width = kTrailWidth;
    trail.color = kTrailColor;
    trail.minVertexDistance = kTrailVertexDistance;
    t.add<SkidTrail>().m_PersistTime = kTrailPersist;
    return t;
}

// ---- Hub parts ----
// Car 3, the muscle car, has a chrome knock-off spinner on each hub: it
// turns with the wheel, spin and steering, so it follows the wheel's whole
// rotation (BodyRotateControl_X). Car 10, the Volt, has floating centre caps
// whose glowing bar stays level while the wheel spins and only steers with
// it (BodyRotateControl_Y). Both sit just proud of the rim face; their
// origin is the wheel's centre at rest, so they turn about the axle.
constexpr int kSpinnerCar = 3;
constexpr int kFloatingCapCar = 10;

eng::MeshPtr spinnerMesh(double side, float face, float rimR) {
    look::MeshBuilder mb;
    const auto chrome = rgb(0xd6d9de);
    const float sx = static_cast<float>(side);
    mb.cylinder({sx * (face + 0.015f), 0.0f, 0.0f}, 0, rimR * 0.3f, 0.03f, 8, chrome, chrome);
    // The two ears of the spinner, across the hub: they show the wheel turn.
    mb.box({sx * (face + 0.04f), 0.0f, 0.0f}, {0.02f, 0.05f, rimR * 0.95f}, look::shade(chrome, 0.8f));
    return mb.build(side < 0.0 ? "spinner_l" : "spinner_r");
}

eng::MeshPtr floatingCapMesh(double side, float face, float rimR) {
    look::MeshBuilder mb;
    const float sx = static_cast<float>(side);
    mb.cylinder({sx * (face + 0.01f), 0.0f, 0.0f}, 0, rimR * 0.34f, 0.02f, 10, rgb(0x16181d), rgb(0x16181d));
    mb.box({sx * (face + 0.025f), 0.0f, 0.0f}, {0.01f, 0.025f, rimR * 0.5f}, look::glow(rgb(0x22e4ff), 1.8f));
    return mb.build(side < 0.0 ? "floating_cap_l" : "floating_cap_r");
}

void buildHubParts(eng::Scene& s, CarManager& manager, int n) {
    if (n != kSpinnerCar && n != kFloatingCapCar) return;
    const std::size_t i = static_cast<std::size_t>(n - 1);
    eng::Object& model = *manager.car_N[i];
    for (std::size_t w = 0; w < 4; ++w) {
        eng::Object& wheel = *manager.Car_N_M[i][w];
        const auto* wheelMesh = wheel.get<eng::MeshRenderer>();
        if (!wheelMesh || !wheelMesh->mesh) continue;
        const float face = wheelMesh->mesh->boundsMax.x;
        const float rimR = static_cast<float>(manager.Car_N_C[i][w]->radius) * 0.62f;  // as the wheel's own rim
        const double side = wheel.localPosition().x < 0.0 ? -1.0 : 1.0;
        eng::Object& part = child(s, "Car_" + std::to_string(n) + "_Hub_" + std::to_string(w), model,
                                  wheel.localPosition());
        auto& r = part.add<eng::MeshRenderer>();
        r.material = look::material("PlayerCar");  // the ghost look covers it with the car
        if (n == kSpinnerCar) {
            r.mesh = spinnerMesh(side, face, rimR);
            part.add<BodyRotateControl_X>().carWeelMesh = &wheel;
        } else {
            r.mesh = floatingCapMesh(side, face, rimR);
            part.add<BodyRotateControl_Y>().carWeelMesh = &wheel;
        }
    }
}

// The speedometer's holder on the screen. The car has no nitro, so nothing
// ever moves its slider: the slider is kept, switched off, where nothing
// draws it, and the holder takes up no room. The speed itself is not shown:
// the run's distance is the number a player follows.
void buildSpeedometer(eng::Scene& s) {
    eng::Object& holder = s.create("Speedometer");
    auto& rt = holder.add<eng::RectTransform>();
    rt.anchorMin = rt.anchorMax = {0.5, 0.0};
    rt.setSize(0.0, 0.0);
    auto& meter = holder.add<SpeedoMeter>();
    meter.setEnabled(false);  // the player-car set-up switches it on with its car
    eng::Object& slider = s.create("NitroSlider", &holder);
    slider.add<eng::RectTransform>().setSize(0.0, 0.0);
    auto& bar = slider.add<eng::Slider>();
    bar.interactable = false;
    bar.setEnabled(false);
}

bool lightsOn(const CarManager& manager) {
    for (const eng::Object* model : manager.car_N) {
        if (!model || !model->activeInHierarchy()) continue;
        std::vector<FrontLight*> lamps;
        model->getAllInChildren<FrontLight>(lamps);
        for (const FrontLight* l : lamps)
            if (l->_light && l->_light->isActiveAndEnabled()) return true;
    }
    return false;
}

}  // namespace

void buildCarEffects(eng::Engine& engine, BuiltScene& out) {
    eng::Scene& s = engine.scene();
    eng::Object* player = s.find("Player");
    eng::Object* managerObject = s.find("CarManager");
    CarManager* manager = managerObject ? managerObject->get<CarManager>() : nullptr;
    if (!player || !manager) return;
    Car* car = player->get<Car>();
    CarControl* control = player->get<CarControl>();

    for (int layer = 0; layer < 32; ++layer)
        if (layer != layers::kPlayerCar) engine.services().physics().setLayerCollision(layers::kLightZones, layer, false);

    eng::Object& trail = trailTemplate(s);
    for (int n = 1; n <= CarManager::kCars; ++n) {
        const std::size_t i = static_cast<std::size_t>(n - 1);
        eng::Object* model = manager->car_N[i];
        if (!model) continue;
        if (eng::Object* body = model->findChild("Car_" + std::to_string(n) + "_Body"))
            buildLamps(s, *body, look::carShape(n));
        for (eng::Object* emitter : manager->Car_N_E[i]) {
            if (!emitter) continue;
            emitter->setLocalPosition(emitter->localPosition() + eng::Vec3(0.0, kTrailLift, 0.0));
            auto& fx = emitter->add<AddEffectsWeel>();
            fx.WeelEffect = &trail;
            fx.m_Car = control;
            fx.player = car;
        }
        buildHubParts(s, *manager, n);
    }

    // The engine note, beside the controller.
    auto& note = player->add<n_CarAudio>();
    note.lowAccelClip = sounds::clip("engine_low_accel");
    note.lowDecelClip = sounds::clip("engine_low_decel");
    note.highAccelClip = sounds::clip("engine_high_accel");
    note.highDecelClip = sounds::clip("engine_high_decel");
    if (car) note.carAudio = car->carAudio;

    buildSpeedometer(s);

    out.report.add("trails", [&s] { return static_cast<int>(s.findAllWithTag("SkidTrail").size()); });
    out.report.add("front_lights", [manager] { return lightsOn(*manager); });
    out.report.add("engine_sources", [player] { return static_cast<int>(player->getAll<eng::AudioSource>().size()); });
}

void addLightZone(eng::Scene& s, eng::Object& scenery, int map) {
    if (map != 5 && map != 10) return;  // the night city and neon
    const double left = look::kRoadLeft - kZoneBeyondEdge, right = look::kRoadRight + kZoneBeyondEdge;
    eng::Object& zone = child(s, "LightZone", scenery, {(left + right) / 2.0, 0.0, look::kTileLength / 2.0});
    zone.setLayer(layers::kLightZones);
    auto& box = zone.add<eng::BoxCollider>();
    box.isTrigger = true;
    box.size = {right - left, kZoneHeight, look::kTileLength + 2.0 * kZoneOverhang};
    box.center = {0.0, kZoneHeight / 2.0 - 1.0, 0.0};
    zone.add<LightCollider>();
}

}  // namespace scene
