// The player's car and what drives it: the body, the ten car models with
// their wheels, the engine and gearbox tuning, the road-edge volumes, the
// steering buttons' holder, the wreck and fire, the camera rig and the
// run's start. Every tuning number says why it is what it is.
#include "platform/core/AnimationCurve.h"
#include "platform/core/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Parse.h"
#include "platform/core/Physics.h"
#include "platform/core/Render.h"
#include "run/Buttons.h"
#include "run/Car.h"
#include "run/CarButtonPosition.h"
#include "run/CarManager.h"
#include "run/EventManager.h"
#include "run/PlayerCar.h"
#include "run/RamkaControl.h"
#include "scene/BuildScene.h"
#include "scene/CarEffects.h"
#include "scene/Look.h"
#include "scene/TravelWithCar.h"
#include "scene/WorldLayers.h"
#include "vehicle/AntiRollBar.h"
#include "vehicle/CameraControl.h"
#include "vehicle/CarAudio.h"
#include "vehicle/CarControl.h"
#include "vehicle/EPSSystem.h"
#include "vehicle/Steering.h"
#include "vehicle/TCSSystem.h"
#include "vehicle/Wings.h"

#include <string>

namespace scene {

namespace {

// ---- The body ----
// The car's origin rests this far above the ground, so the run's start
// height (0.2) puts it on its wheels without a drop. Model meshes have their
// origin on the ground, so they sit this far below the car's origin.
constexpr double kRideHeight = 0.2;
// A mid-size hatchback's weight with a driver: heavy enough that the edge
// turn-back and the edge barriers do not toss it about, light enough for the
// engine below to pull it to the cap in about seven seconds.
constexpr double kMass = 1000.0;
// Low and a little forward of the middle (engine in front): a car that is
// hard to roll over when the player flicks between the buttons at speed.
const eng::Vec3 kCenterOfMass{0.0, 0.2, 0.15};
// The body collider starts this far above the car's origin: 0.3 of ground
// clearance at rest, so a pitching body never scrapes the floor.
constexpr double kBodyClearance = 0.1;

// ---- Wheels ----
// Track and wheelbase of a small car: the wheels sit inside the 2.0 x 4.2
// body, a little more of the body overhanging at the back.
constexpr double kHalfTrack = 0.8;
constexpr double kFrontAxle = 1.35;
constexpr double kBackAxle = -1.3;

// The physics wheels of the ten models, car 1 the plainest. They differ a
// little, as cars of one class do: the later cars sit on bigger wheels (a
// slightly taller gearing, so a little less pull and a little higher gear
// speeds), have firmer springs and tyres that grip a little more sideways,
// so they feel sharper on the buttons without changing what the game asks
// of the driver.
struct WheelTuning {
    double radius;        // m
    double width;         // m, the visible wheel only
    double travel;        // suspension distance, m
    double spring;        // N/m
    double damper;        // N*s/m
    double forwardGrip;   // forward friction stiffness
    double sidewaysGrip;  // sideways friction stiffness
    double antiRoll;      // anti-roll bar stiffness per axle
};
// Car 1: 0.36 m wheels (a 15-inch rim with its tyre) on 0.2 m of travel.
// Springs of 35 kN/m per corner put the body's bounce near 2 Hz, a firm road
// car; the damper at about three quarters of critical lets a bump die in one
// swing. Forward grip 2.4 is arcade grip: first gear pulls at about 7 m/s^2
// and the rear tyres still have half their grip to spare, so they never spin
// up. Sideways grip 1.3 takes the car from the middle of the road to an edge
// in about 2 s of held steering at top speed. The anti-roll bars' 5000 keeps
// the body within a few degrees of level in a full-lock turn.
constexpr WheelTuning kWheels[CarManager::kCars] = {
    {0.36, 0.28, 0.20, 35000, 4500, 2.40, 1.30, 5000},  // 1
    {0.36, 0.28, 0.20, 36000, 4600, 2.42, 1.32, 5200},  // 2
    {0.36, 0.29, 0.19, 37000, 4700, 2.44, 1.34, 5400},  // 3
    {0.37, 0.29, 0.19, 38000, 4800, 2.46, 1.36, 5600},  // 4
    {0.37, 0.30, 0.19, 39000, 4900, 2.48, 1.38, 5800},  // 5
    {0.37, 0.30, 0.18, 40000, 5000, 2.50, 1.40, 6000},  // 6
    {0.38, 0.31, 0.18, 41000, 5100, 2.52, 1.42, 6200},  // 7
    {0.38, 0.31, 0.18, 42000, 5200, 2.54, 1.44, 6400},  // 8
    {0.38, 0.32, 0.17, 43000, 5300, 2.56, 1.46, 6600},  // 9
    {0.39, 0.32, 0.17, 44000, 5400, 2.58, 1.48, 6800},  // 10
};
// Forward friction peaks at 20 % slip, as road tyres do; the default 40 %
// would let a driven wheel run far ahead of the road before it pulls.
constexpr double kForwardExtremumSlip = 0.2;
// Past the peak a tyre keeps most of its pull (0.8 of it, where the default
// keeps half), so a driven wheel that breaks loose for a moment finds grip
// again at once instead of spinning up under the engine's torque.
constexpr double kForwardAsymptote = 0.8;

// ---- Engine and gearbox ----
// Final drive of a small petrol car.
constexpr double kFinalDrive = 3.9;
// Gear ratios by gear number. With 0.36 m wheels and the 7000 rpm red line
// the gears top out at 41, 66, 91, 124 and 160 km/h: the car runs up
// through first, second and third and cruises in fourth at the 100 km/h cap
// with revs to spare (about 5300 rpm), so the cap's saw-tooth never meets a
// gear change, and it reaches the cap about 7.2 s after the start. The
// key at 6 only sets the curve's length: the gearbox uses up to
// (number of keys - 3) = 5 forward gears. Reverse is a little shorter
// than first.
const eng::AnimationCurve::Point kGearRatios[] = {
    {-1, -6.2}, {0, 0.0}, {1, 5.8}, {2, 3.69}, {3, 2.65}, {4, 1.96}, {5, 1.52}, {6, 1.2},
};
// Torque (N*m) by rpm: a flat-topped small petrol engine, its best around
// 5000 rpm where second to fourth gear work after their change-ups (4300 to
// 6700 rpm), falling off towards the red line. 120 N*m through fourth gear
// leaves about 2.5 m/s^2 at the cap, so the saw-tooth from 97.2 back to 100
// takes about a third of a second; through first gear (22.6 times) it is
// the 7 m/s^2 the rear tyres carry.
const eng::AnimationCurve::Point kTorque[] = {
    {0, 100}, {700, 105}, {2000, 112}, {3500, 120}, {5000, 125}, {6000, 122}, {7000, 110}, {8000, 80},
};

// ---- Road edges ----
// The edge frame reaches 1.5 inside the edge line so a car heading out is
// caught while its side is still over the road, and far beyond it, so a car
// pushed past the line stays "in the frame" and is pulled back. The snap
// zone reaches 2.5 inside: a car running straight near the edge after a
// press to that side is drawn onto the line from a car's width away. Both
// are 400 long around the car, taller than any jump, and move with it.
constexpr double kFrameInside = 1.5;
constexpr double kSnapInside = 2.5;
constexpr double kEdgeOutside = 40.0;
constexpr double kEdgeLength = 400.0;
constexpr double kEdgeHeight = 8.0;
constexpr double kCarHalfWidth = 1.0;    // the widest model body is 2.0
constexpr double kWallThickness = 4.0;  // thick enough that no step carries the car through

// ---- Steering buttons ----
// The holder sits on the road's middle line; the interface gives the two
// buttons their look and on-screen hit areas.
constexpr double kRoadMiddle = (Car::kRightEdge + Car::kLeftEdge) / 2.0;
constexpr double kButtonSpread = 8.0;  // each button this far to its side of the holder
const eng::Vec3 kButtonSize{6.0, 4.0, 1.0};

// ---- Camera ----
// The rig rides 14 behind the car on the road's middle line. The main
// camera looks down the road from 8.5 up, steep enough to see both edges at
// the car and 150 ahead of it (the traffic a player must read). Camera 2 is
// a low chase view close behind the car, camera 3 a high view over it.
constexpr double kCameraBehind = 14.0;

eng::Object& child(eng::Scene& s, const std::string& name, eng::Object& parent, const eng::Vec3& local) {
    eng::Object& o = s.create(name, &parent);
    o.setLocalPosition(local);
    return o;
}

void meshOn(eng::Object& o, eng::MeshPtr mesh) {
    auto& r = o.add<eng::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.material = look::material("PlayerCar");
}

// Car N's model: body, collider, four physics wheels, four visible wheels,
// two rear-wheel emitters and its two anti-roll bars.
void buildModel(eng::Scene& s, eng::Object& player, CarManager& manager, int n) {
    const WheelTuning& t = kWheels[n - 1];
    const std::size_t i = static_cast<std::size_t>(n - 1);
    const std::string id = std::to_string(n);

    eng::Object& model = child(s, "Car_" + id, player, eng::Vec3(0.0));
    model.setTag("Player");
    model.setLayer(layers::kPlayerCar);
    manager.car_N[i] = &model;

    eng::Object& shell = child(s, "Car_" + id + "_Body", model, eng::Vec3(0.0, -kRideHeight, 0.0));
    const eng::MeshPtr bodyMesh = look::carBody(n);
    meshOn(shell, bodyMesh);
    // The collider follows the mesh's own extents, lifted off the floor.
    auto& collider = model.add<eng::BoxCollider>();
    const glm::dvec3 lo(bodyMesh->boundsMin), hi(bodyMesh->boundsMax);
    const double bottom = std::max(lo.y - kRideHeight, kBodyClearance);
    const double top = hi.y - kRideHeight;
    collider.size = {hi.x - lo.x, top - bottom, hi.z - lo.z};
    collider.center = {(hi.x + lo.x) / 2.0, (top + bottom) / 2.0, (hi.z + lo.z) / 2.0};

    // Mounted so that at rest (half the travel compressed) the tyre touches
    // the ground under the car's ride height.
    const double mountY = -kRideHeight + t.radius + t.travel / 2.0;
    const eng::Vec3 mounts[4] = {
        {-kHalfTrack, mountY, kFrontAxle}, {kHalfTrack, mountY, kFrontAxle},
        {-kHalfTrack, mountY, kBackAxle}, {kHalfTrack, mountY, kBackAxle}};
    for (std::size_t w = 0; w < 4; ++w) {
        eng::Object& holder = child(s, "Car_" + id + "_C_" + std::to_string(w), model, mounts[w]);
        holder.setLayer(layers::kPlayerCar);
        auto& wc = holder.add<eng::WheelCollider>();
        wc.radius = t.radius;
        // A wheel with its tyre of this size weighs about 20 kg.
        wc.mass = 20.0;
        wc.suspensionDistance = t.travel;
        wc.suspensionSpring = {t.spring, t.damper, 0.5};
        wc.forwardFriction = {kForwardExtremumSlip, 1.0, 0.8, kForwardAsymptote, t.forwardGrip};
        wc.sidewaysFriction = {0.2, 1.0, 0.5, 0.75, t.sidewaysGrip};
        manager.Car_N_C[i][w] = &wc;

        eng::Object& visible = child(s, "Car_" + id + "_M_" + std::to_string(w), model,
                                     mounts[w] - eng::Vec3(0.0, t.travel / 2.0, 0.0));
        meshOn(visible, look::carWheel(n, t.radius, t.width));
        manager.Car_N_M[i][w] = &visible;
    }
    for (std::size_t e = 0; e < 2; ++e) {
        const eng::Vec3 at = mounts[e + 2] - eng::Vec3(0.0, t.travel / 2.0 + t.radius, 0.0);
        manager.Car_N_E[i][e] = &child(s, "Car_" + id + "_E_" + std::to_string(e + 2), model, at);
    }
    for (std::size_t axle = 0; axle < 2; ++axle) {
        auto& bar = model.add<AntiRollBar>();
        bar.WheelL = manager.Car_N_C[i][axle * 2];
        bar.WheelR = manager.Car_N_C[i][axle * 2 + 1];
        bar.AntiRoll = static_cast<float>(t.antiRoll);
    }
    model.setActive(n == 1);
}

void edgeVolume(eng::Scene& s, eng::Object& holder, const std::string& name, double innerX, double outward) {
    eng::Object& o = child(s, name, holder, eng::Vec3(innerX + outward * kEdgeOutside / 2.0, 0.0, 0.0));
    o.setLayer(layers::kRoadEdges);
    auto& box = o.add<eng::BoxCollider>();
    box.isTrigger = true;
    box.size = {kEdgeOutside, kEdgeHeight, kEdgeLength};
    box.center = {0.0, kEdgeHeight / 2.0 - 2.0, 0.0};
    o.add<RamkaControl>();
}

// An unseen barrier whose inner face stands half a car's width beyond the
// edge line: the edge frames turn a car back and pull it onto the line, and
// the barrier makes sure a player who keeps steering outwards cannot push
// it further than that.
void edgeWall(eng::Scene& s, eng::Object& holder, const std::string& name, double innerX, double outward) {
    eng::Object& o = child(s, name, holder, eng::Vec3(innerX + outward * kWallThickness / 2.0, 0.0, 0.0));
    o.setLayer(layers::kRoadEdges);
    auto& box = o.add<eng::BoxCollider>();
    box.size = {kWallThickness, kEdgeHeight, kEdgeLength};
    box.center = {0.0, kEdgeHeight / 2.0 - 2.0, 0.0};
}

eng::Object& camera(eng::Scene& s, const std::string& name, eng::Object& rig, const eng::Vec3& local, double pitch,
                    double fov) {
    eng::Object& o = child(s, name, rig, local);
    o.setLocalEulerAngles({pitch, 0.0, 0.0});
    auto& cam = o.add<eng::Camera>();
    cam.fieldOfView = fov;
    // The fields of view are chosen for a wide screen; on a tablet or an
    // upright phone the cars in the outer lanes must stay in view.
    cam.narrowestAspect = 16.0 / 9.0;
    cam.widestFieldOfView = 130.0;
    return o;
}

}  // namespace

void buildPlayerCar(eng::Engine& engine, const SceneOptions&, BuiltScene& out) {
    eng::Scene& s = engine.scene();

    // ---- The car ----
    eng::Object& player = s.create("Player");
    player.setTag("Player");
    player.setLayer(layers::kPlayerCar);
    player.setPosition(Car::kStartPosition);
    auto& rb = player.add<eng::Rigidbody>();
    rb.mass = kMass;
    rb.useCustomCenterOfMass = true;
    rb.centerOfMass = kCenterOfMass;
    // Turns settle quickly once the player lets go, as a car's tyres and
    // suspension make them do.
    rb.angularDrag = 0.5;

    eng::Object& managerObject = s.create("CarManager");
    auto& manager = managerObject.add<CarManager>();
    for (int n = 1; n <= CarManager::kCars; ++n) buildModel(s, player, manager, n);

    auto& car = player.add<Car>();
    manager.car = &car;
    car.carManager = &manager;
    for (std::size_t w = 0; w < 4; ++w) {
        Wheel& rec = car.wheels[w];
        rec.wheelCollider = manager.Car_N_C[0][w];
        rec.wheelTransform = manager.Car_N_M[0][w];
        rec.isFront = w < 2;
        rec.isMotor = w >= 2;  // rear-wheel drive: the front wheels only steer
    }
    car.transmission.differentialRatio = static_cast<float>(kFinalDrive);
    car.GearRation_Curve = eng::AnimationCurve::linear({std::begin(kGearRatios), std::end(kGearRatios)});
    car.RPM_Curve = eng::AnimationCurve::smooth({std::begin(kTorque), std::end(kTorque)});

    player.add<Steering>();
    auto& control = player.add<CarControl>();
    control.setEnabled(false);  // the player-car set-up switches it on
    player.add<TCSSystem>();
    player.add<EPSSystem>();
    player.add<Wings>();
    player.add<PlayerCar>();
    // The sound area fills in the car's sound source and clips.
    car.carAudio = &player.add<CarAudio>();

    // ---- Wreck and fire ----
    eng::Object& wreck = s.create("DeadCar");
    wreck.setPosition(car.startDeadCar);
    meshOn(child(s, "DeadCar_Body", wreck, eng::Vec3(0.0, -kRideHeight, 0.0)), look::wreck());
    car.deadCar = &wreck;
    eng::Object& fire = child(s, "FireCar", wreck, eng::Vec3(0.0, 0.8, 0.0));
    auto& flames = fire.add<eng::ParticleSystem>();
    flames.kind = "fire";
    flames.playOnAwake = true;  // burns whenever it is shown
    fire.hide();
    car.fireCar = &fire;

    // ---- Road-edge volumes ----
    eng::Object& edges = s.create("RoadEdges");
    edges.setPosition({0.0, 0.0, Car::kStartPosition.z});
    edges.add<TravelWithCar>().car = &player;
    edgeVolume(s, edges, "Ramka_RT", Car::kRightEdge - kFrameInside, +1.0);
    edgeVolume(s, edges, "Ramka_LT", Car::kLeftEdge + kFrameInside, -1.0);
    edgeVolume(s, edges, "RamkaMinMagnet_RT", Car::kRightEdge - kSnapInside, +1.0);
    edgeVolume(s, edges, "RamkaMinMagnet_LT", Car::kLeftEdge + kSnapInside, -1.0);
    edgeWall(s, edges, "EdgeWall_R", Car::kRightEdge + kCarHalfWidth, +1.0);
    edgeWall(s, edges, "EdgeWall_L", Car::kLeftEdge - kCarHalfWidth, -1.0);

    // ---- Steering buttons ----
    eng::Object& holder = s.create("CarButtonPosition");
    auto& position = holder.add<CarButtonPosition>();
    position.buttonPositionX = static_cast<float>(kRoadMiddle);
    holder.setPosition({kRoadMiddle, 0.0, Car::kStartPosition.z - CarButtonPosition::kBehindCar});
    for (const auto& [name, side] : {std::pair<const char*, double>{"ButtonLeft", -1.0}, {"ButtonRight", 1.0}}) {
        eng::Object& b = child(s, name, holder, {side * kButtonSpread, kButtonSize.y / 2.0, 0.0});
        b.setLayer(layers::kButtons);
        auto& area = b.add<eng::BoxCollider>();
        area.isTrigger = true;
        area.size = kButtonSize;
        b.add<Buttons>();
    }

    // ---- Camera rig ----
    eng::Object& rig = s.create("CameraRig");
    rig.setPosition({kRoadMiddle, 0.0, Car::kStartPosition.z - kCameraBehind});
    auto& follow = rig.add<CameraControl>();
    follow.PosPlayer = &player;
    follow.offsetPosition = kCameraBehind;
    follow.camera_1_Main = &camera(s, "Camera_1_Main", rig, {0.0, 8.5, 0.0}, 16.0, 60.0);
    follow.camera_1_Main->add<eng::AudioListener>();
    follow.camera_2 = &camera(s, "Camera_2", rig, {0.0, 3.2, 7.5}, 8.0, 60.0);
    follow.camera_3 = &camera(s, "Camera_3", rig, {0.0, 24.0, 4.0}, 48.0, 55.0);
    follow.camera_2->hide();
    follow.camera_3->hide();

    // ---- The headless report ----
    out.report.add("x", [&player] { return player.position().x; });
    out.report.add("z", [&player] { return player.position().z; });
    out.report.add("yaw", [&player] { return player.eulerAngles().y; });
    out.report.add("speed_kmh", [&control] { return static_cast<double>(control.speedInKmH); });
    out.report.add("gear", [&car] { return car.transmission.currentGear; });
    out.report.add("rpm", [&car] { return static_cast<double>(car.engine.currentRPM); });
    out.report.add("status", [&control] { return std::string(carStauseName(control.statuse)); });
    out.report.add("crashes", [&car] { return car.crashCount; });

    // ---- Lamps, engine note, tyre trails, hub parts, speedometer ----
    buildCarEffects(engine, out);
}

}  // namespace scene

// `<time> obstacle <x> <z>`: a small car's box tagged "Enemy" standing on the
// road at (x, z), on the traffic layer, so a crash can be driven headless.
std::vector<scene::ScriptVerb> scene::playerCarScriptVerbs() {
    ScriptVerb obstacle;
    obstacle.name = "obstacle";
    obstacle.usage = "obstacle <x> <z>";
    obstacle.parse = [](const std::vector<std::string>& args, std::string& error,
                        std::function<void(eng::Engine&)>& action) {
        double x = 0.0, z = 0.0;
        if (args.size() != 2 || !eng::parseReal(args[0], x) || !eng::parseReal(args[1], z)) {
            error = "expected two numbers, the obstacle's x and z";
            return false;
        }
        action = [x, z](eng::Engine& e) {
            eng::Object& o = e.scene().create("Obstacle");
            o.setTag("Enemy");
            o.setLayer(layers::kTraffic);
            o.setPosition({x, 0.0, z});
            const glm::dvec3 size = look::trafficCarSize(1);
            auto& box = o.add<eng::BoxCollider>();
            box.size = size;
            box.center = {0.0, size.y / 2.0, 0.0};
            auto& r = o.add<eng::MeshRenderer>();
            r.mesh = look::trafficCar(1, 1);
            r.material = look::material("Traffic");
        };
        return true;
    };
    return {obstacle};
}
