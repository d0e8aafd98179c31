/*
 * Restarts the run by closing the garage if there is one, resetting the car and then the two
 * ground tiles. Without a player car it logs and stops after the close.
 */
#include "run/EventManager.h"

#include "platform/core/Physics.h"
#include "platform/core/Scene.h"
#include "road/GroundControl.h"
#include "run/Car.h"
#include "run/MenuWindowControl.h"

void EventManager::RestartGame() {
    if (menuWindowControl) menuWindowControl->ButtonClose();
    eng::Object* player = scene().find("Player");
    Car* car = player ? player->get<Car>() : nullptr;
    if (!car) {
        log("EventManager: no \"Player\" car to restart");
        return;
    }
    car->NewGame();
    for (const char* name : {"Ground_0", "Ground_1"})
        if (eng::Object* tile = scene().find(name))
            if (auto* g = tile->get<GroundControl>()) g->RestartGame();
    // Constraints come off last, after the resets are done.
    if (car->body) car->body->setConstraints(eng::kFreezeNone);
}

void EventManager::remapRefs(const eng::RefRemap& r) {
    r(menuWindowControl);
}
