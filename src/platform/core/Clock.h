#pragma once
// The local clock as a tick count: 100-nanosecond ticks since
// 0001-01-01 00:00 local time, the format the game's saved timers use.
//
// Given a start (--clock, and every headless run) the clock reads that start
// plus the real time since launch; a headless run feeds real time in step
// with game time, so its clock is the same however fast it goes.

#include <cstdint>
#include <string>

namespace eng {

class Time;

class Clock {
public:
    static constexpr std::uint64_t kTicksPerSecond = 10'000'000ull;
    // Ticks from 0001-01-01 to 1970-01-01.
    static constexpr std::uint64_t kUnixEpochTicks = 621'355'968'000'000'000ull;

    // The machine's local time now.
    static std::uint64_t machineNowTicks();
    static std::string toText(std::uint64_t ticks) { return std::to_string(ticks); }
    // Parses the decimal text of an unsigned 64-bit tick count; false on
    // anything else (empty, signs, spaces, overflow).
    static bool parse(const std::string& text, std::uint64_t& ticks);

    // Follow the machine's clock (windowed play).
    void useMachineClock() { followGameTime_ = false; }
    // Start at `startTicks` and advance with the engine's real time.
    void startAt(const Time& time, std::uint64_t startTicks) {
        time_ = &time;
        start_ = startTicks;
        followGameTime_ = true;
    }
    std::uint64_t nowTicks() const;
    std::string nowText() const { return toText(nowTicks()); }

private:
    const Time* time_ = nullptr;
    std::uint64_t start_ = 0;
    bool followGameTime_ = false;
};

}  // namespace eng
