#pragma once
// A small transform animation driven by an Animator's boolean: the object
// glides between its "off" pose and its "on" pose (local position, rotation
// and scale) while the parameter is false or true. A lid that opens while
// "Open" is set, a banner that slides in while "Show" is set.
//
// The blend runs in game time unless `unscaledTime` is set (windows that
// animate while the game is paused). It writes the transform only while it
// moves, so a resting object costs nothing downstream.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <string>

namespace eng {

class Animator;

class AnimatorPose : public Behaviour<AnimatorPose> {
public:
    Animator* animator = nullptr;  // null: the first Animator on the object or its parents
    std::string parameter;         // the boolean that selects the "on" pose
    Vec3 offPosition{0.0}, onPosition{0.0};
    Vec3 offEuler{0.0}, onEuler{0.0};  // degrees
    Vec3 offScale{1.0}, onScale{1.0};
    double duration = 0.35;  // seconds for a full change
    bool unscaledTime = false;

    double blend() const { return blend_; }  // 0 = off pose, 1 = on pose
    // Jumps to the pose the parameter asks for, without gliding.
    void snap();

    void start() override;
    void lateUpdate() override;
    void remapRefs(const RefRemap& r) override { r(animator); }

private:
    Animator* source();
    void apply();
    double blend_ = 0.0;
    bool applied_ = false;
};

}  // namespace eng
