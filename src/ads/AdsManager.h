#pragma once
// Keeps one rewarded video loaded in the background, re-checking every 15 s,
// publishes whether one is ready (load_RewardAds) for the windows that offer
// a video, and hands out an earned reward when the game comes back to the
// foreground after the video: the service's events only note that the
// reward was earned, every change of coins and windows happens on the focus
// return, on the game's own loop.

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

#include <string>

namespace eng {
class Object;
class RewardedVideo;
class RewardedVideoService;
}  // namespace eng
class CrashWindowControl;
class FreeCoinsShopControl;

class AdsManager : public eng::Behaviour<AdsManager> {
public:
    static constexpr double kWaitLoadSeconds = 15.0;
    // Stand-ins until the settings give the network's real identifiers.
    static constexpr const char* kDefaultAppId = "local-rewarded-video-app";
    static constexpr const char* kDefaultAdUnitIdRewarded = "local-rewarded-video-unit";

    CrashWindowControl* crashWindowControl = nullptr;
    FreeCoinsShopControl* freeCoinsShopControl = nullptr;  // the shop's free coins; none in the scene yet
    eng::RewardedVideoService* advertising = nullptr;      // the advertising service (set by the scene)
    eng::RewardedVideo* rewardBasedVideo = nullptr;
    std::string appId = kDefaultAppId;                        // setting
    std::string adUnitIdRewarded = kDefaultAdUnitIdRewarded;  // setting
    std::string adEvent;
    bool skip = false;            // the last video earned its reward, not yet handed out
    bool load_RewardAds = false;  // a video was loaded at the last check
    eng::Object* showAdsButton = nullptr;

    void Run();  // called once by the start-up shell after the lobby shows
    bool hasRun() const { return ran_; }
    void ShowRewardAd_Crash();
    void ShowRewardAd_Shop();
    void ShowRewardVideo();
    void RequestRewardBasedVideo();
    void CheckLoad_RewardAds();
    void StartWaitLoadAds();

    // The focus handler: pause true when the game goes to the background.
    void OnApplicationPause(bool pause);

    // The service's events.
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(double amount, const std::string& type);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();

    void awake() override;
    void onDestroy() override;
    void remapRefs(const eng::RefRemap& r) override;

private:
    eng::Routine WaitLoadAdsAll();
    void subscribe();
    void unsubscribe();

    bool ran_ = false;
    eng::Event<bool>::Token focusToken_ = 0;
    struct Tokens {
        eng::Event<>::Token loaded = 0, opening = 0, started = 0, closed = 0, leaving = 0;
        eng::Event<const std::string&>::Token failed = 0;
        eng::Event<double, const std::string&>::Token rewarded = 0;
    } tokens_;
    eng::RewardedVideo* subscribed_ = nullptr;
};
