#pragma once
// The autopilot's hands on the windows: it plays the whole loop through the
// buttons, by their object names, as a player taps them. The lobby's run
// button, the start button, then the run (the Autopilot steers); after a
// crash the crash window's X2 when it is offered (the video watched to its
// end, the reward window's OK), then OK. Every few runs it pauses into the
// garage, buys the cheapest car or map it can afford, browses to it and
// closes the garage so the purchase goes on the road. Popups in the way
// (rating, share, no money) are closed.

#include "platform/core/Component.h"
#include "scene/FlowState.h"

#include <map>
#include <string>
#include <vector>

namespace eng {
class RewardedVideoService;
}

namespace app {

// One object of the interface by its path, as scene::style::findPath finds
// it, looked up the first time it is asked for: the windows and their
// buttons are built with the scene and live for the whole launch, so no
// frame needs to ask for them by name again.
class WindowHandle {
public:
    explicit WindowHandle(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }
    eng::Object* object(eng::Scene& s);
    bool shown(eng::Scene& s);

private:
    std::string path_;
    eng::Object* object_ = nullptr;
    bool looked_ = false;
};

using scene::RunState;
using scene::RunStateReader;

class AutopilotLoop : public eng::Behaviour<AutopilotLoop> {
public:
    int garageEvery = 3;         // runs between garage visits
    double tapGap = 0.35;        // s between two taps: a quick player's pace
    double pauseAfter = 3.0;     // s into a run before it pauses for the garage
    int browseLimit = 12;        // browse taps before it gives up on an item

    int runs = 0;           // runs started (start screen or a new game)
    int newGames = 0;       // of those, from the crash window's OK
    int x2Taken = 0;        // X2 taps on the crash window
    int garageVisits = 0;
    int purchases = 0;
    long coinsEarned = 0;   // every rise of the balance
    std::vector<std::string> taps;  // every path tapped, in order

    int itemsOwned() const;  // cars and maps, car 1 and map 1 included

    void start() override;
    void update() override;

    bool shown(WindowHandle& w);
    // Taps a shown, interactable button; false when there is none.
    bool tap(WindowHandle& w);
    // The handle for a path made up as the loop goes (the garage's items).
    WindowHandle& handle(const std::string& path);
    RunState state() const { return state_; }  // as read at this frame's update

private:
    void inGarage();
    // The cheapest car or map not owned that the balance pays for:
    // "Car3", "Map2", or "" for none.
    std::string choice() const;

    RunStateReader reader_;
    RunState state_ = RunState::Starting;
    RunState lastState_ = RunState::Starting;
    bool seenState_ = false;  // lastState_ holds a state read
    std::map<std::string, WindowHandle> made_;
    const eng::RewardedVideoService* videoService_ = nullptr;
    WindowHandle rateClose_{"WindowRate/Close"}, rateLater_{"WindowRateApp/Later"}, shareClose_{"WindowShare/Close"},
        noMoneyClose_{"WindowNoMoney/ButtonClose"}, video_{"WindowVideo"}, videoClose_{"WindowVideo/ButtonCloseVideo"},
        rewardOk_{"WindowReward/ButtonOk"}, shop_{"WindowShop"}, bonusTime_{"WindowBonusTime"}, menu_{"WindowMenu"},
        menuClose_{"WindowMenu/ButtonClose"}, runGame_{"WindowLobby/Button_RunGame"},
        skipStart_{"WindowStart/SkipWindow"}, x2_{"WindowCrash/ButtonX2"}, crashOk_{"WindowCrash/ButtonOk"},
        hudMenu_{"Hud/ButtonMenu"};
    double nextTap_ = 0.0;
    double runningSince_ = 0.0;
    int visitedAtRun_ = 0;
    bool x2Tried_ = false;
    std::string target_;
    int browses_ = 0;
    long lastBalance_ = 0;
};

}  // namespace app
