/*
 * Plays the windows from run to run. Each frame update() books any rise of the balance, notes a
 * change of run state and, once the tap gap is over, taps at most one button. Popups, the video
 * and the reward window come before the state's own button. While the game is paused, inGarage()
 * works on one item over many frames, with target_ and browses_ carrying its progress.
 */
#include "app/AutopilotLoop.h"

#include "platform/core/Input.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/RewardedVideo.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Ui.h"
#include "run/MenuWindowControl.h"
#include "scene/FlowState.h"
#include "scene/WindowStyle.h"

#include <algorithm>

namespace app {

namespace {

// The garage's default prices: car or map N.
int priceOf(const char* kind, int n) {
    static const MenuWindowControl garage;
    const auto i = static_cast<std::size_t>(n);
    // Only the first letter decides: "Car" reads priceCar, anything else priceMap. The number is
    // the index itself, so item 3 is element 3.
    return kind[0] == 'C' ? garage.priceCar[i] : garage.priceMap[i];
}

}  // namespace

int AutopilotLoop::itemsOwned() const {
    int n = 0;
    for (int i = 1; i <= 10; ++i) {
        // Item 1 counts without a look at its lock key, so the result is 2 at the least and 20 at
        // the most.
        n += (i == 1 || store().getInt("LockCar_" + std::to_string(i)) == 1) ? 1 : 0;
        n += (i == 1 || store().getInt("LockMap_" + std::to_string(i)) == 1) ? 1 : 0;
    }
    return n;
}

// The balance at the start is the baseline, so coins already in the store don't count as earned.
void AutopilotLoop::start() { lastBalance_ = store().getInt("Player Score"); }

bool AutopilotLoop::shown(const std::string& path) const {
    eng::Object* o = scene::style::findPath(scene(), path);
    return o && o->activeInHierarchy();
}

bool AutopilotLoop::tap(const std::string& path) {
    eng::Object* o = scene::style::findPath(scene(), path);
    if (!o || !o->activeInHierarchy()) return false;
    const auto* b = o->get<eng::Button>();
    if (!b || !b->interactable) return false;
    eng::Input& in = input();
    // Press and release share one fresh pointer id, so they pair up as a single tap.
    const int id = in.newPointerId();
    in.queuePointerDown(id, o);
    in.queuePointerUp(id, o);
    // Only a tap that lands is logged and starts the gap. A refused one costs no time, so callers
    // can try several paths in one frame.
    taps.push_back(path);
    nextTap_ = time().time() + tapGap;
    return true;
}

std::string AutopilotLoop::choice() const {
    const int balance = store().getInt("Player Score");
    std::string best;
    int bestPrice = 0;
    for (int n = 2; n <= 10; ++n)
        for (const char* kind : {"Car", "Map"}) {
            if (store().getInt(std::string("Lock") + kind + "_" + std::to_string(n)) == 1) continue;
            const int p = priceOf(kind, n);
            // The strict < keeps the earlier item on equal prices: the lower number, and the car
            // before the map.
            if (p <= balance && (best.empty() || p < bestPrice)) {
                best = kind + std::to_string(n);
                bestPrice = p;
            }
        }
    return best;
}

void AutopilotLoop::inGarage() {
    if (target_.empty()) target_ = choice();
    // Both kinds have three letters, so "Car10" splits into "Car" and "10" and gives "LockCar_10".
    // The empty test must come first, as substr(3) throws on an empty string.
    const bool owned = !target_.empty() && store().getInt("Lock" + target_.substr(0, 3) + "_" + target_.substr(3)) == 1;
    if (target_.empty() || owned || browses_ > browseLimit) {
        if (owned) ++purchases;
        // The item is forgotten only once the close tap lands; until then the next frames try
        // again. visitedAtRun_ then bars another visit in this run.
        if (tap("WindowMenu/ButtonClose")) {
            target_.clear();
            browses_ = 0;
            visitedAtRun_ = runs;
        }
        return;
    }
    // Its buy button shows while its preview does: browse until it is there.
    if (tap("WindowMenu/" + target_ + "_Press")) return;
    // Counted even when the tap below finds no button, so a missing one can't keep it browsing
    // forever.
    ++browses_;
    tap("WindowMenu/Button_Next" + target_.substr(0, 3));
}

void AutopilotLoop::update() {
    const long balance = store().getInt("Player Score");
    // A fall only moves the baseline: 500, 200, 250 adds 50.
    if (balance > lastBalance_) coinsEarned += balance - lastBalance_;
    lastBalance_ = balance;

    const std::string state = scene::runState(scene());
    if (state != lastState_) {
        // Coming back from "Paused" is the same run, so neither the count nor runningSince_
        // changes.
        if (state == "Running" && (lastState_ == "Start screen" || lastState_ == "Crash window")) {
            ++runs;
            if (lastState_ == "Crash window") ++newGames;
            runningSince_ = time().time();
        }
        if (state == "Crash window") x2Tried_ = false;
        if (state == "Paused" && lastState_ != "Paused") ++garageVisits;
        lastState_ = state;
        // A player takes in a new screen before tapping on it.
        nextTap_ = std::max(nextTap_, time().time() + tapGap);
    }
    if (time().time() < nextTap_) return;
    // The windows shown for their first second are not for tapping: a player
    // waits for the loading screen to give way to the lobby.
    if (state == "Starting") return;

    // Whatever stands in the way first.
    if (tap("WindowRate/Close") || tap("WindowRateApp/Later") || tap("WindowShare/Close") ||
        tap("WindowNoMoney/ButtonClose"))
        return;
    if (shown("WindowVideo")) {
        // Watched to its end, then closed with its close button.
        const auto* video = scene().findComponent<eng::RewardedVideoService>();
        if (video && video->clipEnded()) tap("WindowVideo/ButtonCloseVideo");
        return;
    }
    if (tap("WindowReward/ButtonOk")) return;
    if (shown("WindowShop") || shown("WindowBonusTime")) return;  // the shop's offers: AutopilotOffers

    if (state == "Lobby") {
        if (shown("WindowMenu")) {
            tap("WindowMenu/ButtonClose");
            return;
        }
        tap("WindowLobby/Button_RunGame");
    } else if (state == "Start screen") {
        tap("WindowStart/SkipWindow");
    } else if (state == "Crash window") {
        if (!x2Tried_) {
            // Set before the tap, so X2 gets one try per crash: if it isn't there, OK follows in
            // this same frame.
            x2Tried_ = true;
            if (tap("WindowCrash/ButtonX2")) {
                ++x2Taken;
                return;
            }
        }
        tap("WindowCrash/ButtonOk");
    } else if (state == "Running") {
        // With garageEvery at 3, runs 3, 6 and 9 are due. The runs > 0 test is needed because 0 %
        // 3 is 0 too.
        const bool due = runs > 0 && runs % garageEvery == 0 && visitedAtRun_ != runs;
        if (due && time().time() - runningSince_ >= pauseAfter) tap("Hud/ButtonMenu");
    } else if (state == "Paused") {
        inGarage();
    }
}

}  // namespace app
