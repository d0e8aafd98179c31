#pragma once
// The game's countdowns (free coins, bonus time, demo car) share one rule:
// the start moment is saved as the decimal text of a local-clock tick count,
// the time gone is an unsigned difference (so a clock set back before the
// saved moment wraps to a huge number and the wait counts as over), and the
// time left shows as whole minutes, ":" and rounded seconds.

#include <cstdint>
#include <string>

namespace eng {
class KeyValueStore;
}

namespace countdown {

// Seconds left of a wait of `msToWait` milliseconds started at `startTicks`.
float secondsLeft(std::uint64_t nowTicks, std::uint64_t startTicks, float msToWait);

// "MM:SS": minutes truncated, seconds rounded (so 119.6 s reads "01:60").
// Only meaningful for a non-negative time; a negative one reads "00:00".
std::string text(float secondsLeft);

// The moment saved at `key`, or 0 ("never started") when the key is absent
// or holds anything but an unsigned decimal number; the latter is logged
// once, with `tag` in front.
std::uint64_t loadMoment(const eng::KeyValueStore& store, const std::string& key, std::string& logLine,
                         const std::string& tag);

// Saves `nowTicks` at `key` as the start of a new wait and returns it.
std::uint64_t saveMoment(eng::KeyValueStore& store, const std::string& key, std::uint64_t nowTicks);

}  // namespace countdown
