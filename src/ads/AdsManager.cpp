/*
 * Keeps a rewarded video on hand and pays for a watched one when the application regains focus.
 * Run connects the video's events, asks for the first video and starts a routine that keeps asking
 * while none is loaded. The two ShowRewardAd calls note in adEvent which offer was taken; the
 * rewarded event only sets skip, and OnApplicationPause later reads both to pay through the
 * matching window control.
 */
#include "ads/AdsManager.h"

#include "platform/core/Object.h"
#include "platform/core/RewardedVideo.h"
#include "platform/core/Services.h"
#include "windows/CrashWindowControl.h"
#include "windows/FreeCoinsShopControl.h"

#include <sstream>

namespace {
// Neither tag contains the other, so the substring tests in OnApplicationPause match one offer at
// a time.
constexpr const char* kCrashReward = "AdReward_Crash";
constexpr const char* kShopReward = "AdReward_Shop";
}  // namespace

void AdsManager::awake() {
    // The focus handler listens from the start: a reward earned before a
    // focus change is paid at the next return, whenever that is.
    focusToken_ = services().app.focusChanged.add([this](bool focused) { OnApplicationPause(!focused); });
}

// Both sets of handlers capture this, so they must be gone before the component is.
void AdsManager::onDestroy() {
    services().app.focusChanged.remove(focusToken_);
    unsubscribe();
}

void AdsManager::Run() {
    if (ran_) {
        // A second start would subscribe every event twice and pay twice.
        log("AM: Run called again; the ad manager is already running");
        return;
    }
    // Set before the check for a service, so advertising must be in place by the first call: a
    // later one returns above.
    ran_ = true;
    log("AM: Run");
    if (!advertising) {
        log("AM: no advertising service in the scene; no videos will be offered");
        return;
    }
    advertising->initialize(appId);
    rewardBasedVideo = &advertising->rewardBasedVideo();
    // Subscribing comes before the request, so that even a result reported from inside load()
    // reaches the handlers.
    subscribe();
    RequestRewardBasedVideo();
    startRoutine(WaitLoadAdsAll());
}

void AdsManager::subscribe() {
    eng::RewardedVideo& v = *rewardBasedVideo;
    tokens_.loaded = v.loaded.add([this] { HandleRewardBasedVideoLoaded(); });
    tokens_.failed = v.failedToLoad.add([this](const std::string& m) { HandleRewardBasedVideoFailedToLoad(m); });
    tokens_.opening = v.opening.add([this] { HandleRewardBasedVideoOpened(); });
    tokens_.started = v.started.add([this] { HandleRewardBasedVideoStarted(); });
    tokens_.rewarded =
        v.rewarded.add([this](double amount, const std::string& type) { HandleRewardBasedVideoRewarded(amount, type); });
    tokens_.closed = v.closed.add([this] { HandleRewardBasedVideoClosed(); });
    tokens_.leaving = v.leavingApplication.add([this] { HandleRewardBasedVideoLeftApplication(); });
    // Remembers the object that holds these tokens, since RequestRewardBasedVideo assigns
    // rewardBasedVideo anew.
    subscribed_ = &v;
}

void AdsManager::unsubscribe() {
    // Null if Run never got as far as subscribing, and after a first call, so repeating this does
    // no harm.
    if (!subscribed_) return;
    eng::RewardedVideo& v = *subscribed_;
    v.loaded.remove(tokens_.loaded);
    v.failedToLoad.remove(tokens_.failed);
    v.opening.remove(tokens_.opening);
    v.started.remove(tokens_.started);
    v.rewarded.remove(tokens_.rewarded);
    v.closed.remove(tokens_.closed);
    v.leavingApplication.remove(tokens_.leaving);
    subscribed_ = nullptr;
}

// The tag is written before the video is shown, because the rewarded event does not say which
// offer it belongs to.
void AdsManager::ShowRewardAd_Crash() {
    adEvent = kCrashReward;
    ShowRewardVideo();
}

void AdsManager::ShowRewardAd_Shop() {
    adEvent = kShopReward;
    ShowRewardVideo();
}

// Without a loaded video this only logs; the next request is left to the waiting routine.
void AdsManager::ShowRewardVideo() {
    log("AM: ShowRewardVideo for " + adEvent);
    if (rewardBasedVideo && rewardBasedVideo->isLoaded()) {
        rewardBasedVideo->show();
    } else {
        log("AM: no rewarded video loaded");
    }
}

void AdsManager::RequestRewardBasedVideo() {
    log("AM: RequestRewardBasedVideo");
    if (!advertising) return;
    rewardBasedVideo = &advertising->rewardBasedVideo();
    const eng::AdRequest request;
    rewardBasedVideo->load(request, adUnitIdRewarded);
    log("AM: rewarded video requested for " + adUnitIdRewarded);
}

// A snapshot for readers of load_RewardAds, false while there is no video object. ShowRewardVideo
// asks the video itself instead.
void AdsManager::CheckLoad_RewardAds() {
    log("AM: CheckLoad_RewardAds");
    load_RewardAds = rewardBasedVideo && rewardBasedVideo->isLoaded();
}

// Only hides the button; the waiting is done by WaitLoadAdsAll, which Run starts.
void AdsManager::StartWaitLoadAds() {
    log("AM: StartWaitLoadAds");
    if (showAdsButton) showAdsButton->hide();
}

// Checks once at the start, then every kWaitLoadSeconds for as long as the routine lives. A video
// still loading after a request reads as not loaded until a later pass.
eng::Routine AdsManager::WaitLoadAdsAll() {
    CheckLoad_RewardAds();
    log(std::string("AM: first check, loaded ") + (load_RewardAds ? "yes" : "no"));
    for (;;) {
        co_await eng::waitSeconds(kWaitLoadSeconds);
        if (!rewardBasedVideo || !rewardBasedVideo->isLoaded()) RequestRewardBasedVideo();
        CheckLoad_RewardAds();
    }
}

void AdsManager::OnApplicationPause(bool pause) {
    // Losing focus pays nothing, and neither does a return with no reward earned; skip means that
    // one is owed.
    if (pause || !skip) return;
    log("AM: reward granted for " + adEvent);
    if (adEvent.find(kCrashReward) != std::string::npos) {
        if (crashWindowControl)
            crashWindowControl->ButtonX2Confirm();
        else
            log("AM: no crash window to receive the reward");
    }
    if (adEvent.find(kShopReward) != std::string::npos) {
        if (freeCoinsShopControl)
            freeCoinsShopControl->VideoFreeCoinsConfirm();
        else
            log("AM: no free-coins shop to receive the reward");
    }
    // Cleared after paying, or the next return to the game would pay the same reward again.
    skip = false;
}

void AdsManager::HandleRewardBasedVideoLoaded() { log("AM: rewarded video loaded"); }

// No new request here: a failed load is tried again on the routine's next pass, which spaces out
// the attempts.
void AdsManager::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    log("AM: rewarded video failed to load: " + message);
}

void AdsManager::HandleRewardBasedVideoOpened() { log("AM: rewarded video opening"); }

void AdsManager::HandleRewardBasedVideoStarted() { log("AM: rewarded video started"); }

// The amount and type are only logged; what the player receives is up to the window control called
// on payment.
void AdsManager::HandleRewardBasedVideoRewarded(double amount, const std::string& type) {
    skip = true;
    std::ostringstream line;
    line << "AM: rewarded video earned its reward (" << amount << " " << type << ")";
    log(line.str());
}

// Closing pays nothing by itself. It asks for the next video at once rather than waiting for the
// routine.
void AdsManager::HandleRewardBasedVideoClosed() {
    log("AM: rewarded video closed");
    if (rewardBasedVideo && rewardBasedVideo->isLoaded()) {
        log("AM: the next video is loaded already");
    } else {
        log("AM: loading the next video");
        RequestRewardBasedVideo();
    }
}

void AdsManager::HandleRewardBasedVideoLeftApplication() { log("AM: rewarded video left the application"); }

// A further reference of this kind has to be listed here too, or the remapping passes it by.
void AdsManager::remapRefs(const eng::RefRemap& r) {
    r(crashWindowControl);
    r(freeCoinsShopControl);
    r(showAdsButton);
}
