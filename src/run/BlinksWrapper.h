#pragma once
// A warning blink (ABS or TCS): visible flips every step for `duration`.

class BlinksWrapper {
public:
    bool isVisable = false;
    bool isRunning = false;
    bool stop = false;
    float duration = 1.0f;  // seconds
};
