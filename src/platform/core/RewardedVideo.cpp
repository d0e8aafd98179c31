/*
 * Runs a rewarded video as a small state machine that moves on with the frames: Idle, Loading,
 * Loaded, Showing and back to Idle, with a failed load going straight from Loading to Idle.
 * RewardedVideo passes the game's calls to the service, which answers through that object's
 * events. update() counts a load down and then the clip up, and animate() works out the picture
 * from the elapsed time alone. addRewardedVideoService() builds the overlay once and hands its
 * moving parts to the service through clip_.
 */
#include "platform/core/RewardedVideo.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Services.h"
#include "platform/core/Ui.h"
#include "platform/core/UiLayout.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace eng {

namespace {

// The service's stream differs from the run's for the same seed.
constexpr std::uint64_t kStreamSalt = 0x5eedf00dad5ULL;
constexpr int kClipSortOrder = 1000;  // over every window of the game

const char* stateName(RewardedVideoService::State s) {
    switch (s) {
        case RewardedVideoService::State::Idle: return "idle";
        case RewardedVideoService::State::Loading: return "loading";
        case RewardedVideoService::State::Loaded: return "loaded";
        case RewardedVideoService::State::Showing: return "showing";
    }
    // Reached only by a value outside the enumeration. With no default case, a compiler can warn
    // when a new state is left out above.
    return "?";
}

// Adds the RectTransform itself, so it is called once for an object. Parts that fill their parent
// spread the anchors from 0 to 1 and pass a zero size.
RectTransform& place(Object& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 pos, Vec2 size) {
    auto& rt = o.add<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return rt;
}

// Anchored to a single point with the pivot in the middle, so a part that animate() resizes, such
// as the coin, stays centred.
RectTransform& at(Object& o, Vec2 anchor, Vec2 pos, Vec2 size) { return place(o, anchor, anchor, {0.5, 0.5}, pos, size); }

Image& paint(Object& o, const std::string& sprite, Color c, double radius = 0.0) {
    auto& img = o.add<Image>();
    img.sprite = sprite;
    img.color = c;
    img.cornerRadius = radius;
    return img;
}

Text& words(Object& o, const std::string& text, double size, bool bold, Color c = {}) {
    auto& t = o.add<Text>();
    t.text = text;
    t.fontSize = size;
    t.bold = bold;
    t.color = c;
    return t;
}

}  // namespace

// Without a service behind it the call does nothing and no event follows. The pointer is set by
// awake(), initialize() or rewardBasedVideo().
void RewardedVideo::load(const AdRequest&, const std::string& adUnitId) {
    if (service_) service_->load(adUnitId);
}

bool RewardedVideo::isLoaded() const { return service_ && service_->state() == RewardedVideoService::State::Loaded; }

void RewardedVideo::show() {
    if (service_) service_->show();
}

// The exclusive-or is one to one, so different run seeds still give different seeds here, and the
// same run seed repeats the same loads and clip lengths.
void RewardedVideoService::reseed(std::uint64_t runSeed) { random_.reseed(runSeed ^ kStreamSalt); }

// Has to come before the load it is meant for: load() looks at initialized_ when asked, so
// initialising while that load is running does not rescue it.
void RewardedVideoService::initialize(const std::string& appId) {
    video_.service_ = this;
    initialized_ = true;
    appId_ = appId;
    log("video: initialised for application \"" + appId + "\" (local clips, no network)");
}

void RewardedVideoService::awake() { video_.service_ = this; }

// Decides the outcome now but reports it later: finishLoad() raises the event from update(), so no
// event fires inside this call. A request made in another state than Idle is dropped and not
// counted.
void RewardedVideoService::load(const std::string& adUnitId) {
    if (state_ != State::Idle) return;  // one video at a time, as the networks do
    ++loadsAsked_;
    state_ = State::Loading;
    // Both draws at the request, so the outcome does not hang on frame timing.
    const double lo = std::max(0.0, settings.loadSecondsMin);
    // Keeps the range in order when the settings are not: a minimum of 4 with a maximum of 2 gives
    // 4 to 4.
    const double hi = std::max(lo, settings.loadSecondsMax);
    // Both numbers are drawn even for a request the checks below will fail, so every accepted
    // request moves the stream on by the same draws.
    loadLeft_ = random_.range(lo, hi);
    loadSucceeds_ = random_.value() < settings.loadSuccess;
    failure_.clear();
    if (!initialized_) {
        loadSucceeds_ = false;
        failure_ = "the service is not initialised";
    } else if (adUnitId.empty()) {
        loadSucceeds_ = false;
        failure_ = "no ad unit identifier";
    } else if (!loadSucceeds_) {
        failure_ = "no fill";
    }
}

// The state changes before the event goes out, so a handler of `loaded` finds the video ready and
// can call show() directly.
void RewardedVideoService::finishLoad() {
    if (loadSucceeds_) {
        state_ = State::Loaded;
        video_.loaded.invoke();
    } else {
        state_ = State::Idle;
        video_.failedToLoad.invoke(failure_);
    }
}

void RewardedVideoService::show() {
    if (state_ != State::Loaded) {
        log(std::string("video: show asked with no video loaded (") + stateName(state_) + ")");
        return;
    }
    state_ = State::Showing;
    ++shown_;
    // At least half a second, so clipLength_ is above zero for any clip shown: settings of 0 and 0
    // give a clip of 0.5 s.
    const double lo = std::max(0.5, settings.clipSecondsMin);
    const double hi = std::max(lo, settings.clipSecondsMax);
    clipLength_ = random_.range(lo, hi);
    elapsed_ = 0.0;
    rewardGiven_ = false;
    closeAtEnd_ = false;
    // No countdown value is -1, so the next animate() must write the texts, whatever number the
    // previous clip stopped at.
    clip_.secondsShown = -1;
    if (window) window->show();
    // Draws the picture for time zero before any event goes out, replacing where the last clip
    // left off. It needs the length and elapsed time set above.
    animate();
    video_.opening.invoke();
    services().app.setCovered(true);
    video_.started.invoke();
}

void RewardedVideoService::closeVideo() {
    if (state_ != State::Showing) return;
    // Leaving Showing first makes a repeated close return at the guard, and handlers of `closed`
    // already see Idle, so they can load the next video.
    state_ = State::Idle;
    if (window) window->hide();
    std::ostringstream line;
    // The elapsed time runs on while a finished clip waits for its close button, so it is capped:
    // 12.3 s on an 8 s clip is reported as 8 of 8.
    line << "video: closed after " << std::min(elapsed_, clipLength_) << " s of " << clipLength_ << " s"
         << (rewardGiven_ ? "" : " (before its end: no reward)");
    log(line.str());
    video_.closed.invoke();
    // The game's focus comes back last, as it does when a network's video
    // activity finishes: the reward is the game's to pay then.
    services().app.setCovered(false);
}

// Before the end this only leaves a note for update(), which closes the clip after paying the
// reward in the same frame. show() clears the note, so it must be asked again for each clip.
void RewardedVideoService::closeAtEnd() {
    if (state_ != State::Showing) return;
    closeAtEnd_ = true;
    if (rewardGiven_) closeVideo();
}

// Neither pauses nor closes the clip; its time keeps running.
void RewardedVideoService::learnMore() {
    if (state_ != State::Showing) return;
    log("video: \"learn more\" pressed; a network would open the advertiser's page now");
    video_.leavingApplication.invoke();
}

void RewardedVideoService::update() {
    // Unscaled time, so loads and clips go on while the game's own time is slowed or stopped.
    const double dt = time().unscaledDeltaTime();
    if (state_ == State::Loading) {
        loadLeft_ -= dt;
        if (loadLeft_ <= 0.0) finishLoad();
        // If a `loaded` handler has just called show(), returning here keeps this frame's time
        // from counting towards the new clip.
        return;
    }
    if (state_ != State::Showing) return;
    elapsed_ += dt;
    if (!rewardGiven_ && elapsed_ >= clipLength_) {
        // Set before the event so the reward is given once per clip, and so a handler that calls
        // closeAtEnd() closes the clip at once; the closeVideo() below then finds nothing showing
        // and returns.
        rewardGiven_ = true;
        ++watched_;
        video_.rewarded.invoke(settings.rewardAmount, settings.rewardType);
        if (closeAtEnd_) {
            closeVideo();
            return;
        }
    }
    animate();
}

// Gives the game its focus back if the service goes away in mid-clip. No `closed` event is raised
// on this path.
void RewardedVideoService::onDestroy() {
    if (state_ == State::Showing) services().app.setCovered(false);
}

// The clip: a car on an endless road at dusk, chasing a spinning coin, with
// the countdown ring top left. Only what moves is touched each frame.
void RewardedVideoService::animate() {
    const double t = elapsed_;
    const double left = std::max(0.0, clipLength_ - t);
    // Rounded up, so 3.2 s left reads 4, and 0 appears only once the clip has run its full length.
    const int seconds = left > 0.0 ? static_cast<int>(std::ceil(left)) : 0;
    // At zero the running caption gives way to the "earned" one; above zero it is the other way
    // round, which also resets both for a new clip.
    if (seconds != clip_.secondsShown) {
        clip_.secondsShown = seconds;
        if (clip_.countdown) clip_.countdown->text = seconds > 0 ? std::to_string(seconds) : "";
        if (clip_.caption) {
            clip_.caption->setArgs({std::to_string(seconds)});
            clip_.caption->object().setActive(seconds > 0);
        }
        if (clip_.captionDone) clip_.captionDone->setActive(seconds <= 0);
    }
    // The share of the clip still to run: 2 s left of 8 s fills a quarter of the ring.
    if (clip_.ring) clip_.ring->setFillAmount(clipLength_ > 0.0 ? left / clipLength_ : 0.0);
    if (clip_.coin) {
        // A coin turning about its upright axis: its width follows the cosine.
        const double w = 180.0 * std::max(0.08, std::fabs(std::cos(t * 3.2)));
        // The lower limit of 0.08 leaves the coin 14.4 wide when edge on, so it never vanishes.
        clip_.coin->sizeDelta = {w, 180.0};
        clip_.coin->anchoredPosition = {0.0, 20.0 * std::sin(t * 2.1)};
    }
    if (clip_.car) clip_.car->anchoredPosition = {90.0 * std::sin(t * 1.3), 0.0};
    for (int i = 0; i < 6; ++i)
        if (RectTransform* s = clip_.stripes[i]) {
            // Centre-line dashes flowing towards the viewer, 0..1 down the road.
            const double phase = std::fmod(t * 0.9 + i / 6.0, 1.0);
            // The six dashes are a sixth of the way apart and start again at the top after 1 /
            // 0.9, about 1.1 s. At time zero dash 3 has phase 0.5, so it sits at -150 and measures
            // 17 by 38.
            s->anchoredPosition = {0.0, 60.0 - phase * 420.0};
            s->sizeDelta = {8.0 + 18.0 * phase, 20.0 + 36.0 * phase};
        }
    if (clip_.sky) {
        // Swings between 0 and 1, starting from 0.5, to blend the sky between two dusk colours.
        const float k = static_cast<float>(0.5 + 0.5 * std::sin(t * 0.7));
        clip_.sky->color = Color{0.18f + 0.25f * k, 0.10f + 0.08f * k, 0.32f - 0.1f * k, 1.0f};
    }
}

RewardedVideoService& addRewardedVideoService(Scene& scene, const RewardedVideoSettings& settings,
                                              std::uint64_t runSeed) {
    // The service lives on an object of its own, so hiding the window between clips leaves alone
    // the object whose update() counts loads down.
    Object& holder = scene.create("RewardedVideoService");
    auto& service = holder.add<RewardedVideoService>();
    service.settings = settings;
    service.reseed(runSeed);

    Object& win = scene.create("WindowVideo");
    place(win, {0.0, 0.0}, {1.0, 1.0}, {0.5, 0.5}, {0.0, 0.0}, {0.0, 0.0});
    auto& canvas = win.add<Canvas>();
    canvas.referenceResolution = {1280.0, 720.0};
    canvas.matchWidthOrHeight = 0.5;
    canvas.minimumWidth = 760.0;
    canvas.sortOrder = kClipSortOrder;
    win.add<PointerTarget>();  // nothing under the video takes a press
    // The window's own background serves as the sky that animate() recolours.
    Image& sky = paint(win, "", Color{0.3f, 0.14f, 0.28f, 1.0f});
    service.clip_.sky = &sky;

    // The road: a dark wedge of ground with dashes running down its middle.
    Object& ground = scene.create("VideoGround", &win);
    place(ground, {0.0, 0.0}, {1.0, 0.45}, {0.5, 0.5}, {0.0, 0.0}, {0.0, 0.0});
    paint(ground, "", Color{0.12f, 0.16f, 0.12f, 1.0f});
    Object& road = scene.create("VideoRoad", &win);
    place(road, {0.5, 0.0}, {0.5, 0.45}, {0.5, 0.5}, {0.0, 0.0}, {560.0, 0.0});
    paint(road, "", Color{0.2f, 0.2f, 0.24f, 1.0f});
    for (int i = 0; i < 6; ++i) {
        Object& dash = scene.create("VideoDash" + std::to_string(i), &road);
        // Hung from the middle of the road's top edge, from which animate() measures its way down.
        // The position and size given here last only until the first animate().
        service.clip_.stripes[i] = &at(dash, {0.5, 1.0}, {0.0, 0.0}, {12.0, 40.0});
        paint(dash, "", Color{1.0f, 0.9f, 0.5f, 0.9f}, 4.0);
    }
    Object& car = scene.create("VideoCar", &win);
    service.clip_.car = &at(car, {0.5, 0.3}, {0.0, 0.0}, {190.0, 110.0});
    paint(car, "", Color{0.9f, 0.2f, 0.18f, 1.0f}, 26.0);
    Object& glass = scene.create("VideoCarGlass", &car);
    place(glass, {0.2, 0.55}, {0.8, 0.9}, {0.5, 0.5}, {0.0, 0.0}, {0.0, 0.0});
    paint(glass, "", Color{0.55f, 0.8f, 0.95f, 1.0f}, 10.0);

    Object& coin = scene.create("VideoCoin", &win);
    service.clip_.coin = &at(coin, {0.5, 0.62}, {0.0, 0.0}, {180.0, 180.0});
    paint(coin, "coin", Color{});

    Object& title = scene.create("VideoTitle", &win);
    at(title, {0.5, 1.0}, {0.0, -130.0}, {700.0, 80.0});
    words(title, "GOLD RUSH ROAD", 60.0, true, Color{1.0f, 0.85f, 0.3f, 1.0f});
    Object& caption = scene.create("VideoCaption", &win);
    at(caption, {0.5, 0.0}, {0.0, 130.0}, {600.0, 56.0});
    service.clip_.caption = &words(caption, "", 34.0, true);
    service.clip_.caption->localizationKey = "video.reward_in";
    // animate() supplies {0} through setArgs() whenever the whole number of seconds changes.
    service.clip_.caption->pattern = "Reward in {0} s";
    Object& done = scene.create("VideoCaptionDone", &win);
    at(done, {0.5, 0.0}, {0.0, 130.0}, {600.0, 56.0});
    words(done, "Reward earned! Close the video to collect it", 34.0, true).localizationKey = "video.earned";
    // Shares its place with the running caption, so only one of the two may be active at a time.
    done.hide();
    service.clip_.captionDone = &done;
    Object& sponsor = scene.create("VideoSponsor", &win);
    place(sponsor, {0.0, 0.0}, {0.0, 0.0}, {0.0, 0.5}, {40.0, 66.0}, {260.0, 40.0});
    Text& sponsorText = words(sponsor, "Video ad", 26.0, false, Color{1.0f, 1.0f, 1.0f, 0.75f});
    sponsorText.alignment = TextAnchor::MiddleLeft;
    sponsorText.localizationKey = "video.ad";

    // Countdown: the seconds left inside a ring that empties.
    Object& ring = scene.create("VideoCountdownRing", &win);
    place(ring, {0.0, 1.0}, {0.0, 1.0}, {0.5, 0.5}, {80.0, -56.0}, {84.0, 84.0});
    paint(ring, "circle", Color{0.0f, 0.0f, 0.0f, 0.45f});
    Object& ringFill = scene.create("VideoCountdownFill", &ring);
    place(ringFill, {0.0, 0.0}, {1.0, 1.0}, {0.5, 0.5}, {0.0, 0.0}, {0.0, 0.0});
    auto& fill = paint(ringFill, "circle", Color{1.0f, 0.85f, 0.3f, 0.55f});
    fill.fillMethod = Image::Fill::Radial360;
    // Only this inner disc empties; the dark one behind it stays whole as a backdrop.
    service.clip_.ring = &fill;
    Object& count = scene.create("VideoCountdown", &ring);
    place(count, {0.0, 0.0}, {1.0, 1.0}, {0.5, 0.5}, {0.0, 0.0}, {0.0, 0.0});
    service.clip_.countdown = &words(count, "", 40.0, true);

    // Close: a thumb-sized button top right, there from the first frame.
    Object& close = scene.create("ButtonCloseVideo", &win);
    place(close, {1.0, 1.0}, {1.0, 1.0}, {0.5, 0.5}, {-80.0, -56.0}, {96.0, 96.0});
    paint(close, "circle", Color{0.0f, 0.0f, 0.0f, 0.55f});
    // The handler holds a reference to the service, which therefore has to exist for as long as
    // this button can be pressed. The same goes for "learn more" below.
    close.add<Button>().onClick.add([&service] { service.closeVideo(); });
    Object& cross = scene.create("ButtonCloseVideoIcon", &close);
    // The negative size shrinks the icon inside the button: 96 - 36 leaves 60 each way.
    place(cross, {0.0, 0.0}, {1.0, 1.0}, {0.5, 0.5}, {0.0, 0.0}, {-36.0, -36.0});
    paint(cross, "close", Color{});

    Object& more = scene.create("ButtonLearnMore", &win);
    place(more, {1.0, 0.0}, {1.0, 0.0}, {1.0, 0.0}, {-36.0, 30.0}, {230.0, 72.0});
    paint(more, "", Color{0.2f, 0.55f, 1.0f, 0.9f}, 36.0);
    more.add<Button>().onClick.add([&service] { service.learnMore(); });
    Object& moreText = scene.create("ButtonLearnMoreText", &more);
    place(moreText, {0.0, 0.0}, {1.0, 1.0}, {0.5, 0.5}, {0.0, 0.0}, {0.0, 0.0});
    words(moreText, "Learn more", 30.0, true).localizationKey = "video.learn_more";

    // Hidden until show() brings it up through service.window; closeVideo() hides it again, so one
    // overlay serves every clip.
    win.hide();
    service.window = &win;
    return service;
}

}  // namespace eng
