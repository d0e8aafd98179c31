/*
 * Turns a 64-bit seed into a repeatable stream of numbers. reseed() spreads the seed over four
 * words of state, next() steps that state, and range() and rangeInt() shape its raw output. Each
 * draw moves the one shared stream, so the order of calls decides the later results.
 */
#include "platform/core/Random.h"

namespace eng {

namespace {
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::reseed(std::uint64_t seed) {
    seed_ = seed;
    std::uint64_t x = seed;
    for (auto& s : s_) s = splitmix(x);
}

// xoshiro256**: small, fast and well tested.
std::uint64_t Random::next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

double Random::range(double a, double b) {
    // 53 random bits over 2^53 - 1 steps, so both 0 and 1 can come out.
    constexpr double kMax = 9007199254740991.0;  // 2^53 - 1
    const double u = static_cast<double>(next() >> 11) / kMax;
    return a + (b - a) * u;
}

int Random::rangeInt(int a, int b) {
    if (b < a) {
        const int t = a;
        a = b;
        b = t;
    }
    // Widened to 64 bits because b - a can overflow an int; the full int range gives a span of
    // 2^32. For 1 to 6 the span is 6 and limit is UINT64_MAX - 3, a multiple of 6.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a) + 1;
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do {
        r = next();
    } while (r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(r % span));
}

}  // namespace eng
