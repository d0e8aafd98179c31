/*
 * Drains three bonus bars that StartBar fills, and ends each bonus when its bar is empty.
 */
#include "pickups/DisplayBonusControl.h"

#include "pickups/GhostEvent.h"
#include "pickups/MagnetZoneControl.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/Ui.h"

void DisplayBonusControl::StartBar(eng::Image* bar, eng::Object* indicator, bool& running) {
    if (bar) bar->setFillAmount(1.0);
    if (indicator) indicator->show();
    running = true;
}

void DisplayBonusControl::update() {
    // A full bar lasts waitTime / 2.5 seconds: with waitTime 25 it loses 0.1 per second and
    // empties in 10.
    const double loss = 2.5 / waitTime * time().deltaTime();
    // Returns true while the bar stands empty.
    auto run = [&](eng::Image* bar, eng::Object* indicator, bool& running) {
        if (!bar) return false;
        if (running) bar->setFillAmount(bar->fillAmount() - loss);
        if (bar->fillAmount() != 0.0) return false;
        running = false;
        if (indicator) indicator->hide();
        return true;
    };
    // Called on every frame the bar is empty, not just once.
    if (run(Magnet, gMagnet, magnetOn) && magnetZoneControl) magnetZoneControl->MagnetOff();
    if (run(Ghost, gGhost, ghostOn) && ghostEvent) ghostEvent->WaitGhost();
    // The result is not needed, since coins poll x5CoinOn themselves.
    run(X5Coins, gX5Coins, x5CoinOn);
}
