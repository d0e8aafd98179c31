#pragma once
// The tyre and spin model of one physics wheel over one physics step, kept
// apart from the world so that it can be checked on its own.
//
// The wheel spins with inertia 0.5 * m * r^2 under motor torque, brake torque
// (which can lock it), rolling resistance (damping rate * spin) and the
// tyre's own reaction. On the ground the tyre makes a force along the
// wheel's ground-projected forward axis from the longitudinal slip
//     (spin * r - forward speed) / max(|forward speed|, kSlipSpeedFloor)
// and one across it from the slip angle atan(sideways speed / same floor),
// each the friction curve's factor times the suspension load, the two
// together held inside the friction ellipse of the curves' extremum values.
//
// A 0.02 s step is far too long for a tyre at low speed: the force changes
// the slip it comes from within a few milliseconds. So the step is cut into
// slices, and each slice is solved implicitly against a stand-in for the car
// at this wheel (the body's effective mass at the contact point, shared by
// the wheels on the ground). The mean force over the slices is what the body
// receives for the step. That keeps a car stable from standstill to top
// speed without the world stepping faster.

#include "platform/core/Physics.h"

namespace eng::wheelsim {

// Below this ground speed (m/s) slip is measured against it instead, so that
// a car at rest has a finite, well-behaved slip.
inline constexpr double kSlipSpeedFloor = 1.0;
// Spin is kept within this (rad/s) so that a wheel spinning in the air with
// full torque stays a number.
inline constexpr double kMaxSpin = 2000.0;

struct Params {
    double radius = 0.5;
    double mass = 20.0;
    double dampingRate = 0.25;
    double motorTorque = 0.0;
    double brakeTorque = 0.0;
    WheelFrictionCurve forward;
    WheelFrictionCurve sideways;
};

// What the ground gives the wheel for this step.
struct Contact {
    double load = 0.0;        // N pressing the tyre onto the ground
    double vx = 0.0;          // contact velocity along the wheel's ground forward axis, m/s
    double vy = 0.0;          // and along its ground sideways (right) axis
    double invMassX = 0.0;    // the car's share of inverse mass at this wheel along forward
    double invMassY = 0.0;    // and sideways, 1/kg (0: the body cannot move that way)
};

struct Result {
    double fx = 0.0;          // mean tyre force along forward over the step, N
    double fy = 0.0;          // and along sideways
    double forwardSlip = 0.0;   // at the end of the step
    double sidewaysSlip = 0.0;  // slip angle in radians, positive when sliding right
};

double inertia(const Params& p);

// Advances `spin` (rad/s, positive rolls forward) over dt in `slices` parts.
// Without a contact the wheel spins free in the air.
Result integrate(const Params& p, double& spin, const Contact* contact, double dt, int slices);

}  // namespace eng::wheelsim
