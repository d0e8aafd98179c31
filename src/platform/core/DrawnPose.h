#pragma once
// Physics moves bodies in fixed steps (50 a second) while frames come at the
// display's rate, so a body's real pose is that of the last step and jumps
// by a whole step every few frames. What is drawn is the body between its
// last two steps: its real pose moved back along its velocity by the part of
// a step that has not yet passed, which keeps the drawn motion even. Game
// logic never sees this; it reads the real pose.

#include "platform/core/Math.h"

namespace eng {

class Object;
class Rigidbody;
class Time;

// How far behind the real pose of a moving body the frame is drawn: one step
// less the game time since that step, within [0, one step].
double drawLag(const Time& t);

// The rigid motion from a body's real pose to its drawn pose.
struct DrawnMotion {
    bool moving = false;  // false: drawn where it is
    Vec3 pivot{0.0};      // the body's position
    Vec3 shift{0.0};
    Quat turn{1.0, 0.0, 0.0, 0.0};
    Vec3 apply(const Vec3& p) const { return moving ? pivot + shift + turn * (p - pivot) : p; }
    Mat4 matrix() const;  // the same as a matrix on world positions
};

// Identity for a body that is held, kinematic, hidden or at rest.
DrawnMotion drawnMotion(const Rigidbody& rb, double lag);

// The nearest body on `o` or above it; null when it moves with none.
const Rigidbody* bodyOf(const Object& o);

// Where `o` is drawn: its position moved with its body's drawn motion.
Vec3 drawnPosition(const Object& o, double lag);

}  // namespace eng
