#pragma once
// Moves the camera rig along the road with the car, at a fixed distance
// behind it and at the rig's own x and height; the keys 1, 2 and 3 pick one
// of three cameras.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class CameraControl : public eng::Behaviour<CameraControl> {
public:
    eng::Object* PosPlayer = nullptr;
    double offsetPosition = 0.0;  // metres behind PosPlayer along z
    eng::Vec3 Spion{0.0};
    eng::Object* camera_1_Main = nullptr;
    eng::Object* camera_2 = nullptr;
    eng::Object* camera_3 = nullptr;

    void update() override;
    void lateUpdate() override;
    void remapRefs(const eng::RefRemap& r) override;

private:
    void activate(eng::Object* chosen);
};
