#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>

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

}  // namespace app
