/*
 * Raises a flag on the player's car while something tagged Player stays in this volume and lowers
 * it on exit; the object's name picks the flag.
 */
#include "run/RamkaControl.h"

#include "platform/core/Physics.h"
#include "platform/core/Scene.h"
#include "run/Car.h"

void RamkaControl::start() {
    eng::Object* p = scene().find("Player");
    player = p ? p->get<Car>() : nullptr;
    if (!player) log("RamkaControl: no \"Player\" car for the edge volume \"" + object().name() + "\"");
}

// Null, for a missing car or an unknown name, makes both trigger handlers do nothing.
bool* RamkaControl::flag() {
    if (!player) return nullptr;
    const std::string& n = object().name();
    if (n == "Ramka_RT") return &player->ramkaTriggerR;
    if (n == "Ramka_LT") return &player->ramkaTriggerL;
    if (n == "RamkaMinMagnet_RT") return &player->ramkaTriggerMinMagnetR;
    if (n == "RamkaMinMagnet_LT") return &player->ramkaTriggerMinMagnetL;
    return nullptr;
}

void RamkaControl::onTriggerStay(eng::Collider& other) {
    if (!other.object().compareTag("Player")) return;
    // Written on every stay call, so the flag returns if it is cleared while contact lasts.
    if (bool* f = flag()) *f = true;
}

void RamkaControl::onTriggerExit(eng::Collider& other) {
    if (!other.object().compareTag("Player")) return;
    if (bool* f = flag()) *f = false;
}

void RamkaControl::remapRefs(const eng::RefRemap& r) {
    r(player);
}
