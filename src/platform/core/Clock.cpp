#include "platform/core/Clock.h"

#include "platform/core/Parse.h"
#include "platform/core/Time.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace eng {

std::uint64_t Clock::machineNowTicks() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::int64_t unixMicros = duration_cast<microseconds>(now.time_since_epoch()).count();
    const std::time_t secs = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&secs, &local);
    const std::int64_t offsetSeconds = local.tm_gmtoff;  // local = UTC + offset
    const std::int64_t ticks = static_cast<std::int64_t>(kUnixEpochTicks) + unixMicros * 10 +
                               offsetSeconds * static_cast<std::int64_t>(kTicksPerSecond);
    return static_cast<std::uint64_t>(ticks);
}

bool Clock::parse(const std::string& text, std::uint64_t& ticks) { return parseDecimal(text, ticks); }

std::uint64_t Clock::nowTicks() const {
    if (followGameTime_ && time_) {
        // Rounded: real time is a sum of frame lengths, and 120 frames of 1/60 s
        // must read as exactly two seconds, not one tick short of them.
        return start_ + static_cast<std::uint64_t>(std::llround(time_->realtime() * static_cast<double>(kTicksPerSecond)));
    }
    return machineNowTicks();
}

}  // namespace eng
