// Response curves: values at, between and outside the keys, and the key count.
#include "platform/core/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using eng::AnimationCurve;
using eng::Keyframe;

TEST(CurveTest, EvaluatesAtBetweenAndOutsideTheKeys) {
    // A gear-ratio curve as a car would have it: reverse, neutral, three gears.
    const AnimationCurve gears = AnimationCurve::linear({{-1, -3.5}, {0, 0}, {1, 3.5}, {2, 2.2}, {3, 1.5}});
    // With flat tangents the value is 3t² - 2t³, so a quarter of the way in gives 3/16 - 2/64 =
    // 0.15625.
    const AnimationCurve hermite({Keyframe{0, 0, 0, 0}, Keyframe{1, 1, 0, 0}});  // flat tangents: smoothstep
    // Both values are 0, so only the tangents lift the curve. Half way, each adds 0.125 times its
    // slope of 2 times the key distance of 2, or 0.5, which makes 1.
    const AnimationCurve sloped({Keyframe{0, 0, 0, 2}, Keyframe{2, 0, -2, 0}});  // up, then down
    const double inf = std::numeric_limits<double>::infinity();
    // Infinite tangents mark a step: the value stays 5 up to the next key and becomes 7 exactly on
    // it.
    const AnimationCurve stepped({Keyframe{0, 5, 0, inf}, Keyframe{1, 7, inf, 0}});
    const AnimationCurve smooth = AnimationCurve::smooth({{1000, 100}, {3000, 300}, {5000, 340}, {7000, 250}});
    // The cases hold references to the curves above, which must outlive the table.
    struct Case {
        const char* what;
        const AnimationCurve& curve;
        double at, expected;
    };
    const Case cases[] = {
        {"at a key", gears, 1, 3.5},
        {"at a negative key", gears, -1, -3.5},
        {"at the neutral key", gears, 0, 0},
        {"between two linear keys", gears, 1.5, 2.85},
        {"before the first key", gears, -7, -3.5},
        {"after the last key", gears, 12, 1.5},
        {"hermite, a quarter in", hermite, 0.25, 3.0 / 16 - 2.0 / 64},
        {"hermite, half way", hermite, 0.5, 0.5},
        {"tangents lift the middle", sloped, 1, 0.125 * 2 * 2 + 0.125 * 2 * 2},
        {"a step holds the value", stepped, 0.99, 5},
        {"a step reaches the next key", stepped, 1, 7},
        {"smooth through its keys", smooth, 5000, 340},
        {"smooth before its first key", smooth, 0, 100},
    };
    // Half way between the gear keys 3.5 and 2.2 the expected value is 2.85. Outside the keys the
    // nearest end value holds, with no extrapolation.
    for (const Case& c : cases) EXPECT_NEAR(c.curve.evaluate(c.at), c.expected, 1e-9) << c.what;

    // The smooth curve rises through 3000 with the slope of its neighbours.
    const double d = (smooth.evaluate(3001) - smooth.evaluate(2999)) / 2;
    // The neighbours are (1000, 100) and (5000, 340), so the slope is 240 / 4000 = 0.06. It is
    // measured as a difference over two units centred on the key.
    EXPECT_NEAR(d, (340.0 - 100.0) / 4000.0, 1e-4);
}

TEST(CurveTest, CountsItsKeysAndKeepsThemInOrder) {
    AnimationCurve empty;
    EXPECT_EQ(empty.length(), 0);
    // A curve without keys gives 0 instead of failing.
    EXPECT_EQ(empty.evaluate(3), 0.0);

    AnimationCurve c({Keyframe{2, 20, 0, 0}, Keyframe{0, 0, 0, 0}});  // given out of order
    EXPECT_EQ(c.length(), 2);
    EXPECT_EQ(c[0].time, 0.0);
    // addKey returns the index of the new key, here 1 between times 0 and 2. For a time already
    // taken it returns -1 and keeps the old value, so the curve still gives 10 there.
    EXPECT_EQ(c.addKey(1, 10), 1);
    EXPECT_EQ(c.addKey(1, 99), -1) << "a time already taken";
    EXPECT_EQ(c.length(), 3);
    EXPECT_DOUBLE_EQ(c.evaluate(1), 10);
    c.removeKey(1);
    EXPECT_EQ(c.length(), 2);

    const AnimationCurve one({Keyframe{4, 9, 1, 1}});
    // A single key makes a constant; its slopes of 1 have no effect on either side.
    EXPECT_EQ(one.evaluate(-100), 9);
    EXPECT_EQ(one.evaluate(100), 9);
}

}  // namespace
