/*
 * Handles the end of a run: it records the results, shows the coins earned and resets the world
 * for the next run. CrashNow reads the level score from the store into playerLevelScore, and the
 * texts, the coin record, the X2 button and the payment in ButtonOk all work from that copy.
 * ButtonOk pays half the score and restarts the car and the ground, while ButtonX2Confirm leads to
 * the reward window instead.
 */
#include "windows/CrashWindowControl.h"

#include "ads/AdsManager.h"
#include "platform/core/Object.h"
#include "platform/core/Physics.h"
#include "platform/core/Scene.h"
#include "platform/core/Services.h"
#include "platform/core/Ui.h"
#include "road/GroundControl.h"
#include "road/WaveControl.h"
#include "run/BestDisplay.h"
#include "run/Car.h"
#include "run/CoinDisplay.h"
#include "run/MenuButtonControl.h"
#include "run/MeterDisplay.h"
#include "windows/RewardText.h"
#include "windows/WindowSound.h"
#include "windows/RewardWindowControl.h"

#include <string>

void CrashWindowControl::CrashNow() {
    log("CWC: CrashNow");
    if (waveControl) waveControl->ActiveOff();
    if (eng::Object* events = scene().find("EventControl")) {
        if (auto* best = events->get<BestDisplay>()) best->UpdateRecord();
        if (auto* meter = events->get<MeterDisplay>()) meter->MeterCrash();
    }
    // Must come before the X2 decision below, which depends on the playerLevelScore loaded here.
    SetCountText();
    // A second collision inside the freeze refreshes the texts only: the X2
    // button keeps what the first one decided.
    if (crashFreeze) return;
    startRoutine(CrashFreeze());
    // The button needs both a loaded reward video and at least one coin earned; without an ad
    // manager it stays disabled.
    if (buttonX2) buttonX2->interactable = adsManager && adsManager->load_RewardAds && playerLevelScore >= 1;
}

// While crashFreeze is set, CrashNow neither starts a second freeze nor decides about the X2
// button again.
eng::Routine CrashWindowControl::CrashFreeze() {
    crashFreeze = true;
    co_await eng::waitRealSeconds(kFreezeSeconds);
    crashFreeze = false;
}

void CrashWindowControl::SetCountText() {
    playerLevelScore = store().getInt("PlayerLevelScore");
    UpdateCoinRecord();
    if (coinDisp) coinDisp->text = rewardText(playerLevelScore);
    // Integer division drops the odd coin: a score of 25 shows 12 here, the same amount that
    // ButtonOk pays, and a score of 1 gives 0.
    if (coinDispBonus) coinDispBonus->text = rewardText(playerLevelScore / 2);
}

void CrashWindowControl::UpdateCoinRecord() {
    eng::KeyValueStore& s = store();
    if (s.exists("SaveCoinRecord")) {
        saveCoinRecord = s.getInt("SaveCoinRecord");
    } else {
        saveCoinRecord = 0;
        s.setInt("SaveCoinRecord", 0);
    }
    nowCoinRecord = playerLevelScore;
    // Only a strictly higher score is stored. saveCoinRecord keeps the earlier record even then,
    // so the two fields can still be compared after a new best.
    if (saveCoinRecord < nowCoinRecord) {
        s.setInt("SaveCoinRecord", nowCoinRecord);
        log("CWC: new coin record " + std::to_string(nowCoinRecord));
    }
}

void CrashWindowControl::ButtonOk() {
    eng::KeyValueStore& s = store();
    // The score is stored before the coin display is asked to update, so the display can pick up
    // the new total.
    s.setInt("Player Score", s.getInt("Player Score") + playerLevelScore / 2);
    if (coinDisplay) coinDisplay->UpdateCountText();
    eng::Scene& sc = scene();
    eng::Object* player = sc.find("Player");
    Car* car = player ? player->get<Car>() : nullptr;
    if (car) car->NewGame();
    for (const char* name : {"Ground_0", "Ground_1"})
        if (eng::Object* tile = sc.find(name))
            if (auto* g = tile->get<GroundControl>()) g->RestartGame();
    // The body the car itself refers to comes first; the player's own Rigidbody is the fallback
    // when there is no car or its body is not set. Either way all constraints are lifted, so the
    // body can move and turn again.
    if (car && car->body)
        car->body->setConstraints(eng::kFreezeNone);
    else if (player)
        if (auto* body = player->get<eng::Rigidbody>()) body->setConstraints(eng::kFreezeNone);
    object().hide();
}

void CrashWindowControl::ButtonX2Confirm() {
    if (menuButtonControl && menuButtonControl->windowReward) menuButtonControl->windowReward->show();
    if (rewardWindowControl) rewardWindowControl->SetCountText();
    // Stays off until a later crash outside the freeze decides anew, so one crash cannot open the
    // reward window twice from this button.
    if (buttonX2) buttonX2->interactable = false;
}

void CrashWindowControl::WaveOn() {
    if (waveControl) waveControl->ActiveOn();
}

void CrashWindowControl::ClickAudio() { playOn(audio, click); }

void CrashWindowControl::CoinAudio() { playOn(audio, coins); }

void CrashWindowControl::remapRefs(const eng::RefRemap& r) {
    r(adsManager);
    r(coinDisplay);
    r(menuButtonControl);
    r(rewardWindowControl);
    r(waveControl);
    r(buttonX2);
    r(coinDisp);
    r(coinDispBonus);
    r(audio);
}
