#include "platform/physics/WheelSim.h"

#include <algorithm>
#include <cmath>

namespace eng::wheelsim {

double inertia(const Params& p) { return std::max(0.5 * p.mass * p.radius * p.radius, 1e-4); }

namespace {

double sign(double x) { return x < 0.0 ? -1.0 : 1.0; }

// Brake torque acts like dry friction on the spin: it slows the wheel and can
// hold it, but never turns it the other way.
double applyBrake(double spin, double brakeTorque, double h, double I) {
    if (brakeTorque <= 0.0) return spin;
    const double drop = h * brakeTorque / I;
    if (std::abs(spin) <= drop) return 0.0;
    return spin - sign(spin) * drop;
}

double clampSpin(double spin) { return std::clamp(spin, -kMaxSpin, kMaxSpin); }

}  // namespace

Result integrate(const Params& p, double& spin, const Contact* c, double dt, int slices) {
    Result out;
    if (dt <= 0.0) return out;
    slices = std::max(1, slices);
    const double h = dt / slices;
    const double I = inertia(p);
    const double r = p.radius;

    if (!c || c->load <= 0.0) {
        for (int i = 0; i < slices; ++i) {
            spin += h / I * (p.motorTorque - p.dampingRate * spin);
            spin = clampSpin(applyBrake(spin, p.brakeTorque, h, I));
        }
        return out;
    }

    const double load = c->load;
    const double maxX = load * std::abs(p.forward.extremumValue * p.forward.stiffness);
    const double maxY = load * std::abs(p.sideways.extremumValue * p.sideways.stiffness);
    double vx = c->vx, vy = c->vy;
    double sumX = 0.0, sumY = 0.0;
    for (int i = 0; i < slices; ++i) {
        const double floor = std::max(std::abs(vx), kSlipSpeedFloor);

        // Forces at the start of the slice and how fast they grow with the
        // slip velocity (forward) and the sideways speed.
        const double u = spin * r - vx;
        double fx = load * p.forward.evaluate(u / floor);
        double kx = load * p.forward.slope(u / floor) / floor;
        const double angle = std::atan(vy / floor);
        double fy = -load * p.sideways.evaluate(angle);
        double ky = -load * p.sideways.slope(angle) * floor / (floor * floor + vy * vy);

        // Friction ellipse: both directions share one grip.
        if (maxX > 0.0 && maxY > 0.0) {
            const double q = (fx / maxX) * (fx / maxX) + (fy / maxY) * (fy / maxY);
            if (q > 1.0) {
                const double s = 1.0 / std::sqrt(q);
                fx *= s;
                kx *= s;
                fy *= s;
                ky *= s;
            }
        }

        // Forward, implicit in the slip velocity u = spin * r - vx, which both
        // the wheel's inertia and the car's mass share take part in.
        const double drive = p.motorTorque - p.dampingRate * spin;
        const double K = r * r / I + c->invMassX;
        const double du = (h * r * drive / I - h * K * fx) / (1.0 + h * K * std::max(kx, 0.0));
        double fxNew = std::clamp(fx + kx * du, -maxX, maxX);
        double spinNew = spin + h / I * (drive - r * fxNew);
        if (p.brakeTorque > 0.0) {
            spinNew = applyBrake(spinNew, p.brakeTorque, h, I);
            if (spinNew == 0.0) {
                // Held by the brake: the tyre slides at u = -vx.
                const double f0 = load * p.forward.evaluate(-vx / floor);
                const double k0 = load * p.forward.slope(-vx / floor) / floor;
                const double dvx = h * c->invMassX * f0 / (1.0 + h * c->invMassX * std::max(k0, 0.0));
                fxNew = std::clamp(f0 - k0 * dvx, -maxX, maxX);
            }
        }
        spin = clampSpin(spinNew);
        vx += h * c->invMassX * fxNew;

        // Sideways, implicit in vy: the force never carries the wheel past
        // standing still across.
        const double dvy = h * c->invMassY * fy / (1.0 - h * c->invMassY * std::min(ky, 0.0));
        const double fyNew = std::clamp(fy + ky * dvy, -maxY, maxY);
        vy += h * c->invMassY * fyNew;

        sumX += fxNew;
        sumY += fyNew;
    }
    const double floor = std::max(std::abs(vx), kSlipSpeedFloor);
    out.fx = sumX / slices;
    out.fy = sumY / slices;
    out.forwardSlip = (spin * r - vx) / floor;
    out.sidewaysSlip = std::atan(vy / floor);
    return out;
}

}  // namespace eng::wheelsim
