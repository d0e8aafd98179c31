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
// Room kept beside a traffic car, on top of both half widths. The planner's
// paths follow the car closely enough for this; a wider berth (it was 1.3)
// closes the gaps of dense traffic to it, and with every plan meeting a car
// it can only take the least bad one. Over seeds 1-80 x 600 s of
// bench/autopilot_drive.sh: 1.3 crashed 178 times, 1.0 119, 0.5 to 0.85
// 86 to 97, 0.4 104, 0.3 112 and 0.0 245.
constexpr double kMargin = 0.6;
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

// Paths are walked in single precision: a few millimetres across the road
// are far below what the plans tell apart, and twice as many plans fit the
// vector unit at once.
namespace {
using P = DrivingPlanner;

bool within(float x, double at, double room) { return std::abs(x - static_cast<float>(at)) < static_cast<float>(room); }

// The sample of a path `t` seconds ahead.
int sampleAt(double t) { return std::clamp(static_cast<int>(t / P::kStep), 0, P::kSamples - 1); }

// A traffic car beside the path: from the sample where the noses meet to
// the one where the tails part, how near across is too near, and what
// meeting it costs (the sooner, the more).
struct Meeting {
    int from, to;
    double x, room, danger;
};
struct Catch {
    int at;
    double x, worth;
};

// False when `o` is out of view; `speed` is the speed judged.
bool meetingWith(const RoadView& v, const RoadView::Thing& o, double speed, Meeting& m) {
    const double dz = o.z - v.z;
    if (dz < -(o.halfLength + P::kCarHalfLength) || dz > P::kLookAhead) return false;
    const double t1 = std::max(0.0, dz - o.halfLength - P::kCarHalfLength) / speed;
    const double t2 = std::max(0.0, dz + o.halfLength + P::kCarHalfLength) / speed;
    m = {sampleAt(t1), sampleAt(t2), o.x, o.halfWidth + P::kCarHalfWidth + kMargin, kDanger / (t1 + 0.5)};
    return true;
}

// The road edges turn the car back: a line keeps a little off them.
double offEdge(double line) { return 0.5 * std::max(0.0, std::abs(line - (P::kLeft + P::kRight) / 2) - 13.0); }
}  // namespace

void DrivingPlanner::path(const RoadView& v, double first, double then, double switchAt, float out[kSamples],
                          int samples) const {
    const double speed = std::max(v.speed, 1.0);
    // A slow car (a new run's start) gets across only as fast as its speed allows.
    const auto most = static_cast<float>(std::min(lateralSpeed, kMostAcross * std::max(v.speed, 3.0)));
    const auto accelStep = static_cast<float>(lateralAccel * kStep), g = static_cast<float>(gain);
    const auto dt = static_cast<float>(kStep);
    const auto line0 = static_cast<float>(first), line1 = static_cast<float>(then);
    auto x = static_cast<float>(v.x);
    auto across = static_cast<float>(speed * std::sin(v.heading / eng::kRadToDeg));
    for (int i = 0; i < samples; ++i) {
        const double t = i * kStep;
        out[i] = x;
        if (t >= reaction) {
            const float line = t < switchAt ? line0 : line1;
            const float wanted = std::clamp(g * (line - x), -most, most);
            across += std::clamp(wanted - across, -accelStep, accelStep);
        }
        x += across * dt;
    }
}

double DrivingPlanner::cost(const RoadView& v, double first, double then, double switchAt) const {
    // A car standing at the start is soon at speed: judge its meetings as
    // if it were already moving at a fair pace.
    const double speed = std::max(v.speed, kJudgedSpeed);
    float xs[kSamples];
    path(v, first, then, switchAt, xs);
    // Steering scrubs speed: with the wave close behind, straight is worth more.
    const double effort = v.waveGap < kWaveClose ? 5.0 * kEffort : kEffort;
    double c = effort * (std::abs(first - v.x) + std::abs(then - first));
    for (const auto& o : v.obstacles) {
        Meeting m;
        if (!meetingWith(v, o, speed, m)) continue;
        for (int i = m.from; i <= m.to; ++i) {
            if (within(xs[i], m.x, m.room)) {
                c += m.danger;
                break;
            }
        }
    }
    for (const auto& r : v.rewards) {
        const double dz = r.z - v.z;
        if (dz < 0.0 || dz > kLookAhead) continue;
        if (within(xs[sampleAt(dz / speed)], r.x, kCatch)) c -= r.value / (1.0 + dz / 60.0);
    }
    c += offEdge(first) + offEdge(then);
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
// as far as any traffic or reward needs. A two-line plan follows its first
// line's one-line path until it switches, so it is walked only from there
// on, and what that shared stretch meets is taken from the one-line plan.

struct DrivingPlanner::Shared {
    double effort = 0.0;
    double most = 0.0;
    double across0 = 0.0;
    std::vector<Meeting> meetings;
    std::vector<Catch> catches;
    int samples = 1;  // of the path that anything looks at
};

void DrivingPlanner::prepare(const RoadView& v, Shared& s) const {
    const double speed = std::max(v.speed, kJudgedSpeed);
    s.effort = v.waveGap < kWaveClose ? 5.0 * kEffort : kEffort;
    s.most = std::min(lateralSpeed, kMostAcross * std::max(v.speed, 3.0));
    s.across0 = std::max(v.speed, 1.0) * std::sin(v.heading / eng::kRadToDeg);
    s.samples = 1;
    s.meetings.clear();
    for (const auto& o : v.obstacles) {
        Meeting m;
        if (!meetingWith(v, o, speed, m)) continue;
        s.samples = std::max(s.samples, m.to + 1);
        s.meetings.push_back(m);
    }
    s.catches.clear();
    for (const auto& r : v.rewards) {
        const double dz = r.z - v.z;
        if (dz < 0.0 || dz > kLookAhead) continue;
        const Catch c{sampleAt(dz / speed), r.x, r.value / (1.0 + dz / 60.0)};
        s.samples = std::max(s.samples, c.at + 1);
        s.catches.push_back(c);
    }
}

namespace {
// Plans walked side by side.
constexpr int kBlock = 32;
// A plan's yes or no, as wide as a path's sample so that both fill the
// vector unit alike.
using Flag = std::int32_t;

// Where the compiler can, the program picks the widest vector unit the
// machine has for these loops when it starts. The steps are the same plain
// IEEE operations at any width (no fused multiply-add), so every width gives
// the same bits.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__EMSCRIPTEN__)
#define TR_WIDEST_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define TR_WIDEST_VECTORS
#endif

struct BlockWalk {
    float most, accelStep, gain;
    double reaction;
    double switchAt;  // the same for every plan of a block
    int from, to;     // samples walked
    int keepAt;       // or -1
};

// path(), for a whole block of plans at once, from each plan's x and speed
// across at sample w.from: xs[i * kBlock + p] for i in [from, to). The
// start of sample w.keepAt is kept in keptX / keptAcross.
TR_WIDEST_VECTORS void walkBlock(const BlockWalk& w, const float* first, const float* then, const float* x0,
                                 const float* across0, float* xs, float* keptX, float* keptAcross) {
    const auto dt = static_cast<float>(DrivingPlanner::kStep);
    // Local copies: nothing the loop writes can alias them, so it runs wide.
    float x[kBlock], across[kBlock], line0[kBlock], line1[kBlock];
    for (int p = 0; p < kBlock; ++p) {
        x[p] = x0[p];
        across[p] = across0[p];
        line0[p] = first[p];
        line1[p] = then[p];
    }
    const float most = w.most, accelStep = w.accelStep, gain = w.gain;
    for (int i = w.from; i < w.to; ++i) {
        const double t = i * DrivingPlanner::kStep;
        float* out = &xs[static_cast<std::size_t>(i) * kBlock];
        if (i == w.keepAt)
            for (int p = 0; p < kBlock; ++p) {
                keptX[p] = x[p];
                keptAcross[p] = across[p];
            }
        if (t >= w.reaction) {
            const float* line = t < w.switchAt ? line0 : line1;
            for (int p = 0; p < kBlock; ++p) {
                out[p] = x[p];
                const float wanted = std::clamp(gain * (line[p] - x[p]), -most, most);
                across[p] += std::clamp(wanted - across[p], -accelStep, accelStep);
                x[p] += across[p] * dt;
            }
        } else {
            for (int p = 0; p < kBlock; ++p) {
                out[p] = x[p];
                x[p] += across[p] * dt;
            }
        }
    }
}

// What a block of plans meets on the samples [from, n) it walked, in
// cost()'s order; a meeting or a catch before `from` was settled on the
// stretch each half of the block shares: hitBefore[half][k * kBlock].
// c holds each plan's steering effort and gets its sums.
struct BlockMeets {
    const Meeting* meetings;
    std::size_t meetingCount;
    const Catch* catches;
    std::size_t catchCount;
    int from;
    const Flag* hitBefore[2];  // null: nothing before `from`
    const Flag* caughtBefore[2];
    Flag* hitUpTo;             // where not null: the hits on [0, upTo) are kept here, [k * kBlock + p]
    Flag* caughtUpTo;
    int upTo;
};

TR_WIDEST_VECTORS void costBlock(const BlockMeets& b, const float* xs, double* c) {
    for (std::size_t k = 0; k < b.meetingCount; ++k) {
        const Meeting& o = b.meetings[k];
        const auto ox = static_cast<float>(o.x), room = static_cast<float>(o.room);
        Flag hit[kBlock];
        const Flag before0 = b.hitBefore[0] ? b.hitBefore[0][k * kBlock] : 0;
        const Flag before1 = b.hitBefore[1] ? b.hitBefore[1][k * kBlock] : 0;
        for (int p = 0; p < kBlock / 2; ++p) hit[p] = before0;
        for (int p = kBlock / 2; p < kBlock; ++p) hit[p] = before1;
        for (int i = std::max(o.from, b.from); i <= o.to; ++i) {
            if (i == b.upTo && b.hitUpTo)
                for (int p = 0; p < kBlock; ++p) b.hitUpTo[k * kBlock + p] = hit[p];
            const float* row = &xs[static_cast<std::size_t>(i) * kBlock];
            for (int p = 0; p < kBlock; ++p) hit[p] |= std::abs(row[p] - ox) < room ? 1 : 0;
        }
        if (b.hitUpTo && o.to < b.upTo)
            for (int p = 0; p < kBlock; ++p) b.hitUpTo[k * kBlock + p] = hit[p];
        if (b.hitUpTo && o.from > b.upTo)
            for (int p = 0; p < kBlock; ++p) b.hitUpTo[k * kBlock + p] = 0;
        for (int p = 0; p < kBlock; ++p) c[p] += hit[p] ? o.danger : 0.0;
    }
    for (std::size_t k = 0; k < b.catchCount; ++k) {
        const Catch& r = b.catches[k];
        Flag caught[kBlock];
        if (r.at < b.from) {
            const Flag before0 = b.caughtBefore[0][k * kBlock], before1 = b.caughtBefore[1][k * kBlock];
            for (int p = 0; p < kBlock / 2; ++p) caught[p] = before0;
            for (int p = kBlock / 2; p < kBlock; ++p) caught[p] = before1;
        } else {
            const float* row = &xs[static_cast<std::size_t>(r.at) * kBlock];
            const auto rx = static_cast<float>(r.x), reach = static_cast<float>(kCatch);
            for (int p = 0; p < kBlock; ++p) caught[p] = std::abs(row[p] - rx) < reach ? 1 : 0;
        }
        if (b.caughtUpTo)
            for (int p = 0; p < kBlock; ++p) b.caughtUpTo[k * kBlock + p] = r.at < b.upTo ? caught[p] : 0;
        for (int p = 0; p < kBlock; ++p) c[p] -= caught[p] ? r.worth : 0.0;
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
    auto consider = [&](double c, double first, double then, double sw) {
        if (c < bestCost) {
            bestCost = c;
            bestFirst = first;
            bestThen = then;
            bestSwitch = sw;
        }
    };

    Shared sh;
    prepare(v, sh);
    const int n = sh.samples;
    // A two-line plan walks its second line from sample `k` on; until then
    // it is its first line's one-line plan.
    int k = 0;
    while (k * kStep < kSwitchAt) ++k;
    const int shared = std::min(k, n);
    const double step = lateralAccel * kStep;
    const std::size_t meets = sh.meetings.size(), catches = sh.catches.size();
    std::vector<float> xs(static_cast<std::size_t>(n) * kBlock);  // xs[i * kBlock + p]
    const auto most = static_cast<float>(sh.most), accelStep = static_cast<float>(step), g = static_cast<float>(gain);
    const auto x0 = static_cast<float>(v.x), across0 = static_cast<float>(sh.across0);

    // One line held, 0.5 apart: two blocks. What each plan met before
    // sample `shared` and where it stood then are kept for the two-line plans.
    constexpr int kOneLine = 2 * kBlock;
    float keptX[kOneLine] = {}, keptAcross[kOneLine] = {};
    std::vector<Flag> hitSingles(2 * meets * kBlock), caughtSingles(2 * catches * kBlock);
    for (int block = 0; block < 2; ++block) {
        double line[kBlock], c[kBlock];
        float linef[kBlock], x[kBlock], across[kBlock];
        int count = 0;
        for (int p = 0; p < kBlock; ++p) {
            const double l = kLeft + kLineStep * (block * kBlock + p);
            if (l <= kRight + 1e-9) count = p + 1;
            line[p] = std::min(l, kRight);
            linef[p] = static_cast<float>(line[p]);
            x[p] = x0;
            across[p] = across0;
            c[p] = sh.effort * std::abs(line[p] - v.x);
        }
        walkBlock({most, accelStep, g, reaction, 0.0, 0, n, shared < n ? shared : -1}, linef, linef, x, across,
                  xs.data(), keptX + block * kBlock, keptAcross + block * kBlock);
        costBlock({sh.meetings.data(), meets, sh.catches.data(), catches, 0, {nullptr, nullptr}, {nullptr, nullptr},
                   hitSingles.data() + block * meets * kBlock, caughtSingles.data() + block * catches * kBlock, shared},
                  xs.data(), c);
        for (int p = 0; p < count; ++p) consider(c[p] + (offEdge(line[p]) + offEdge(line[p])), line[p], line[p], 0.0);
    }

    // One line now, 1.0 apart, and another from kSwitchAt on, 2.0 apart: a
    // block is two first lines with sixteen second lines each. A first line
    // whose shared stretch already meets traffic costing more than the best
    // plan so far, with every reward in view collected, can give no better
    // plan: its sixteen are left out.
    double allWorth = 0.0;
    for (const Catch& r : sh.catches) allWorth += r.worth;
    auto hopeless = [&](int m) {
        const int j = 2 * m, jb = j / kBlock, jp = j % kBlock;
        const double first = kLeft + 1.0 * m;
        double least = sh.effort * std::abs(first - v.x) + offEdge(first) - allWorth;
        for (std::size_t o = 0; o < meets; ++o)
            if (hitSingles[(jb * meets + o) * kBlock + jp]) least += sh.meetings[o].danger;
        return least > bestCost + 1e-6 * (1.0 + std::abs(bestCost));
    };
    constexpr int kThens = kBlock / 2;
    auto twoLines = [&](const int* firsts, int halves) {
        double first[kBlock], then[kBlock], c[kBlock];
        float firstf[kBlock], thenf[kBlock], x[kBlock], across[kBlock];
        for (int p = 0; p < kBlock; ++p) {
            const int m = firsts[std::min(p / kThens, halves - 1)];
            const int j = 2 * m;  // its first line's one-line plan
            first[p] = kLeft + 1.0 * m;
            then[p] = kLeft + 2.0 * (p % kThens);
            firstf[p] = static_cast<float>(first[p]);
            thenf[p] = static_cast<float>(then[p]);
            x[p] = keptX[j];
            across[p] = keptAcross[j];
            c[p] = sh.effort * (std::abs(first[p] - v.x) + std::abs(then[p] - first[p]));
        }
        // Each half of the block shares its first line's stretch.
        BlockMeets b{sh.meetings.data(), meets, sh.catches.data(), catches, shared, {}, {}, nullptr, nullptr, 0};
        for (int half = 0; half < 2; ++half) {
            const int j = 2 * firsts[std::min(half, halves - 1)], jb = j / kBlock, jp = j % kBlock;
            b.hitBefore[half] = hitSingles.data() + jb * meets * kBlock + jp;
            b.caughtBefore[half] = caughtSingles.data() + jb * catches * kBlock + jp;
        }
        if (shared < n)
            walkBlock({most, accelStep, g, reaction, kSwitchAt, shared, n, -1}, firstf, thenf, x, across, xs.data(),
                      nullptr, nullptr);
        costBlock(b, xs.data(), c);
        for (int p = 0; p < halves * kThens; ++p) consider(c[p] + (offEdge(first[p]) + offEdge(then[p])), first[p], then[p], kSwitchAt);
    };
    int pending[2], waiting = 0;
    for (int m = 0; m < kOneLine / 2; ++m) {
        if (hopeless(m)) continue;
        pending[waiting++] = m;
        if (waiting == 2) {
            twoLines(pending, 2);
            waiting = 0;
        }
    }
    if (waiting) twoLines(pending, 1);
    target_ = bestFirst;
    lastCost = bestCost;
    then_ = bestThen;
    switchTime_ = v.time + bestSwitch;
}

bool DrivingPlanner::meetsTraffic(const RoadView& v, double first, double then, double switchAt) const {
    const double speed = std::max(v.speed, kJudgedSpeed);
    // The path only as far as the last car ahead needs it: this runs every frame.
    int samples = 0;
    Meeting m;
    for (const auto& o : v.obstacles)
        if (meetingWith(v, o, speed, m)) samples = std::max(samples, m.to + 1);
    if (samples == 0) return false;
    float xs[kSamples];
    path(v, first, then, switchAt, xs, samples);
    for (const auto& o : v.obstacles) {
        if (!meetingWith(v, o, speed, m)) continue;
        for (int i = m.from; i <= m.to; ++i)
            if (within(xs[i], m.x, m.room)) return true;
    }
    return false;
}

void DrivingPlanner::follow(const RoadView& v) {
    ++sinceSearch_;
    if (hasTarget_) {
        if (v.time >= switchTime_) target_ = then_;
        const bool due = sinceSearch_ >= kSearchEvery;
        const bool look = due || !cornered_ || sinceSearch_ >= kCorneredEvery;
        if (!due && !(look && meetsTraffic(v, target_, then_, std::max(0.0, switchTime_ - v.time)))) return;
    }
    choose(v);
    ++searches;
    sinceSearch_ = 0;
    cornered_ = meetsTraffic(v, target_, then_, std::max(0.0, switchTime_ - v.time));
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
    sinceSweep_ = kSweepEvery;  // the sweep's indices are gone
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
        seen_.push_back({&o, hw, hl, kind, o.get<CoinControl>(), o.get<BonusPickupControl>()});
    });
}

void Autopilot::sweep(double z) {
    near_.clear();
    sweptAt_ = z;
    sinceSweep_ = 0;
    for (std::size_t i = 0; i < seen_.size(); ++i) {
        eng::Object& o = *seen_[i].object;
        // Most of the pools wait hidden: their place is not worth working out.
        if (!o.activeInHierarchy()) continue;
        const double at = o.position().z;
        if (at >= z - 12.0 - kSweepReach && at <= z + DrivingPlanner::kLookAhead + kSweepReach)
            near_.push_back(static_cast<std::uint32_t>(i));
    }
}

RoadView Autopilot::look() const {
    RoadView v;
    look(v);
    return v;
}

void Autopilot::look(RoadView& v) const {
    v.obstacles.clear();
    v.rewards.clear();
    v.waveGap = 1e9;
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
    for (const std::uint32_t i : near_) {
        const Seen& s = seen_[i];
        eng::Object& o = *s.object;
        if (!o.activeInHierarchy()) continue;
        const eng::Vec3 p = o.position();
        if (p.z < v.z - 12.0 || p.z > v.z + DrivingPlanner::kLookAhead) continue;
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
            const auto* c = s.coin;
            if (!c || !c->Body || !c->Body->activeSelf()) continue;
            t.value = (s.kind == kCoinOne ? kCoin1 : kCoin2) * multiplier;
        } else {
            const auto* b = s.bonus;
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
    const double z = player->position().z;
    // A portal or a new run moves the car far at once.
    if (++sinceSweep_ >= kSweepEvery || std::abs(z - sweptAt_) > kSweepReach / 2) sweep(z);
    look(view_);
    view_.time = time().time();
    planner.follow(view_);
    press(planner.steerFor(view_));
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
