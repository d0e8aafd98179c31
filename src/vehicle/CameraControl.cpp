#include "vehicle/CameraControl.h"

#include "platform/core/DrawnPose.h"
#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/core/Render.h"
#include "platform/core/Services.h"

void CameraControl::activate(eng::Object* chosen) {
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
    Spion = eng::Vec3(here.x, here.y, PosPlayer->position().z - offsetPosition);
    object().setPosition(Spion);
    // The rig is drawn as far behind the car as the car is drawn behind its
    // real pose, so the drawn car keeps its place in the picture.
    const double shiftZ = eng::drawnPosition(*PosPlayer, eng::drawLag(time())).z - PosPlayer->position().z;
    for (eng::Object* cam : {camera_1_Main, camera_2, camera_3})
        if (cam)
            if (auto* c = cam->get<eng::Camera>()) c->drawShift = eng::Vec3(0.0, 0.0, shiftZ);
}

void CameraControl::remapRefs(const eng::RefRemap& r) {
    r(PosPlayer);
    r(camera_1_Main);
    r(camera_2);
    r(camera_3);
}
