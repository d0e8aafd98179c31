#pragma once
// A stand-in for the crash window until the game has one: without it a
// crash would leave the car frozen on the road with no way on. Half a second
// after a crash (when the crash window would open) it switches the chasing
// wave off, as the crash window does, and shows "Tap or press any key to
// drive again" over the run. The next tap, click, key or gamepad button
// starts a new game through the game's own restart (EventManager::RestartGame).
// It pays no crash bonus: that is the crash window's, shown to the player.
//
// It stands aside when the scene has a crash window (the car's
// crashWindowControl is set) and is not built for the autopilot, which
// starts its own new games.

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace eng {
class Engine;
class Object;
}  // namespace eng
class Car;

namespace app {

class DriveAgain : public eng::Behaviour<DriveAgain> {
public:
    static constexpr double kWindowDelay = 0.5;  // s after the crash, as the crash window opens

    Car* car = nullptr;
    eng::Object* prompt = nullptr;  // shown while it waits for the player

    bool waiting() const { return waiting_; }
    // Any press of the player's: a key, a tap or click, a gamepad button.
    // Starts the new game in this frame's work when the prompt is up.
    void press() {
        if (waiting_) asked_ = true;
    }
    int newGames() const { return newGames_; }

    void awake() override;
    void update() override;
    void remapRefs(const eng::RefRemap& r) override;

private:
    eng::Routine OpenAfterCrash();
    void newGame();

    int crashesSeen_ = 0;
    bool opening_ = false;
    bool waiting_ = false;
    bool asked_ = false;
    int newGames_ = 0;
};

// Builds the prompt (a full-screen layer over the run screen that takes
// every press while it shows) and its keeper, for the player's car.
DriveAgain* addDriveAgain(eng::Engine& engine);

}  // namespace app
