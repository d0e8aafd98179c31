/*
 * Offers the rating window and records the player's answer in "RateLater". SetRate() stores the
 * decision first, then either opens the store page or closes the window, while a routine closes it
 * a second later in both cases.
 */
#include "windows/RateManager.h"

#include "platform/core/AppServices.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Object.h"
#include "platform/core/Services.h"

void RateManager::ShowRateWindow() {
    log("RM: ShowRateWindow");
    if (!store().exists("RateLater")) store().setInt("RateLater", 0);
    const int later = store().getInt("RateLater");
    log("RM: RateLater " + std::to_string(later));
    // 0 and 1 still allow the offer; the 2 that SetRate() stores stops it.
    if ((later == 0 || later == 1) && rateWindow) rateWindow->show();
}

void RateManager::SetRate(int _rate) {
    log("RM: rated " + std::to_string(_rate));
    store().setInt("RateLater", 2);
    starCount = _rate;
    startRoutine(WaitSetRate());
    // From four stars up the window stays until the routine closes it. For three or fewer it
    // closes now, and the later Close() just hides it again.
    if (_rate > 3)
        OpenStorePage();
    else
        Close();
}

// The store page is asked for once: a second request a second later would
// only bring the same page forward again.
eng::Routine RateManager::WaitSetRate() {
    co_await eng::waitSeconds(kSuccessDelay);
    RateSuccess();
}

void RateManager::RateSuccess() {
    log("RM: RateSuccess");
    Close();
}

void RateManager::Close() {
    if (rateWindow) rateWindow->hide();
}

bool RateManager::OpenStorePage() {
    eng::AppServices& app = services().app;
    if (app.openUrl(appUrl)) return true;
    log("RM: nothing opens \"" + appUrl + "\"; opening the store's web page");
    if (app.openUrl(webUrl)) return true;
    log("RM: the store page could not be opened");
    return false;
}

void RateManager::remapRefs(const eng::RefRemap& r) { r(rateWindow); }
