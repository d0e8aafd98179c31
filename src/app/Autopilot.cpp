#include "app/Autopilot.h"

#include "app/AutopilotLoop.h"
#include "app/AutopilotOffers.h"
#include "pickups/BonusPickupControl.h"
#include "pickups/CoinControl.h"
#include "pickups/DisplayBonusControl.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Physics.h"
#include "platform/core/Ui.h"
#include "run/Car.h"
#include "run/CarButtonPosition.h"
#include "scene/BuildScene.h"
#include "scene/WorldLayers.h"
#include "vehicle/CarControl.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace app {

namespace {
constexpr double kMargin = 1.3;        // room kept beside a traffic car
// A car met on the way costs far more than any coin is worth, the nearer
// the more: no detour for coins runs into traffic.
constexpr double kDanger = 1000.0;
constexpr double kCatch = 1.6;         // a reward this close across is collected
constexpr double kEffort = 0.02;       // per unit of steering: straight is the default
constexpr double kHysteresis = 0.5;    // a new line must be this much better
constexpr double kLineStep = 0.5;      // lines looked at, this far apart
constexpr double kDeadband = 1.0;      // degrees of heading left alone
constexpr double kAnticipation = 0.3;  // s: the car's own delay in answering the buttons
constexpr double kWaveClose = 15.0;    // units between the car and the wave's front
constexpr double kJudgedSpeed = 12.0;  // m/s: the slowest the planner reckons with
constexpr double kMostAcross = 0.45;   // of the speed: about the widest heading the car takes
}  // namespace

void DrivingPlanner::path(const RoadView& v, double first, double then, double switchAt,
                          double out[kSamples]) const {
    const double speed = std::max(v.speed, 1.0);
    // A slow car (a new run's start) gets across only as fast as its speed allows.
    const double most = std::min(lateralSpeed, kMostAcross * std::max(v.speed, 3.0));
    double x = v.x;
    double across = speed * std::sin(v.heading / eng::kRadToDeg);
    for (int i = 0; i < kSamples; ++i) {
        const double t = i * kStep;
        out[i] = x;
        if (t >= reaction) {
            const double line = t < switchAt ? first : then;
            const double wanted = std::clamp(gain * (line - x), -most, most);
            const double dv = std::clamp(wanted - across, -lateralAccel * kStep, lateralAccel * kStep);
            across += dv;
        }
        x += across * kStep;
    }
}

double DrivingPlanner::cost(const RoadView& v, double first, double then, double switchAt) const {
    // A car standing at the start is soon at speed: judge its meetings as
    // if it were already moving at a fair pace.
    const double speed = std::max(v.speed, kJudgedSpeed);
    double xs[kSamples];
    path(v, first, then, switchAt, xs);
    auto sampleAt = [&](double t) { return std::clamp(static_cast<int>(t / kStep), 0, kSamples - 1); };
    // Steering scrubs speed: with the wave close behind, straight is worth more.
    const double effort = v.waveGap < kWaveClose ? 5.0 * kEffort : kEffort;
    double c = effort * (std::abs(first - v.x) + std::abs(then - first));
    for (const auto& o : v.obstacles) {
        const double dz = o.z - v.z;
        if (dz < -(o.halfLength + kCarHalfLength) || dz > kLookAhead) continue;
        // From the moment the noses meet until the tails part.
        const double t1 = std::max(0.0, dz - o.halfLength - kCarHalfLength) / speed;
        const double t2 = std::max(0.0, dz + o.halfLength + kCarHalfLength) / speed;
        const double room = o.halfWidth + kCarHalfWidth + kMargin;
        for (int i = sampleAt(t1); i <= sampleAt(t2); ++i) {
            if (std::abs(xs[i] - o.x) < room) {
                c += kDanger / (t1 + 0.5);
                break;
            }
        }
    }
    for (const auto& r : v.rewards) {
        const double dz = r.z - v.z;
        if (dz < 0.0 || dz > kLookAhead) continue;
        if (std::abs(xs[sampleAt(dz / speed)] - r.x) < kCatch) c -= r.value / (1.0 + dz / 60.0);
    }
    // The road edges turn the car back: keep a little off them.
    const double middle = (kLeft + kRight) / 2;
    c += 0.5 * std::max(0.0, std::abs(first - middle) - 13.0) + 0.5 * std::max(0.0, std::abs(then - middle) - 13.0);
    return c;
}

double DrivingPlanner::cost(const RoadView& v, double x) const { return cost(v, x, x, 0.0); }

// ---- one choice among all plans ----
//
// choose() picks exactly the plan a full search by cost() picks: the same
// candidates in the same order, the same sums in the same order for each.
// It walks a block of plans side by side, step by step, instead of one
// plan after another (a plan's steps depend on each other; the plans of a
// block do not, so the machine runs them together), and walks a path only
// as far as any traffic or reward needs.

struct DrivingPlanner::Shared {
    double effort = 0.0;
    double most = 0.0;
    double across0 = 0.0;
    struct Meeting {
        int from, to;
        double x, room, danger;
    };
    std::vector<Meeting> meetings;
    struct Catch {
        int at;
        double x, worth;
    };
    std::vector<Catch> catches;
    int samples = 1;  // of the path that anything looks at
};

void DrivingPlanner::prepare(const RoadView& v, Shared& s) const {
    const double speed = std::max(v.speed, kJudgedSpeed);
    s.effort = v.waveGap < kWaveClose ? 5.0 * kEffort : kEffort;
    s.most = std::min(lateralSpeed, kMostAcross * std::max(v.speed, 3.0));
    s.across0 = std::max(v.speed, 1.0) * std::sin(v.heading / eng::kRadToDeg);
    auto sampleAt = [](double t) { return std::clamp(static_cast<int>(t / kStep), 0, kSamples - 1); };
    s.samples = 1;
    s.meetings.clear();
    for (const auto& o : v.obstacles) {
        const double dz = o.z - v.z;
        if (dz < -(o.halfLength + kCarHalfLength) || dz > kLookAhead) continue;
        const double t1 = std::max(0.0, dz - o.halfLength - kCarHalfLength) / speed;
        const double t2 = std::max(0.0, dz + o.halfLength + kCarHalfLength) / speed;
        const Shared::Meeting m{sampleAt(t1), sampleAt(t2), o.x, o.halfWidth + kCarHalfWidth + kMargin,
                                kDanger / (t1 + 0.5)};
        s.samples = std::max(s.samples, m.to + 1);
        s.meetings.push_back(m);
    }
    s.catches.clear();
    for (const auto& r : v.rewards) {
        const double dz = r.z - v.z;
        if (dz < 0.0 || dz > kLookAhead) continue;
        const Shared::Catch c{sampleAt(dz / speed), r.x, r.value / (1.0 + dz / 60.0)};
        s.samples = std::max(s.samples, c.at + 1);
        s.catches.push_back(c);
    }
}

namespace {
// Plans walked side by side.
constexpr int kBlock = 32;

// Where the compiler can, the program picks the widest vector unit the
// machine has for this loop when it starts. The steps are the same plain
// IEEE operations at any width (no fused multiply-add), so every width gives
// the same bits.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__EMSCRIPTEN__)
#define TR_WIDEST_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define TR_WIDEST_VECTORS
#endif

struct BlockWalk {
    double x0, across0, most, accelStep, gain, reaction;
    int samples;
};

// path(), for a whole block of plans at once: xs[i * kBlock + p].
TR_WIDEST_VECTORS void walkBlock(const BlockWalk& w, const double* first, const double* then, const double* sw,
                                 double* xs) {
    constexpr double kDt = DrivingPlanner::kStep;
    double x[kBlock], across[kBlock];
    for (int p = 0; p < kBlock; ++p) {
        x[p] = w.x0;
        across[p] = w.across0;
    }
    for (int i = 0; i < w.samples; ++i) {
        const double t = i * kDt;
        double* out = &xs[static_cast<std::size_t>(i) * kBlock];
        if (t >= w.reaction) {
            for (int p = 0; p < kBlock; ++p) {
                out[p] = x[p];
                const double line = t < sw[p] ? first[p] : then[p];
                const double wanted = std::clamp(w.gain * (line - x[p]), -w.most, w.most);
                across[p] += std::clamp(wanted - across[p], -w.accelStep, w.accelStep);
                x[p] += across[p] * kDt;
            }
        } else {
            for (int p = 0; p < kBlock; ++p) {
                out[p] = x[p];
                x[p] += across[p] * kDt;
            }
        }
    }
}
}  // namespace

void DrivingPlanner::choose(const RoadView& v) {
    if (!hasTarget_) {
        target_ = then_ = std::clamp(v.x, kLeft, kRight);
        switchTime_ = v.time;
        hasTarget_ = true;
    }
    if (v.time >= switchTime_) target_ = then_;
    // The plan in hand, as it stands now, against every other.
    double bestFirst = target_, bestThen = then_, bestSwitch = std::max(0.0, switchTime_ - v.time);
    double bestCost = cost(v, bestFirst, bestThen, bestSwitch) - kHysteresis;

    // One line held, or one line now and another later: the second kind
    // finds the way through traffic that must be passed on both sides.
    struct Candidate {
        double first, then, switchAt;
    };
    std::vector<Candidate> all;
    all.reserve(64 + 32 * 16);
    for (double x = kLeft; x <= kRight + 1e-9; x += kLineStep) all.push_back({x, x, 0.0});
    for (double x = kLeft; x <= kRight + 1e-9; x += 2 * kLineStep)
        for (double y = kLeft; y <= kRight + 1e-9; y += 4 * kLineStep) all.push_back({x, y, kSwitchAt});

    Shared sh;
    prepare(v, sh);
    const int n = sh.samples;
    const double step = lateralAccel * kStep;
    const double middle = (kLeft + kRight) / 2;
    std::vector<double> xs(static_cast<std::size_t>(n) * kBlock);  // xs[i * kBlock + p]
    for (std::size_t b = 0; b < all.size(); b += kBlock) {
        const int m = static_cast<int>(std::min<std::size_t>(kBlock, all.size() - b));
        double first[kBlock], then[kBlock], sw[kBlock], c[kBlock];
        for (int p = 0; p < kBlock; ++p) {
            const Candidate& k = all[b + static_cast<std::size_t>(std::min(p, m - 1))];
            first[p] = k.first;
            then[p] = k.then;
            sw[p] = k.switchAt;
        }
        walkBlock({v.x, sh.across0, sh.most, step, gain, reaction, n}, first, then, sw, xs.data());
        // cost(), for the whole block, each plan's sums in cost()'s order.
        for (int p = 0; p < kBlock; ++p) c[p] = sh.effort * (std::abs(first[p] - v.x) + std::abs(then[p] - first[p]));
        for (const auto& o : sh.meetings) {
            bool hit[kBlock] = {};
            for (int i = o.from; i <= o.to; ++i) {
                const double* row = &xs[static_cast<std::size_t>(i) * kBlock];
                for (int p = 0; p < kBlock; ++p) hit[p] = hit[p] || std::abs(row[p] - o.x) < o.room;
            }
            for (int p = 0; p < kBlock; ++p)
                if (hit[p]) c[p] += o.danger;
        }
        for (const auto& r : sh.catches) {
            const double* row = &xs[static_cast<std::size_t>(r.at) * kBlock];
            for (int p = 0; p < kBlock; ++p)
                if (std::abs(row[p] - r.x) < kCatch) c[p] -= r.worth;
        }
        for (int p = 0; p < m; ++p) {
            c[p] += 0.5 * std::max(0.0, std::abs(first[p] - middle) - 13.0) +
                    0.5 * std::max(0.0, std::abs(then[p] - middle) - 13.0);
            if (c[p] < bestCost) {
                bestCost = c[p];
                bestFirst = first[p];
                bestThen = then[p];
                bestSwitch = sw[p];
            }
        }
    }
    target_ = bestFirst;
    lastCost = bestCost;
    then_ = bestThen;
    switchTime_ = v.time + bestSwitch;
}

int DrivingPlanner::steerFor(const RoadView& v) const {
    // Head for the line: the heading that brings the car across as the
    // planned path does, held by pressing and letting go of the buttons.
    const double speed = std::max(v.speed, 1.0);
    // Steering acts late: aim from where the car will be a moment from now.
    const double across = speed * std::sin(v.heading / eng::kRadToDeg);
    const double ahead = v.x + across * kAnticipation;
    const double wanted = std::clamp(gain * (target_ - ahead), -lateralSpeed, lateralSpeed);
    const double wantedHeading = std::asin(std::clamp(wanted / speed, -0.9, 0.9)) * eng::kRadToDeg;
    const double err = wantedHeading - v.heading;
    return err > kDeadband ? 1 : (err < -kDeadband ? -1 : 0);
}

DrivingPlanner::Plan DrivingPlanner::plan(const RoadView& v) {
    choose(v);
    return {target_, steerFor(v)};
}

// ---- the driver in the scene ----

namespace {
// What steering for each kind is worth, in coins or so.
constexpr double kCoin1 = 5, kCoin2 = 15, kX5 = 60, kMagnet = 50, kGhost = 40, kPortal = 30;
enum Kind { kTraffic = 0, kCoinOne, kCoinTwo, kBonusX5, kBonusMagnet, kBonusGhost, kBonusPortal };
// Seconds of ghost kept in hand: traffic met this close to its end counts.
constexpr double kGhostEndingEarly = 0.7;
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
    // While the car is a ghost, only the traffic it meets after the ghost
    // has run out counts.
    double ghostLeft = 0.0;
    if (!services().physics().layersCollide(scene::layers::kPlayerCar, scene::layers::kTraffic)) {
        ghostLeft = 1e9;
        if (bonusBars && bonusBars->Ghost)
            ghostLeft = bonusBars->Ghost->fillAmount() * bonusBars->waitTime / 2.5 - kGhostEndingEarly;
    }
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
            const double meets = (t.z - t.halfLength - v.z - DrivingPlanner::kCarHalfLength) / std::max(v.speed, 1.0);
            if (meets >= ghostLeft) v.obstacles.push_back(t);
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
        return;
    }
    if (scene().objectCount() != gatheredAt_) gather();
    RoadView view = look();
    view.time = time().time();
    // A new line twenty times a second, as quick as a player's eye; the
    // buttons follow it every frame.
    if (frames_++ % kFramesPerLook == 0) planner.choose(view);
    press(planner.steerFor(view));
}

void addAutopilot(eng::Engine& engine, scene::BuiltScene& built) {
    eng::Object& o = engine.scene().create("Autopilot");
    auto& pilot = o.add<Autopilot>();
    auto& loop = o.add<AutopilotLoop>();
    auto& offers = o.add<AutopilotOffers>();
    offers.loop = &loop;
    built.report.add("offers", [&offers] { return offersReport(offers); });
    built.report.add("autopilot", [&pilot, &loop] {
        return scene::ReportObject{{"crashes", pilot.crashes},
                                   {"runs", loop.runs},
                                   {"restarts", loop.newGames},
                                   {"x2", loop.x2Taken},
                                   {"garage_visits", loop.garageVisits},
                                   {"purchases", loop.purchases},
                                   {"coins_earned", static_cast<std::int64_t>(loop.coinsEarned)},
                                   {"items_owned", loop.itemsOwned()}};
    });
}

}  // namespace app
