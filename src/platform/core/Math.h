#pragma once
// World-space math shared by the engine and the game.
//
// Axes: x to the right of the driving direction, y up, z forward along the
// road. Positions are double precision because an endless run reaches
// z = 10^6, where a float keeps only about six centimetres of resolution.
// Rotations compose as yaw (about y), then pitch (about x), then roll
// (about z) applied to the object first: R = Ry * Rx * Rz. A positive yaw
// turns the nose from +z towards +x (to the right).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace eng {

using Vec2 = glm::dvec2;
using Vec3 = glm::dvec3;
using Quat = glm::dquat;
using Mat4 = glm::dmat4;

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kDegToRad = kPi / 180.0;
inline constexpr double kRadToDeg = 180.0 / kPi;

inline double clamp01(double t) { return std::clamp(t, 0.0, 1.0); }

// Linear interpolation with the weight clamped to [0, 1], as the game's
// turn-back, wave and magnet pulls expect.
inline double lerp(double a, double b, double t) { return a + (b - a) * clamp01(t); }
inline Vec3 lerp(const Vec3& a, const Vec3& b, double t) {
    const double w = clamp01(t);
    return a + (b - a) * w;
}

// Angle in degrees wrapped into [0, 360).
inline double wrapDegrees(double deg) {
    double r = std::fmod(deg, 360.0);
    if (r < 0.0) r += 360.0;
    if (r >= 360.0) r -= 360.0;  // fmod of a tiny negative can round up to 360
    return r;
}

// Euler angles in degrees (x = pitch, y = yaw, z = roll) to a rotation.
Quat quatFromEuler(const Vec3& eulerDeg);

// A rotation back to Euler angles in degrees, each wrapped into [0, 360).
// Pitch is recovered in [-90, 90] before wrapping, so (0, 180, 0) reads back
// as (0, 180, 0) and never as (180, 0, 180).
Vec3 eulerFromQuat(const Quat& q);

inline Vec3 rotate(const Quat& q, const Vec3& v) { return q * v; }

inline constexpr Vec3 kRight{1.0, 0.0, 0.0};
inline constexpr Vec3 kUp{0.0, 1.0, 0.0};
inline constexpr Vec3 kForward{0.0, 0.0, 1.0};

}  // namespace eng
