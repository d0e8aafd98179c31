/*
 * Runs the start-up in two halves: start opens the loading screen and leaves a routine waiting,
 * and FinishLoading, reached from that routine or by a direct call, opens what follows. The count
 * that awake reads decides there whether the share window appears.
 */
#include "shell/InterfaceManager_v2.h"

#include "ads/AdsManager.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Object.h"
#include "shell/LocalizationManager.h"

void InterfaceManager_v2::awake() {
    if (store().exists("awakeAppCounter")) {
        // The member keeps the count from before this launch: a saved 1 gives 1 here and 2 in the
        // store.
        awakeAppCounter = store().getInt("awakeAppCounter");
        store().setInt("awakeAppCounter", awakeAppCounter + 1);
    } else {
        store().setInt("awakeAppCounter", 1);
    }
}

void InterfaceManager_v2::start() {
    log("IM: start");
    if (localizationManager) localizationManager->Run();
    if (WindowLoadingScreen) WindowLoadingScreen->show();
    startRoutine(Loading());
}

eng::Routine InterfaceManager_v2::Loading() {
    co_await eng::waitSeconds(kLoadingTime);
    FinishLoading();
}

void InterfaceManager_v2::FinishLoading() {
    // After an early call the waiting routine still arrives here; without this check it would show
    // the windows again.
    if (loaded_) return;
    loaded_ = true;
    if (WindowLoadingScreen) WindowLoadingScreen->hide();
    log("IM: awakeAppCounter " + std::to_string(awakeAppCounter));
    if (awakeAppCounter > 0 && WindowShare) WindowShare->show();
    if (WindowLobby) WindowLobby->show();
    if (adsManager) adsManager->Run();
}

void InterfaceManager_v2::remapRefs(const eng::RefRemap& r) {
    r(localizationManager);
    r(adsManager);
    r(WindowLoadingScreen);
    r(WindowLobby);
    r(WindowShare);
}
