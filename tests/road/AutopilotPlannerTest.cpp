// The autopilot's choice of line: around traffic, towards what is worth
// collecting, and only the buttons a player has.
#include "app/Autopilot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

app::RoadView road(double x = 0.0) {
    app::RoadView v;
    v.x = x;
    v.z = 1000.0;
    v.speed = 27.7;
    return v;
}

app::RoadView::Thing at(double x, double dz, double value = 0.0) {
    app::RoadView::Thing t;
    t.x = x;
    t.z = 1000.0 + dz;
    t.halfWidth = 1.2;
    t.halfLength = 2.75;
    t.value = value;
    return t;
}

TEST(AutopilotPlanner, ChoosesALineClearOfTrafficAndTowardsRewards) {
    struct Case {
        const char* what;
        std::vector<app::RoadView::Thing> traffic, rewards;
        double lo, hi;  // where the chosen line must lie
    };
    const Case cases[] = {
        {"empty road: straight on", {}, {}, -0.01, 0.01},
        {"a car ahead, a little left: round it on the right, no wider than needed", {at(-1.0, 60.0)}, {}, 2.0, 4.0},
        {"a coin to the right", {}, {at(6.0, 80.0, 5.0)}, 4.5, 7.5},
        {"a coin behind a car: not through the car", {at(6.0, 50.0)}, {at(6.0, 80.0, 5.0)}, -16.0, 2.9},
        {"two cars leave a gap: through it", {at(-5.0, 60.0), at(5.0, 60.0), at(-13.0, 60.0), at(13.0, 60.0)}, {}, -1.0, 1.0},
        // Two cars 6.8 m apart: with both half widths and the berth beside
        // each, a lane 1.2 m wide is left for the car's middle. A berth of
        // 1.3 m closes it, and with every line meeting a car the planner
        // stays straight on into the row.
        {"a row of cars right across, one gap off to the right: through it",
         {at(-14.6, 100.0), at(-9.2, 100.0), at(-3.8, 100.0), at(1.6, 100.0), at(8.4, 100.0), at(13.8, 100.0)},
         {},
         4.0,
         6.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app::RoadView v = road();
        v.obstacles = c.traffic;
        v.rewards = c.rewards;
        app::DrivingPlanner planner;
        const auto plan = planner.plan(v);
        EXPECT_GE(plan.targetX, c.lo);
        EXPECT_LE(plan.targetX, c.hi);
    }
}

TEST(AutopilotPlanner, HoldsAButtonOnlyWhileTheHeadingIsShortOfTheLine) {
    struct Case {
        double carX, heading;
        int steer;
    };
    // A coin at x = 6 sets the line; the car is to its left, on it, or right of it.
    for (const Case c : {Case{0.0, 0.0, +1}, Case{0.0, 25.0, -1}, Case{6.0, 0.0, 0}, Case{6.0, 8.0, -1}, Case{12.0, 0.0, -1}}) {
        SCOPED_TRACE(testing::Message() << "x " << c.carX << " heading " << c.heading);
        app::RoadView v = road(c.carX);
        v.heading = c.heading;
        v.rewards = {at(6.0, 100.0, 50.0)};
        app::DrivingPlanner planner;
        EXPECT_EQ(planner.plan(v).steer, c.steer);
    }
}

// choose() walks plans side by side and only as far as needed; it must pick
// exactly what a plain search by cost() over the same plans picks.
TEST(AutopilotPlanner, ChoosesExactlyWhatAFullSearchByCostChooses) {
    using P = app::DrivingPlanner;
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> across(P::kLeft - 1.0, P::kRight + 1.0), ahead(-10.0, 170.0),
        heading(-30.0, 30.0), speed(0.0, 40.0), worth(0.0, 60.0);
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE(trial);
        app::RoadView v = road(across(rng));
        v.heading = heading(rng);
        v.speed = trial % 10 == 0 ? 0.0 : speed(rng);
        v.waveGap = trial % 3 == 0 ? 5.0 : 1e9;
        for (int i = 0, n = static_cast<int>(rng() % 12); i < n; ++i) v.obstacles.push_back(at(across(rng), ahead(rng)));
        for (int i = 0, n = static_cast<int>(rng() % 25); i < n; ++i)
            v.rewards.push_back(at(across(rng), ahead(rng), worth(rng)));
        P fast, full;
        fast.choose(v);
        // The plain search, as the planner describes it: the plan in hand
        // (a fresh planner holds its own line) against every candidate, the
        // first of equal costs kept.
        const double held = std::clamp(v.x, P::kLeft, P::kRight);
        double bestFirst = held;
        double best = full.cost(v, held, held, 0.0) - 0.5;
        auto consider = [&](double first, double then, double sw) {
            const double c = full.cost(v, first, then, sw);
            if (c < best) {
                best = c;
                bestFirst = first;
            }
        };
        for (double x = P::kLeft; x <= P::kRight + 1e-9; x += 0.5) consider(x, x, 0.0);
        for (double x = P::kLeft; x <= P::kRight + 1e-9; x += 1.0)
            for (double y = P::kLeft; y <= P::kRight + 1e-9; y += 2.0) consider(x, y, P::kSwitchAt);
        EXPECT_EQ(fast.target(), bestFirst);
        EXPECT_EQ(fast.lastCost, best);
    }
}

// Between full searches the planner only checks the line in hand: a car
// turning up in that line sends it searching in the same frame; otherwise it
// searches every kSearchEvery frames, and with every way blocked, every
// kCorneredEvery frames.
TEST(AutopilotPlanner, FollowSearchesAgainAtOnceWhenTheLineInHandMeetsTraffic) {
    using P = app::DrivingPlanner;
    P planner;
    app::RoadView v = road();
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            planner.follow(v);
            v.z += v.speed / 60.0;
            v.time += 1.0 / 60.0;
        }
    };
    auto ahead = [&](double x, double dz) {
        app::RoadView::Thing t = at(x, 0.0);
        t.z = v.z + dz;
        return t;
    };

    frames(P::kSearchEvery + 1);
    EXPECT_EQ(planner.searches, 2) << "the empty road: the first frame, then one every kSearchEvery";
    ASSERT_EQ(planner.target(), 0.0);

    v.obstacles = {ahead(0.0, 60.0)};
    int before = planner.searches;
    frames(1);
    EXPECT_EQ(planner.searches, before + 1) << "searched in the frame the car turned up";
    EXPECT_GE(std::abs(planner.target()), 2.0) << "and headed off its line";

    // A row of cars across the whole road, near: no plan gets by.
    v.obstacles.clear();
    for (double x = P::kLeft; x <= P::kRight + 1.0; x += 2.0) v.obstacles.push_back(ahead(x, 30.0));
    before = planner.searches;
    frames(3 * P::kCorneredEvery);
    EXPECT_GE(planner.searches, before + 3) << "it keeps looking for a way out";
    EXPECT_LE(planner.searches, before + 4) << "but not in every frame";
}

}  // namespace
