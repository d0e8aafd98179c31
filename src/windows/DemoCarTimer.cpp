/*
 * Counts down the demo car's time from a saved start moment and writes the same text beside both
 * garage bars. The moment is loaded once at start or replaced by StartTimer, and each update
 * derives the time left from the clock instead of summing frame times. The two timer objects are
 * shown while time remains, and are hidden only by the "Stop" state after it has run out.
 */
#include "windows/DemoCarTimer.h"

#include "platform/core/KeyValueStore.h"
#include "platform/core/Object.h"
#include "platform/core/Services.h"
#include "platform/core/Ui.h"
#include "run/MenuWindowControl.h"
#include "windows/Countdown.h"

#include <string>

void DemoCarTimer::start() {
    std::string problem;
    demoCarTimer = countdown::loadMoment(store(), kKey, problem, "DCT: ");
    if (!problem.empty()) log(problem);
}

// The saved tick count is also kept in memory, so the next update counts from it without loading
// it again.
void DemoCarTimer::StartTimer() {
    demoCarTimer = countdown::saveMoment(store(), kKey, services().clock.nowTicks());
}

void DemoCarTimer::setTexts(const std::string& t) {
    // A text is assigned only when it differs, so the per-frame calls leave unchanged labels
    // alone.
    for (eng::Text* text : {demoCarSpeedTimerText, demoCarControlTimerText})
        if (text && text->text != t) text->text = t;
}

void DemoCarTimer::update() {
    secondLeft = countdown::secondsLeft(services().clock.nowTicks(), demoCarTimer, msToWait);
    setTexts(countdown::text(secondLeft));
    if (secondLeft < 0.0f) {
        setTexts("00:00");
        // Nothing in the game stores "Stop" under "DemoCar", so the timer
        // stays on at 00:00; the step is kept for a scene that does.
        if (store().getString("DemoCar") == "Stop") {
            for (eng::Object* go : {demoCarSpeedTimerGO, demoCarControlTimerGO})
                if (go) go->hide();
            // The bars are laid out again after the timers beside them have been hidden.
            if (menuWindowControl) menuWindowControl->SetBarPosition();
            // Switching itself off keeps this closing step from repeating every frame.
            setEnabled(false);
        }
    }
    if (secondLeft > 0.0f)
        for (eng::Object* go : {demoCarSpeedTimerGO, demoCarControlTimerGO})
            if (go) go->show();
}

void DemoCarTimer::remapRefs(const eng::RefRemap& r) {
    r(demoCarSpeedTimerText);
    r(demoCarControlTimerText);
    r(demoCarSpeedTimerGO);
    r(demoCarControlTimerGO);
    r(menuWindowControl);
}
