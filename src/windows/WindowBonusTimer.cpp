/*
 * Derives the bonus wait from one saved tick instead of running a counter. Starting the component
 * loads that tick, a click overwrites it with the present clock reading, and each update works out
 * the time left and sets the two objects and the text from its sign.
 */
#include "windows/WindowBonusTimer.h"

#include "platform/core/KeyValueStore.h"
#include "platform/core/Object.h"
#include "platform/core/Services.h"
#include "platform/core/Ui.h"
#include "windows/Countdown.h"

#include <string>

void WindowBonusTimer::start() {
    std::string problem;
    windowBonusTimer = countdown::loadMoment(store(), kKey, problem, "WBT: ");
    if (!problem.empty()) log(problem);
}

void WindowBonusTimer::Click() {
    windowBonusTimer = countdown::saveMoment(store(), kKey, services().clock.nowTicks());
}

float WindowBonusTimer::secondsLeft() const {
    return countdown::secondsLeft(services().clock.nowTicks(), windowBonusTimer, msToWait);
}

void WindowBonusTimer::update() {
    const float left = secondsLeft();
    std::string shown = countdown::text(left);
    if (left < 0.0f) {
        // A finished wait shows this fixed text in place of the one made from the negative
        // remainder.
        shown = "59:59";
        if (BonusShow) BonusShow->show();
        if (BonusHide) BonusHide->hide();
        if (windowBonusTimerText) {
            eng::Object& o = windowBonusTimerText->object();
            const eng::Vec3 p = o.localPosition();
            o.setLocalPosition({p.x, -10.6, p.z});
            if (auto* rt = o.get<eng::RectTransform>()) rt->anchoredPosition.y = -10.6;
        }
    }
    if (left > 0.0f) {
        if (BonusShow) BonusShow->hide();
        if (BonusHide) BonusHide->show();
    }
    // Assigning only on a difference leaves the text alone while the shown string stays the same.
    if (windowBonusTimerText && windowBonusTimerText->text != shown) windowBonusTimerText->text = std::move(shown);
}

void WindowBonusTimer::remapRefs(const eng::RefRemap& r) {
    r(windowBonusTimerText);
    r(BonusShow);
    r(BonusHide);
}
