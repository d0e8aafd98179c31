#include "app/Autopilot.h"

#include "pickups/BonusPickupControl.h"
#include "pickups/CoinControl.h"
#include "pickups/DisplayBonusControl.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Ui.h"
#include "road/GroundControl.h"
#include "run/Car.h"
#include "run/CarButtonPosition.h"
#include "scene/BuildScene.h"
#include "vehicle/CarControl.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace app {

namespace {
constexpr double kMargin = 0.9;        // room kept beside a traffic car
constexpr double kCatch = 1.6;         // a reward this close across is collected
constexpr double kEffort = 0.02;       // per unit of steering: straight is the default
constexpr double kHysteresis = 0.5;    // a new line must be this much better
constexpr double kStep = 0.5;          // lines looked at, this far apart
}  // namespace

double DrivingPlanner::reach(double t) const { return lateralSpeed * std::max(0.0, t - reaction); }

double DrivingPlanner::cost(const RoadView& v, double x) const {
    const double speed = std::max(v.speed, 1.0);
    const double dir = x > v.x ? 1.0 : -1.0;
    const double dist = std::abs(x - v.x);
    // Where the car is across the road when it meets something `dz` ahead.
    auto across = [&](double dz) { return v.x + dir * std::min(dist, reach(std::max(0.0, dz) / speed)); };
    double c = kEffort * dist;
    for (const auto& o : v.obstacles) {
        const double dz = o.z - v.z;
        if (dz < -(o.halfLength + kCarHalfLength) || dz > kLookAhead) continue;
        // The whole length of the car is passed, front to back.
        const double first = dz - o.halfLength - kCarHalfLength;
        const double last = dz + o.halfLength + kCarHalfLength;
        const double room = o.halfWidth + kCarHalfWidth + kMargin;
        const double a = across(first), b = across(last);
        const double lo = std::min(a, b), hi = std::max(a, b);
        if (hi > o.x - room && lo < o.x + room) {
            const double t = std::max(0.0, first) / speed;
            c += 100.0 / (t + 0.2);
        }
    }
    for (const auto& r : v.rewards) {
        const double dz = r.z - v.z;
        if (dz < 0.0 || dz > kLookAhead) continue;
        if (std::abs(across(dz) - r.x) < kCatch) c -= r.value / (1.0 + dz / 60.0);
    }
    // The road edges turn the car back: keep a little off them.
    c += 0.5 * std::max(0.0, std::abs(x - (kLeft + kRight) / 2) - 13.0);
    return c;
}

DrivingPlanner::Plan DrivingPlanner::plan(const RoadView& v) {
    if (!hasTarget_) {
        target_ = std::clamp(v.x, kLeft, kRight);
        hasTarget_ = true;
    }
    double best = target_;
    double bestCost = cost(v, target_) - kHysteresis;
    for (double x = kLeft; x <= kRight + 1e-9; x += kStep) {
        const double c = cost(v, x);
        if (c < bestCost) {
            bestCost = c;
            best = x;
        }
    }
    target_ = best;

    // Head for the line: the heading that brings the car across at a speed
    // that falls off near the line, held by tapping the buttons.
    Plan p;
    p.targetX = target_;
    const double speed = std::max(v.speed, 1.0);
    const double wanted = std::clamp(1.2 * (target_ - v.x), -lateralSpeed, lateralSpeed);
    const double wantedHeading = std::asin(std::clamp(wanted / speed, -0.9, 0.9)) * 180.0 / 3.14159265358979323846;
    const double err = wantedHeading - v.heading;
    p.steer = err > 1.5 ? 1 : (err < -1.5 ? -1 : 0);
    return p;
}

// ---- the driver in the scene ----

namespace {
constexpr int kCarLayer = 8, kTrafficLayer = 9;
// What steering for each kind is worth, in coins or so.
constexpr double kCoin1 = 5, kCoin2 = 15, kX5 = 60, kMagnet = 50, kGhost = 40, kPortal = 30;
enum Kind { kTraffic = 0, kCoinOne, kCoinTwo, kBonusX5, kBonusMagnet, kBonusGhost, kBonusPortal };
// Traffic counts again this long before the ghost runs out.
constexpr double kGhostEndingFill = 0.15;
}  // namespace

void Autopilot::awake() {
    eng::Scene& s = scene();
    if (!player) player = s.find("Player");
    if (player) {
        if (!car) car = player->get<Car>();
        if (!control) control = player->get<CarControl>();
    }
    if (!buttons)
        if (eng::Object* b = s.find("CarButtonPosition")) buttons = b->get<CarButtonPosition>();
    if (!wave) wave = s.find("Wave");
    if (!bonusBars)
        if (eng::Object* d = s.find("Display_Bonus")) bonusBars = d->get<DisplayBonusControl>();
}

void Autopilot::gather() {
    seen_.clear();
    gatheredAt_ = scene().objectCount();
    scene().forEachObject([&](eng::Object& o) {
        int kind = -1;
        if (o.compareTag("Enemy")) kind = kTraffic;
        else if (o.compareTag("Coin1")) kind = kCoinOne;
        else if (o.compareTag("Coin2")) kind = kCoinTwo;
        else if (o.compareTag("x5")) kind = kBonusX5;
        else if (o.compareTag("Magnet")) kind = kBonusMagnet;
        else if (o.compareTag("Ghost")) kind = kBonusGhost;
        else if (o.compareTag("Portal")) kind = kBonusPortal;
        if (kind < 0) return;
        double hw = 1.0, hl = 1.0;
        if (auto* box = o.get<eng::BoxCollider>()) {
            hw = box->size.x / 2;
            hl = box->size.z / 2;
        }
        seen_.push_back({&o, hw, hl, kind});
    });
}

RoadView Autopilot::look() const {
    RoadView v;
    const eng::Vec3 at = player->position();
    v.x = at.x;
    v.z = at.z;
    v.speed = control ? control->speedInKmH / 3.6 : 0.0;
    const double yaw = player->eulerAngles().y;
    v.heading = yaw > 180.0 ? yaw - 360.0 : yaw;
    bool trafficCounts = services().physics().layersCollide(kCarLayer, kTrafficLayer);
    if (!trafficCounts && bonusBars && bonusBars->Ghost && bonusBars->Ghost->fillAmount() < kGhostEndingFill)
        trafficCounts = true;
    const int multiplier = bonusBars && bonusBars->x5CoinOn ? 5 : 1;
    for (const Seen& s : seen_) {
        eng::Object& o = *s.object;
        const eng::Vec3 p = o.position();
        if (p.z < v.z - 12.0 || p.z > v.z + DrivingPlanner::kLookAhead || !o.activeInHierarchy()) continue;
        RoadView::Thing t;
        t.x = p.x;
        t.z = p.z;
        t.halfWidth = s.halfWidth;
        t.halfLength = s.halfLength;
        if (s.kind == kTraffic) {
            if (trafficCounts) v.obstacles.push_back(t);
            continue;
        }
        if (s.kind == kCoinOne || s.kind == kCoinTwo) {
            const auto* c = o.get<CoinControl>();
            if (!c || !c->Body || !c->Body->activeSelf()) continue;
            t.value = (s.kind == kCoinOne ? kCoin1 : kCoin2) * multiplier;
        } else {
            const auto* b = o.get<BonusPickupControl>();
            if (!b || !b->Body || !b->Body->activeSelf()) continue;
            t.value = s.kind == kBonusX5 ? kX5 : s.kind == kBonusMagnet ? kMagnet : s.kind == kBonusGhost ? kGhost : kPortal;
        }
        v.rewards.push_back(t);
    }
    if (wave) {
        double front = wave->position().z;
        if (auto* box = wave->get<eng::BoxCollider>()) front += box->center.z + box->size.z / 2;
        v.waveGap = v.z - front;
    }
    return v;
}

void Autopilot::press(int side) {
    if (side == steer) return;
    steer = side;
    if (buttons) buttons->posH = static_cast<float>(side);
    if (side != 0 && car) {
        car->fixedFrameL = side < 0;
        car->fixedFrameR = side > 0;
    }
}

void Autopilot::update() {
    if (!player || !car) return;
    if (car->crashCount != crashesSeen_) {
        crashes += car->crashCount - crashesSeen_;
        crashesSeen_ = car->crashCount;
        press(0);
        // With a crash window the new game is the player's to start from it.
        if (!restarting_ && !car->crashWindowControl) {
            restarting_ = true;
            startRoutine(NewGameAfterCrash());
        }
        return;
    }
    if (restarting_) return;
    if (scene().objectCount() != gatheredAt_) gather();
    press(planner.plan(look()).steer);
}

eng::Routine Autopilot::NewGameAfterCrash() {
    co_await eng::waitSeconds(0.5);
    car->NewGame();
    for (const char* name : {"Ground_0", "Ground_1"})
        if (eng::Object* tile = scene().find(name))
            if (auto* g = tile->get<GroundControl>()) g->RestartGame();
    if (car->body) car->body->setConstraints(eng::kFreezeNone);
    ++restarts;
    restarting_ = false;
}

void addAutopilot(eng::Engine& engine, scene::BuiltScene& built) {
    auto& pilot = engine.scene().create("Autopilot").add<Autopilot>();
    built.report.add("autopilot", [&pilot] {
        return scene::ReportObject{{"crashes", pilot.crashes}, {"restarts", pilot.restarts}};
    });
}

}  // namespace app
