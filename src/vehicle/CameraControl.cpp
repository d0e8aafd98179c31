#include "vehicle/CameraControl.h"

#include <algorithm>
#include <cmath>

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
    eng::Vec3 shake(0.0);
    if (shakeLeft_ > 0.0) {
        shakeLeft_ = std::max(0.0, shakeLeft_ - time().deltaTime());
        const double k = shakeLeft_ / shakeLength_, t = shakeLength_ - shakeLeft_;
        const double a = shakeMetres_ * k * k;
        shake = eng::Vec3(a * std::sin(t * 71.0), a * 0.7 * std::sin(t * 53.0 + 1.3), 0.0);
    }
    for (eng::Object* cam : {camera_1_Main, camera_2, camera_3})
        if (cam)
            if (auto* c = cam->get<eng::Camera>()) c->drawShift = eng::Vec3(shake.x, shake.y, shiftZ);
}

void CameraControl::Shake(double seconds, double metres) {
    if (seconds <= 0.0) return;
    shakeLength_ = shakeLeft_ = seconds;
    shakeMetres_ = metres;
}

void CameraControl::remapRefs(const eng::RefRemap& r) {
    r(PosPlayer);
    r(camera_1_Main);
    r(camera_2);
    r(camera_3);
}
