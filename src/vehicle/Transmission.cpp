/*
 * Chooses a gear from the speed and changes it through neutral. onStart has to run first: it ties
 * the controller's status events to the gear setters and measures the wheel radius on which the
 * top speeds rest. updateCurrentGear looks for the lowest forward gear whose top speed is above
 * the car's, setCurrentGear holds the request back until its timer wraps, and shiftGear then runs
 * as a routine on the controller.
 */
#include "vehicle/Transmission.h"

#include "platform/core/Math.h"
#include "platform/core/Physics.h"
#include "platform/core/Time.h"
#include "run/Car.h"
#include "vehicle/CarControl.h"

#include <climits>
#include <cmath>

void Transmission::onStart(CarControl* car) {
    m_Car = car;
    car->brakingListner.add([this] { neutralListner(); });
    car->forwardListner.add([this] { setGearToFrist(); });
    car->backwardListner.add([this] { setGearToRevers(); });
    car->neutralListner.add([this] { neutralListner(); });
    car->stoppedListner.add([this] { setGearToN(); });
    wheelRadius = static_cast<float>(car->car->motorWheels.front()->wheelCollider->radius);
}

void Transmission::updateCurrentGear() {
    // This also skips the neutral phase of a running change, when currentGear is 0.
    if (currentGear <= 0) return;
    if (m_Car->getCarSpeedVector3().z < 0.0) {
        currentGear = 1;  // rolling backwards in a forward gear: first at once
        return;
    }
    const float speed = m_Car->speedInKmH;
    // The search stops at keys - 3, so a curve of 8 keys gives gear 5 at most.
    const int keys = m_Car->car->GearRation_Curve.length();
    int g = 1;
    while (!(speed < static_cast<float>(gearTopSpeed(getGearRatio(g)))) && g < keys - 3) ++g;
    // Changing down waits until the car is 10 km/h below the lower gear's top.
    if (g < currentGear && speed > static_cast<float>(gearTopSpeed(getGearRatio(g)) - 10)) return;
    setCurrentGear(g);
}

void Transmission::setCurrentGear(int i) {
    if (i == currentGear) return;
    // Requests add up across steps: at 0.02 s a step the 13th passes 0.25 s, the timer wraps to 0
    // and the change goes through.
    blockTimer += static_cast<float>(m_Car->time().fixedDeltaTime());
    if (blockTimer > 0.25f) blockTimer = 0.0f;
    if (blockTimer == 0.0f) m_Car->startRoutine(shiftGear(i));
}

eng::Routine Transmission::shiftGear(int gear) {
    currentGear = 0;
    co_await eng::waitSeconds(shiftSpeed);
    currentGear = gear;
}

void Transmission::setGearToFrist() {
    if (currentGear == 0) setCurrentGear(1);
}

void Transmission::setGearToRevers() {
    if (currentGear == 0) setCurrentGear(-1);
}

void Transmission::setGearToN() { setCurrentGear(0); }

void Transmission::neutralListner() {}

float Transmission::getCurrentGearRatio() { return getGearRatio(currentGear); }

float Transmission::getGearRatio(int gearIndex) {
    return static_cast<float>(m_Car->car->GearRation_Curve.evaluate(gearIndex));
}

int Transmission::gearTopSpeed(float gearRatio) {
    // For example, 6000 rpm with a gear ratio of 3, a differential of 4 and a radius of 0.3 m give
    // 500 wheel turns a minute, about 56.5 km/h, returned as 56.
    const double maxRPM = m_Car->car->engine.maxRPM;
    const double shaft = maxRPM / gearRatio;
    const double wheel = shaft / differentialRatio;
    // The wheel's circumference per minute, in km/h.
    const double speed = wheelRadius * (wheel * eng::kPi * 2.0) * 60.0 / 1000.0;
    PropShaftspeed = static_cast<float>(shaft);
    WheelSpeed = static_cast<float>(wheel);
    mSpeed = static_cast<float>(speed);
    // A negative ratio gives a negative speed, of which only the size counts.
    const double top = std::fabs(speed);
    // A ratio of 0 has no top speed at all.
    if (!(top < static_cast<double>(INT_MAX))) return INT_MAX;
    return static_cast<int>(top);
}

int Transmission::getCurrentGearSpeedRang() {
    if (currentGear == 0) return 0;
    return gearTopSpeed(getGearRatio(currentGear));
}
