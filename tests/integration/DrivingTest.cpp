// The car on the bare road with the real physics: full throttle through the
// gears to the cap, the edge frames, the crash on touching an obstacle, the
// ghost's layer switch, and the program's report line.
#include "DriveFixture.h"

#include "pickups/DisplayBonusControl.h"
#include "run/CarManager.h"
#include "run/EventManager.h"
#include "scene/BuildScene.h"
#include "support/RunProgram.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>

namespace vt {
namespace {

// Places an obstacle through the script verb, as a script line would.
void obstacle(eng::Engine& e, double x, double z) {
    // Going through the verb's own parser means the arguments are checked as a script's would be,
    // while the resulting action runs at once instead of at a script time.
    for (const auto& v : scene::scriptVerbs()) {
        if (v.name != "obstacle") continue;
        std::string error;
        std::function<void(eng::Engine&)> action;
        ASSERT_TRUE(v.parse({std::to_string(x), std::to_string(z)}, error, action)) << error;
        action(e);
        return;
    }
    FAIL() << "no obstacle verb";
}

TEST(Driving, FullThrottleRunsUpThroughTheGearsToTheCapAndSawToothsThere) {
    Drive d("", "throttle");
    ASSERT_TRUE(d.ok);
    d.runUntil(20.0);
    double capAt = -1.0;
    std::vector<int> gears;
    for (const Sample& s : d.trace) {
        // Keeps one entry per change of gear and leaves out 0, so 0, 1, 1, 2, 2, 3 becomes 1, 2,
        // 3. A drop back to a lower gear is recorded too and then fails the check that each entry
        // is one above the last.
        if (s.gear > 0 && (gears.empty() || gears.back() != s.gear)) gears.push_back(s.gear);
        if (capAt < 0.0 && s.speedKmh > 100.0) capAt = s.t;
    }
    ASSERT_GT(capAt, 0.0) << "never reached the cap";
    EXPECT_LT(capAt, 8.0);
    ASSERT_GE(gears.size(), 3u);
    for (std::size_t i = 1; i < gears.size(); ++i) EXPECT_EQ(gears[i], gears[i - 1] + 1) << "up one gear at a time";

    // From the cap on: between 97.2 and just over 100, touching both ends.
    double lo = 1e9, hi = 0.0;
    for (const Sample& s : d.trace) {
        // The climb to the cap must be left out, or its low speeds would become the minimum. The
        // half second after it lets the saw-tooth settle.
        if (s.t < capAt + 0.5) continue;
        lo = std::min(lo, s.speedKmh);
        hi = std::max(hi, s.speedKmh);
        EXPECT_EQ(s.gear, gears.back()) << "no gear change at the cap, t = " << s.t;
    }
    EXPECT_GT(lo, 97.1);
    // The minimum is bounded from above as well: a speed that merely held steady near 100 would
    // pass the lower bound but not this one.
    EXPECT_LT(lo, 97.6);
    EXPECT_GT(hi, 100.0);
    EXPECT_LT(hi, 100.5);
    EXPECT_NEAR(d.trace.back().x, 0.0, 0.01) << "straight without steering";
    EXPECT_NEAR(d.trace.back().yaw, 0.0, 0.1);
    EXPECT_EQ(d.control->statuse, CarStause::Forward);
}

TEST(Driving, EveryCarModelReachesTheCapThroughAtLeastThreeGears) {
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        Drive d("", "model");
        ASSERT_TRUE(d.ok);
        // The choice is written before the first frame because the car reads it in its start step.
        // Saved cars count from 1 and car_N from 0, hence the n - 1 below.
        d.engine().services().store().setInt("SaveCar", n);  // before the car's start step
        d.runUntil(8.0);
        ASSERT_TRUE(d.car->carManager->car_N[n - 1]->activeSelf());
        int gear = 0;
        bool capped = false;
        for (const Sample& s : d.trace) {
            // This keeps the highest gear reached, not the order of the changes, which the
            // throttle test covers.
            gear = std::max(gear, s.gear);
            capped = capped || s.speedKmh > 100.0;
        }
        EXPECT_TRUE(capped);
        EXPECT_GE(gear, 3);
        EXPECT_NEAR(d.trace.back().x, 0.0, 0.01);
    }
}

TEST(Driving, HoldingASideForThreeSecondsMeetsTheEdgeFrameAndIsTurnedBackThere) {
    struct Case {
        const char* key;
        double edge, side;
        double startZ;  // where the car starts
    };
    // The two edges are not mirror images, so each row has its own. Multiplying x by the side
    // turns left into positive numbers: x = -17.5 becomes 17.5, which is within 17.1 + 1. The
    // third row repeats the first far along the road, where the outcome must be the same.
    const Case cases[] = {{"Right", 16.2, 1.0, 40.0}, {"Left", -17.1, -1.0, 40.0}, {"Right", 16.2, 1.0, 1e6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.startZ > 1000.0 ? " far down the road" : ""));
        Drive d(std::string("8 key down ") + c.key + "\n11 key up " + c.key + "\n", std::string("edge-") + c.key);
        ASSERT_TRUE(d.ok);
        d.player->setPosition({0.0, 0.2, c.startZ});
        bool framed = false;
        // The edge flags are not part of the recorded samples, so the game is advanced one frame
        // at a time and the flag is read after each. A touch that has ended by the last frame
        // still counts.
        while (d.engine().services().time.time() < 16.0) {
            d.runUntil(d.engine().services().time.time() + 1.0 / 60.0);
            framed = framed || (c.side > 0 ? d.car->ramkaTriggerR : d.car->ramkaTriggerL);
        }
        double furthest = 0.0;
        for (const Sample& s : d.trace) furthest = std::max(furthest, c.side * s.x);
        EXPECT_NEAR(d.player->position().y, 0.2, 0.05) << "on its wheels on the floor";
        EXPECT_TRUE(framed) << "reached the edge frame";
        EXPECT_LE(furthest, c.side * c.edge + 1.0) << "never past the edge by more than half the car";
        const Sample& end = d.trace.back();
        EXPECT_NEAR(end.yaw, 0.0, 1.0) << "running along the road again";
        // The car is turned to run along the edge, not sent back to the middle of the road.
        EXPECT_NEAR(end.x, c.edge, 1.0);
        EXPECT_GT(end.speedKmh, 90.0) << "and back up to speed";
    }
}

TEST(Driving, TouchingAnObstacleFreezesTheCarAndEachContactCrashesOnce) {
    Drive d("0 obstacle 0 150\n", "crash");
    ASSERT_TRUE(d.ok);
    d.runUntil(8.0);
    EXPECT_EQ(d.car->crashCount, 1);
    const Sample& s = d.trace.back();
    EXPECT_TRUE(s.frozen);
    EXPECT_LT(s.z, 150.0 - 2.0) << "stopped at the obstacle's near end";
    EXPECT_GT(s.z, 140.0);
    EXPECT_EQ(d.car->body->velocity(), eng::Vec3(0.0));
    EXPECT_TRUE(d.car->fireCar->activeInHierarchy());

    // Standing against it is one contact; a new obstacle on the wreck is another.
    d.runUntil(9.0);
    EXPECT_EQ(d.car->crashCount, 1);
    // The wreck is frozen and cannot drive into anything, so the second obstacle is placed within
    // a metre of its position to make a new contact.
    obstacle(d.engine(), 0.0, d.player->position().z - 1.0);
    d.runUntil(10.0);
    EXPECT_EQ(d.car->crashCount, 2);

    // A restart puts the car back at the start and it drives off at once.
    d.engine().scene().find("EventManager")->get<EventManager>()->RestartGame();
    // Two seconds are left after the restart. The upper limit on z rules out a car still standing
    // by the obstacle near 150, and the lower one a car that has not left the start near 40.
    d.runUntil(12.0);
    EXPECT_FALSE(d.trace.back().frozen);
    EXPECT_EQ(d.player->localScale(), eng::Vec3(1.0));
    EXPECT_GT(d.trace.back().speedKmh, 30.0);
    EXPECT_GT(d.trace.back().z, 45.0);
    EXPECT_LT(d.trace.back().z, 100.0);
    EXPECT_NEAR(d.trace.back().x, 0.0, 0.01);
    EXPECT_NEAR(d.player->up().y, 1.0, 1e-3) << "on its wheels";
}

TEST(Driving, WithTheCarAndTrafficLayersApartTheCarPassesThroughTheSameObstacle) {
    Drive d("0 obstacle 0 150\n", "ghost");
    ASSERT_TRUE(d.ok);
    // The ghost bar running, or the bonus display puts the layers back together.
    auto* bars = d.engine().scene().find("Display_Bonus")->get<DisplayBonusControl>();
    DisplayBonusControl::StartBar(bars->Ghost, bars->gGhost, bars->ghostOn);
    // Both this and the bar are set before the first frame, well ahead of the car reaching the
    // obstacle.
    d.engine().services().physics().setLayerCollision(8, 9, false);
    d.runUntil(8.0);
    EXPECT_EQ(d.car->crashCount, 0);
    // In the crash test the same obstacle stops the car before 148, so passing 170 means it went
    // through.
    EXPECT_GT(d.trace.back().z, 170.0);
    EXPECT_FALSE(d.trace.back().frozen);
    EXPECT_NEAR(d.trace.back().x, 0.0, 0.01) << "not even nudged";
}

// The error stream is dropped here so that stray messages cannot be mistaken for report fields.
std::string runProgram(const std::string& args) { return testsupport::runProgram(args + " 2>/dev/null").out; }

// The number after "key": in a JSON line, or NaN.
double field(const std::string& json, const std::string& key) {
    // The quotes belong to the pattern, so asking for x does not match a longer name ending in x.
    // Text values do not match either. A missing field gives NaN, which fails the comparisons
    // below instead of passing as 0.
    std::smatch m;
    if (!std::regex_search(json, m, std::regex("\"" + key + "\":(-?[0-9.eE+-]+)"))) return std::nan("");
    return std::stod(m[1]);
}

TEST(Driving, TheReportLineCarriesTheCar) {
    const auto dir = std::filesystem::temp_directory_path() / "tr-vehicle-report";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto script = (dir / "crash.script").string();
    FILE* f = std::fopen(script.c_str(), "w");
    // The run starts as a player starts it: the lobby's run button once the
    // loading screen is gone, then the start button.
    const char* taps = "2 click WindowLobby/Button_RunGame\n2.1 click WindowStart/SkipWindow\n";
    std::fputs(taps, f);
    // The two scripts share their taps and the runs share a seed, so this obstacle is the
    // difference between them. Its line comes last in the file although its time is the earliest.
    std::fputs("0 obstacle 0.5 180\n", f);
    std::fclose(f);
    const auto start = (dir / "start.script").string();
    f = std::fopen(start.c_str(), "w");
    std::fputs(taps, f);
    std::fclose(f);
    const std::string args = "--headless --seconds 12.1 --seed 3 --empty-road --data-dir " + (dir / "data").string();

    const std::string free = runProgram(args + " --script " + start);
    EXPECT_NEAR(field(free, "x"), 0.0, 0.01) << free;
    // The report may give a slight left turn as nearly a full circle: 359.95 becomes -0.05, which
    // is within the limit.
    EXPECT_NEAR(vt::signedYaw(field(free, "yaw")), 0.0, 0.1);
    EXPECT_GT(field(free, "z"), 200.0);
    EXPECT_GT(field(free, "speed_kmh"), 97.0);
    EXPECT_EQ(field(free, "gear"), 4.0);
    EXPECT_GT(field(free, "rpm"), 4000.0);
    EXPECT_EQ(field(free, "crashes"), 0.0);
    EXPECT_NE(free.find("\"status\":\"Forward\""), std::string::npos);

    const std::string crashed = runProgram(args + " --script " + script);
    EXPECT_EQ(field(crashed, "crashes"), 1.0) << crashed;
    EXPECT_EQ(field(crashed, "speed_kmh"), 0.0);
    EXPECT_LT(field(crashed, "z"), 180.0);
}

}  // namespace
}  // namespace vt
