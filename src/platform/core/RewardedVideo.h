#pragma once
// The advertising service, for rewarded videos only, as the game sees it:
// initialise with an application identifier, the one rewarded-video object,
// load it with a request and an ad unit identifier, ask whether it is
// loaded, show it, and its seven events.
//
// This build has no ad network: the service plays a short clip drawn with
// the interface controls ("WindowVideo", over everything, with a countdown
// and the close button "ButtonCloseVideo"). How often a load succeeds, how
// long it takes and how long a clip runs are settings, drawn from a random
// stream of the service's own (seeded from the run's seed, so the road's
// stream is untouched and the same seed gives the same videos). A phone
// build replaces this pair of files with one that talks to its network's SDK
// behind the same calls and events.
//
// Like a real network's full-screen video, a showing clip takes the game's
// focus (AppServices::setCovered) and gives it back when it closes; the
// reward is earned only by a clip that ran to its end.

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Random.h"

#include <cstdint>
#include <string>

namespace eng {

class Object;
class Scene;
class Text;
class Image;
class RectTransform;
class RewardedVideoService;

// A default ad request: no targeting, no keywords.
struct AdRequest {};

struct RewardedVideoSettings {
    double loadSuccess = 0.85;    // share of loads that succeed, 0..1
    double loadSecondsMin = 1.0;  // how long a load takes, drawn between these
    double loadSecondsMax = 4.0;
    double clipSecondsMin = 6.0;  // how long a clip runs, drawn between these
    double clipSecondsMax = 10.0;
    double rewardAmount = 1.0;    // what the network reports with a reward
    std::string rewardType = "coins";
};

// The one rewarded-video object of the service.
class RewardedVideo {
public:
    Event<> loaded;
    Event<const std::string&> failedToLoad;  // the network's message
    Event<> opening;
    Event<> started;
    Event<double, const std::string&> rewarded;  // amount and type
    Event<> closed;
    Event<> leavingApplication;

    // Asks for a video; the answer (loaded or failed) comes in a later frame.
    // Ignored while a video is loading, loaded or showing.
    void load(const AdRequest& request, const std::string& adUnitId);
    bool isLoaded() const;
    // Covers the screen with the loaded video; does nothing without one.
    void show();

private:
    friend class RewardedVideoService;
    RewardedVideoService* service_ = nullptr;
};

class RewardedVideoService : public Behaviour<RewardedVideoService> {
public:
    enum class State { Idle, Loading, Loaded, Showing };

    RewardedVideoSettings settings;

    void initialize(const std::string& appId);
    bool initialized() const { return initialized_; }
    const std::string& appId() const { return appId_; }
    RewardedVideo& rewardBasedVideo() {
        video_.service_ = this;  // a copied service answers for its own video
        return video_;
    }

    // The random stream of the service, apart from the run's.
    void reseed(std::uint64_t runSeed);

    State state() const { return state_; }
    bool showing() const { return state_ == State::Showing; }
    double clipSeconds() const { return clipLength_; }
    double clipElapsed() const { return elapsed_; }
    bool clipEnded() const { return state_ == State::Showing && elapsed_ >= clipLength_; }
    // Counts for reports and tests.
    int loadsAsked() const { return loadsAsked_; }
    int shown() const { return shown_; }
    int watchedToEnd() const { return watched_; }

    // The close button: before the clip's end the reward is lost.
    void closeVideo();
    // Closes the clip by itself the moment it ends (a script's "watch it
    // through"); at once when it has ended already.
    void closeAtEnd();
    // The "learn more" link of the clip: a real network leaves the game for
    // the advertiser; here it is only reported.
    void learnMore();

    // The overlay, built by buildOverlay().
    Object* window = nullptr;

    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    friend class RewardedVideo;
    friend RewardedVideoService& addRewardedVideoService(Scene&, const RewardedVideoSettings&, std::uint64_t);
    void load(const std::string& adUnitId);
    void show();
    void animate();
    void finishLoad();

    RewardedVideo video_;
    Random random_;
    bool initialized_ = false;
    std::string appId_;
    State state_ = State::Idle;
    double loadLeft_ = 0.0;
    bool loadSucceeds_ = false;
    std::string failure_;
    double clipLength_ = 0.0;
    double elapsed_ = 0.0;
    bool rewardGiven_ = false;
    bool closeAtEnd_ = false;
    int loadsAsked_ = 0;
    int shown_ = 0;
    int watched_ = 0;

    // Parts of the clip that move.
    struct Clip {
        Text* countdown = nullptr;
        Image* ring = nullptr;
        Text* caption = nullptr;      // while the clip runs: "Reward in {0} s"
        Object* captionDone = nullptr;  // once it has run: the reward is earned
        RectTransform* coin = nullptr;
        RectTransform* car = nullptr;
        RectTransform* stripes[6] = {};
        Image* sky = nullptr;
        int secondsShown = -1;  // the countdown's texts change once a second
    } clip_;
};

// Makes the service's object and its overlay "WindowVideo" (hidden), with
// the close button "WindowVideo/ButtonCloseVideo".
RewardedVideoService& addRewardedVideoService(Scene& scene, const RewardedVideoSettings& settings,
                                              std::uint64_t runSeed);

}  // namespace eng
