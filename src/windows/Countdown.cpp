/*
 * Holds the arithmetic, the text form and the saving of a countdown's start moment. Callers keep
 * the moment in memory and pass it back with the current ticks, so nothing is stored here between
 * calls.
 */
#include "windows/Countdown.h"

#include "platform/core/Clock.h"
#include "platform/core/KeyValueStore.h"

#include <cmath>
#include <cstdio>

namespace countdown {

float secondsLeft(std::uint64_t nowTicks, std::uint64_t startTicks, float msToWait) {
    // There are 10000 ticks to a millisecond: 600,000,000 ticks gone are 60000 ms, which leaves
    // 3540 s of a 3600000 ms wait.
    const std::uint64_t elapsedMs = (nowTicks - startTicks) / 10000u;
    return (msToWait - static_cast<float>(elapsedMs)) / 1000.0f;
}

// The negated comparison also catches NaN, which would fail a plain test for less than zero.
std::string text(float secondsLeft) {
    // A wrapped clock gives a left far below any int: never convert that.
    if (!(secondsLeft >= 0.0f)) return "00:00";
    const long long minutes = static_cast<long long>(secondsLeft) / 60;
    const long long seconds = std::llround(std::fmod(secondsLeft, 60.0f));
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", minutes, seconds);
    return buf;
}

std::uint64_t loadMoment(const eng::KeyValueStore& store, const std::string& key, std::string& logLine,
                         const std::string& tag) {
    // Cleared first because callers take a non-empty line as the sign of an unreadable value; an
    // absent key leaves it empty.
    logLine.clear();
    if (!store.exists(key)) return 0;
    const std::string saved = store.getString(key);
    std::uint64_t ticks = 0;
    if (eng::Clock::parse(saved, ticks)) return ticks;
    logLine = tag + "the saved moment at \"" + key + "\" is not a tick count (\"" + saved.substr(0, 40) +
              "\"); the wait counts as over";
    return 0;
}

std::uint64_t saveMoment(eng::KeyValueStore& store, const std::string& key, std::uint64_t nowTicks) {
    store.setString(key, eng::Clock::toText(nowTicks));
    return nowTicks;
}

}  // namespace countdown
