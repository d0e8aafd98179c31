/*
 * Plays the windows around a run by tapping buttons as a player would. Each update first books any
 * rise in the balance, then reads the run state, counts what changed, and taps at most one button
 * if the wait since the last tap or screen change is over. Windows that cover others are dealt
 * with before the state picks its own button. In the paused state it shops: it fixes on one
 * affordable item, browses to it, buys it and closes the menu.
 */
#include "app/AutopilotLoop.h"

#include "platform/core/Input.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/RewardedVideo.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Ui.h"
#include "run/MenuWindowControl.h"
#include "scene/WindowStyle.h"

#include <algorithm>

namespace app {

namespace {

// The garage's default prices: car or map N.
int priceOf(const char* kind, int n) {
    // Built once, on the first call, and only read for its price tables.
    static const MenuWindowControl garage;
    const auto i = static_cast<std::size_t>(n);
    return kind[0] == 'C' ? garage.priceCar[i] : garage.priceMap[i];
}

}  // namespace

eng::Object* WindowHandle::object(eng::Scene& s) {
    // A failed search is remembered too, so a path missing at the first look stays null for this
    // handle.
    if (!looked_) {
        object_ = scene::style::findPath(s, path_);
        looked_ = true;
    }
    return object_;
}

bool WindowHandle::shown(eng::Scene& s) {
    const eng::Object* o = object(s);
    return o && o->activeInHierarchy();
}

int AutopilotLoop::itemsOwned() const {
    int n = 0;
    for (int i = 1; i <= 10; ++i) {
        // Item 1 of each kind counts as owned whatever the store says, so the result runs from 2
        // to 20.
        n += (i == 1 || store().getInt("LockCar_" + std::to_string(i)) == 1) ? 1 : 0;
        n += (i == 1 || store().getInt("LockMap_" + std::to_string(i)) == 1) ? 1 : 0;
    }
    return n;
}

// Takes the starting balance as the baseline, so that coins saved earlier don't count as earned.
void AutopilotLoop::start() { lastBalance_ = store().getInt("Player Score"); }

bool AutopilotLoop::shown(WindowHandle& w) { return w.shown(scene()); }

WindowHandle& AutopilotLoop::handle(const std::string& path) {
    return made_.try_emplace(path, path).first->second;
}

// Returns true only when a press was queued, which lets callers chain attempts with || and stop at
// the first that lands. Down and up share one pointer id, making them a single click.
bool AutopilotLoop::tap(WindowHandle& w) {
    eng::Object* o = w.object(scene());
    if (!o || !o->activeInHierarchy()) return false;
    const auto* b = o->get<eng::Button>();
    if (!b || !b->interactable) return false;
    eng::Input& in = input();
    const int id = in.newPointerId();
    in.queuePointerDown(id, o);
    in.queuePointerUp(id, o);
    taps.push_back(w.path());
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
            // The strict comparison keeps the first of equal prices: lower numbers win, and a car
            // beats the map of the same number. With nothing affordable the result stays empty.
            if (p <= balance && (best.empty() || p < bestPrice)) {
                best = kind + std::to_string(n);
                bestPrice = p;
            }
        }
    return best;
}

void AutopilotLoop::inGarage() {
    if (target_.empty()) target_ = choice();
    // The target splits after three letters: "Map10" gives the key "LockMap_10".
    const bool owned = !target_.empty() && store().getInt("Lock" + target_.substr(0, 3) + "_" + target_.substr(3)) == 1;
    if (target_.empty() || owned || browses_ > browseLimit) {
        if (owned) ++purchases;
        if (tap(menuClose_)) {
            target_.clear();
            browses_ = 0;
            visitedAtRun_ = runs;
        }
        return;
    }
    // Its buy button shows while its preview does: browse until it is there.
    if (tap(handle("WindowMenu/" + target_ + "_Press"))) return;
    ++browses_;
    tap(handle("WindowMenu/Button_Next" + target_.substr(0, 3)));
}

void AutopilotLoop::update() {
    const long balance = store().getInt("Player Score");
    // Only rises are added; spending just lowers the baseline.
    if (balance > lastBalance_) coinsEarned += balance - lastBalance_;
    lastBalance_ = balance;

    using S = RunState;
    const S state = state_ = reader_.read(scene());
    if (!seenState_ || state != lastState_) {
        // Coming back from Paused is not a new run, so a garage visit leaves the count and the
        // run's start time alone.
        if (seenState_ && state == S::Running && (lastState_ == S::StartScreen || lastState_ == S::CrashWindow)) {
            ++runs;
            if (lastState_ == S::CrashWindow) ++newGames;
            runningSince_ = time().time();
        }
        if (state == S::CrashWindow) x2Tried_ = false;
        if (state == S::Paused) ++garageVisits;
        lastState_ = state;
        seenState_ = true;
        // A player takes in a new screen before tapping on it.
        nextTap_ = std::max(nextTap_, time().time() + tapGap);
    }
    if (time().time() < nextTap_) return;
    // The windows shown for their first second are not for tapping: a player
    // waits for the loading screen to give way to the lobby.
    if (state == S::Starting) return;

    // Whatever stands in the way first.
    if (tap(rateClose_) || tap(rateLater_) || tap(shareClose_) || tap(noMoneyClose_)) return;
    if (shown(video_)) {
        // Watched to its end, then closed with its close button.
        if (!videoService_) videoService_ = scene().findComponent<eng::RewardedVideoService>();
        if (videoService_ && videoService_->clipEnded()) tap(videoClose_);
        return;
    }
    if (tap(rewardOk_)) return;
    if (shown(shop_) || shown(bonusTime_)) return;  // the shop's offers: AutopilotOffers

    if (state == S::Lobby) {
        if (shown(menu_)) {
            tap(menuClose_);
            return;
        }
        tap(runGame_);
    } else if (state == S::StartScreen) {
        tap(skipStart_);
    } else if (state == S::CrashWindow) {
        if (!x2Tried_) {
            // Set before the tap, so each crash window gets one try; if the button can't be
            // tapped, the same update goes on to the OK button.
            x2Tried_ = true;
            if (tap(x2_)) {
                ++x2Taken;
                return;
            }
        }
        tap(crashOk_);
    } else if (state == S::Running) {
        // With garageEvery at 3, runs 3 and 6 are due; visitedAtRun_ stops a second visit in the
        // same run. garageEvery must not be zero.
        const bool due = runs > 0 && runs % garageEvery == 0 && visitedAtRun_ != runs;
        if (due && time().time() - runningSince_ >= pauseAfter) tap(hudMenu_);
    } else if (state == S::Paused) {
        inGarage();
    }
}

}  // namespace app
