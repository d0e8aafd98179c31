#pragma once
// The hand brake of the rear wheels: holds only in the steps its input is held.

class CarControl;

class HandBraking {
public:
    bool isHandBraked = false;
    CarControl* m_Car = nullptr;

    void doHandBrake();
};
