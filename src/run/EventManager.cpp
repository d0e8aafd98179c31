#include "run/EventManager.h"

#include "platform/Physics.h"
#include "platform/Scene.h"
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
    // The ground tiles' restart (GroundControl.RestartGame on "Ground_0",
    // then "Ground_1") belongs here, between the car's new game and its
    // release; it is added with the road's GroundControl.
    if (car->body) car->body->setConstraints(eng::kFreezeNone);
}

void EventManager::remapRefs(const eng::RefRemap& r) {
    r(menuWindowControl);
}
