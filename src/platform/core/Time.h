#pragma once
// Game time, the physics step and real time.
//
// deltaTime() is the length of the current phase: the physics step inside
// physics-step work, the frame otherwise, so per-step code and per-frame code
// can both read "the step's duration" from one place.

#include <cstdint>

namespace eng {

class Time {
public:
    double deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    double frameDeltaTime() const { return deltaTime_; }
    double fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(double s) { fixedDeltaTime_ = s; }
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }

    double time() const { return time_; }          // game seconds at this frame
    double realtime() const { return realtime_; }  // real seconds since launch
    std::uint64_t frameCount() const { return frameCount_; }
    std::uint64_t fixedStepCount() const { return fixedSteps_; }
    bool inFixedStep() const { return inFixedStep_; }

    double timeScale() const { return timeScale_; }
    void setTimeScale(double s) { timeScale_ = s < 0.0 ? 0.0 : s; }

    // A frame longer than this is counted as this long: after a hitch the
    // game runs slow instead of jumping.
    double maxDeltaTime() const { return maxDeltaTime_; }
    void setMaxDeltaTime(double s) { maxDeltaTime_ = s; }
    int maxStepsPerFrame() const { return maxSteps_; }
    void setMaxStepsPerFrame(int n) { maxSteps_ = n < 1 ? 1 : n; }

    // Driven by the engine's frame.
    void beginFrame(double realDelta);
    // Number of physics steps due this frame; consumes them from the accumulator.
    int takeFixedSteps();
    void setInFixedStep(bool b) { inFixedStep_ = b; }
    void countFixedStep() { ++fixedSteps_; }

private:
    double deltaTime_ = 0.0;
    double unscaledDeltaTime_ = 0.0;
    double fixedDeltaTime_ = 0.02;
    double time_ = 0.0;
    double realtime_ = 0.0;
    double accumulator_ = 0.0;
    double timeScale_ = 1.0;
    double maxDeltaTime_ = 0.1;
    int maxSteps_ = 5;
    std::uint64_t frameCount_ = 0;
    std::uint64_t fixedSteps_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace eng
