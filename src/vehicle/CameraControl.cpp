/*
 * Switches cameras when a number key is released, and in lateUpdate sets the rig's z from the
 * followed object.
 */
#include "vehicle/CameraControl.h"

#include "platform/core/Input.h"
#include "platform/core/Object.h"

void CameraControl::activate(eng::Object* chosen) {
    // A null choice matches no camera, so those that are set all go off.
    for (eng::Object* cam : {camera_1_Main, camera_2, camera_3})
        if (cam) cam->setActive(cam == chosen);
}

void CameraControl::update() {
    const eng::Input& in = input();
    if (in.keyUp(eng::Key::Num1)) activate(camera_1_Main);
    if (in.keyUp(eng::Key::Num2)) activate(camera_2);
    if (in.keyUp(eng::Key::Num3)) activate(camera_3);
}

void CameraControl::lateUpdate() {
    if (!PosPlayer) return;
    const eng::Vec3 here = object().position();
    // With PosPlayer at z = 50 and an offset of 6, the rig sits at z = 44.
    Spion = eng::Vec3(here.x, here.y, PosPlayer->position().z - offsetPosition);
    object().setPosition(Spion);
}

void CameraControl::remapRefs(const eng::RefRemap& r) {
    r(PosPlayer);
    r(camera_1_Main);
    r(camera_2);
    r(camera_3);
}
