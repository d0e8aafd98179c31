/*
 * Runs the cool-down between free-coins videos from one saved start moment. The moment is loaded
 * at start and replaced by Click, and the per-frame step compares it with the clock to choose the
 * text and the panels. Showing the offer button is left to CheckLoadAds, while the per-frame step
 * can only hide it.
 */
#include "windows/CoinFreeTimer.h"

#include "ads/AdsManager.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Object.h"
#include "platform/core/Services.h"
#include "platform/core/Ui.h"
#include "windows/Countdown.h"

#include <string>

void CoinFreeTimer::onEnable() { CheckLoadAds(); }

void CoinFreeTimer::start() {
    std::string problem;
    windowCoinFreeTimer = countdown::loadMoment(store(), kKey, problem, "CFT: ");
    if (!problem.empty()) log(problem);
}

void CoinFreeTimer::CheckLoadAds() {
    // The cool-down is not checked here; if it is still running, the next update hides the button
    // again.
    if (adsManager && adsManager->load_RewardAds && BonusShow) BonusShow->show();
}

void CoinFreeTimer::ButtonBlock_FreeTimer() {
    log("CFT: free-coins block pressed");
    CheckLoadAds();
}

void CoinFreeTimer::Click() {
    windowCoinFreeTimer = countdown::saveMoment(store(), kKey, services().clock.nowTicks());
}

float CoinFreeTimer::secondsLeft() const {
    return countdown::secondsLeft(services().clock.nowTicks(), windowCoinFreeTimer, msToWait);
}

void CoinFreeTimer::update() {
    const float left = secondsLeft();
    std::string shown = countdown::text(left);
    if (left < 0.0f) {
        // Whatever the cool-down's length, the block reads the same once it is over.
        shown = "30:00";
        if (BonusHide) BonusHide->hide();
    }
    // At exactly 0 neither branch runs, so the panels stay as they were for that frame.
    if (left > 0.0f) {
        if (BonusShow) BonusShow->hide();
        if (BonusHide) BonusHide->show();
    }
    if (windowCoinFreeTimerText && windowCoinFreeTimerText->text != shown) windowCoinFreeTimerText->text = std::move(shown);
}

void CoinFreeTimer::remapRefs(const eng::RefRemap& r) {
    r(windowCoinFreeTimerText);
    r(BonusShow);
    r(BonusHide);
    r(adsManager);
}
