#include "platform/core/Time.h"

#include <algorithm>

namespace eng {

void Time::beginFrame(double realDelta) {
    realDelta = std::max(0.0, realDelta);
    unscaledDeltaTime_ = realDelta;
    realtime_ += realDelta;
    deltaTime_ = std::min(realDelta, maxDeltaTime_) * timeScale_;
    time_ += deltaTime_;
    accumulator_ += deltaTime_;
    ++frameCount_;
}

int Time::takeFixedSteps() {
    // A tiny tolerance so that 50 frames of 0.02 s give exactly 50 steps
    // despite rounding in the accumulator.
    constexpr double kEps = 1e-9;
    int n = 0;
    while (accumulator_ + kEps >= fixedDeltaTime_ && n < maxSteps_) {
        accumulator_ -= fixedDeltaTime_;
        ++n;
    }
    if (n == maxSteps_ && accumulator_ >= fixedDeltaTime_) {
        // Too far behind: drop the backlog rather than spiral into ever more
        // steps per frame. The game then runs slower than real time.
        accumulator_ = 0.0;
    }
    if (accumulator_ < 0.0) accumulator_ = 0.0;
    return n;
}

}  // namespace eng
