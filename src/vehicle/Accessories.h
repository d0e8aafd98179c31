#pragma once
// The car's driver-aid set: the anti-lock switch of the brakes and the
// optional aids its scene set-up puts on the car.

class Car;
class TCSSystem;
class EPSSystem;
class Nitro;
class Wings;

class Accessories {
public:
    bool hasABS = true;
    Car* car = nullptr;
    TCSSystem* tcsSystem = nullptr;
    EPSSystem* epsSystem = nullptr;
    Nitro* nitro = nullptr;
    Wings* wings = nullptr;

    void OnEnabled();  // looks the aids up on the car
    void enableEPS();
    void disableEPS();
};
