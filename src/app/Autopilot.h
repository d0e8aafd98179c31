#pragma once
// The autopilot: a test and balance driver. It looks at the road ahead as a
// player does (the traffic in front of the car, coins and pickups worth
// steering for, the wave behind) and steers only the way a player can:
// through the steering buttons' value, -1, 0 or +1, with the side flags a
// press sets. It is no part of the game; the headless runner adds it with
// --autopilot.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <vector>

class BonusPickupControl;
class Car;
class CarButtonPosition;
class CoinControl;
class CarControl;
class DisplayBonusControl;
namespace eng {
class Engine;
class Object;
}  // namespace eng

namespace scene {
struct BuiltScene;
}

namespace app {

// What the driver sees in one frame, in road coordinates.
struct RoadView {
    double x = 0.0;        // the car
    double z = 0.0;
    double speed = 0.0;    // m/s along the road
    double heading = 0.0;  // degrees, positive to the right, in (-180, 180]
    struct Thing {
        double x = 0.0, z = 0.0;
        double halfWidth = 1.0, halfLength = 1.0;
        double value = 0.0;  // rewards only: how much it is worth steering for
    };
    std::vector<Thing> obstacles;  // traffic
    std::vector<Thing> rewards;    // coins and bonus pickups
    double waveGap = 1e9;          // how far behind the car the wave's front is
    double time = 0.0;             // game seconds
};

// Chooses a line across the road and the button to hold to get there.
class DrivingPlanner {
public:
    // Road frame for the car's centre: the edges less the car's half width.
    static constexpr double kLeft = -16.0;
    static constexpr double kRight = 15.1;
    static constexpr double kCarHalfWidth = 1.0;
    static constexpr double kCarHalfLength = 2.1;
    static constexpr double kLookAhead = 160.0;  // as far as a player can judge traffic

    struct Plan {
        double targetX = 0.0;
        int steer = 0;  // -1 left, 0 straight, +1 right
    };
    // Chooses the line, then the button for it.
    Plan plan(const RoadView& view);
    // The full search: every plan weighed against the one in hand.
    void choose(const RoadView& view);
    // A frame's planning: the plan in hand is checked against what is seen
    // now, and the full search is made only when that plan runs into traffic
    // (at once, unless the last search found no way clear of it: then every
    // few frames) or when it has not been made for a while.
    void follow(const RoadView& view);
    static constexpr int kSearchEvery = 8;     // frames
    static constexpr int kCorneredEvery = 3;   // frames
    int searches = 0;                          // full searches made
    // Whether heading for `first`, then from `switchAt` on for `then`, meets
    // any of the traffic ahead.
    bool meetsTraffic(const RoadView& view, double first, double then, double switchAt) const;
    int steerFor(const RoadView& view) const;
    double target() const { return target_; }
    double lastCost = 0.0;  // of the plan chosen last: above about 20 it meets traffic

    // Where across the road the car is, every kStep seconds from now, when
    // it heads for line x: the buttons turn the car only so fast, so it
    // gathers speed across the road and sheds it again near the line.
    static constexpr double kStep = 0.05;
    static constexpr int kSamples = 140;  // 7 s ahead
    static constexpr double kSwitchAt = 1.5;  // s: when a two-line plan takes its second line
    // (The first `samples` of them.)
    void path(const RoadView& view, double first, double then, double switchAt, float out[kSamples],
              int samples = kSamples) const;
    // Cost of heading for `first`, then from `switchAt` on for `then`:
    // danger of the traffic met on the way, less what is collected, plus
    // the steering it takes.
    double cost(const RoadView& view, double first, double then, double switchAt) const;
    double cost(const RoadView& view, double x) const;

    // The car as measured: holding a button turns it about 20 degrees a
    // second, so at full speed it gains some 8 m/s across the road each
    // second, after a short delay; the planner keeps within 7 m/s across, so
    // it is never so committed to a line that it cannot stop short of it.
    double lateralAccel = 8.0;
    double lateralSpeed = 7.0;
    double reaction = 0.2;
    // m/s across the road per unit of distance to the line (measured on the
    // car: the line is held within half a unit of the model, with no
    // overshoot worth the name).
    double gain = 1.2;

private:
    // What every plan of one choice shares: when it meets each car, when it
    // passes each reward, and how far its paths need walking.
    struct Shared;
    void prepare(const RoadView& v, Shared& s) const;

    double target_ = 0.0;      // the line held now
    double then_ = 0.0;        // ... and the one after it
    double switchTime_ = 0.0;  // when, in game seconds
    bool hasTarget_ = false;
    int sinceSearch_ = 0;      // frames
    bool cornered_ = false;    // the last search found every plan meeting traffic
};

// The driver in the scene: each frame it looks, plans and sets the steering
// value the way a press or release of a steering button does. At a crash it
// lets go of the buttons; the windows around the run are AutopilotLoop's.
class Autopilot : public eng::Behaviour<Autopilot> {
public:
    eng::Object* player = nullptr;
    Car* car = nullptr;
    CarControl* control = nullptr;
    CarButtonPosition* buttons = nullptr;
    eng::Object* wave = nullptr;
    DisplayBonusControl* bonusBars = nullptr;
    DrivingPlanner planner;

    int crashes = 0;   // crash sequences seen
    int steer = 0;     // the button it holds: -1, 0, +1

    void awake() override;
    void update() override;

    // What the driver sees now.
    RoadView look() const;
    void look(RoadView& into) const;
    // A press of the left (-1) or right (+1) button, or a release (0).
    void press(int side);

private:
    struct Seen {
        eng::Object* object;
        double halfWidth, halfLength;
        int kind;  // 0 traffic, else what it is worth steering for
        const CoinControl* coin;
        const BonusPickupControl* bonus;
    };
    void gather();
    // Which of the seen things are shown and near enough the view to look
    // at in the frames to come: the pools place things far ahead, so a
    // sweep every few frames misses nothing coming into view.
    void sweep(double z);
    static constexpr int kSweepEvery = 6;        // frames
    static constexpr double kSweepReach = 40.0;  // m beyond the view, ahead and behind

    std::vector<Seen> seen_;
    std::vector<std::uint32_t> near_;  // into seen_
    int sinceSweep_ = kSweepEvery;
    double sweptAt_ = 0.0;
    RoadView view_;
    std::size_t gatheredAt_ = 0;  // the scene's object count when gathered
    int crashesSeen_ = 0;
};

// Puts the autopilot and its hands on the windows (AutopilotLoop) into a
// built scene (before it begins) and adds their counts to the headless report.
void addAutopilot(eng::Engine& engine, scene::BuiltScene& built);

}  // namespace app
