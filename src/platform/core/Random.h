#pragma once
// The uniform random source, seeded once per launch.
//
// The generator and both distributions are written out here rather than taken
// from <random>'s distributions, whose results differ between standard
// libraries: the same seed must give the same run in every build.

#include <cstdint>

namespace eng {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    // Uniform real in [a, b], both ends possible.
    double range(double a, double b);
    // Uniform integer in [a, b], both ends included.
    int rangeInt(int a, int b);
    // Uniform real in [0, 1].
    double value() { return range(0.0, 1.0); }

    std::uint64_t next();  // raw 64 bits

private:
    std::uint64_t seed_ = 0;
    std::uint64_t s_[4] = {};
};

}  // namespace eng
