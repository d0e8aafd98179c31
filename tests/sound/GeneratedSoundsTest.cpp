// The generated clips: all there, in range, audible, and loops that close
// without a click.
#include "scene/Sounds.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

bool isLoop(const std::string& name) { return name.rfind("engine", 0) == 0 || name.rfind("music", 0) == 0; }

TEST(GeneratedSounds, NamingATuneCostsNothingUntilItIsPlayed) {
    auto tune = scene::sounds::clip("music_run_2");
    EXPECT_FALSE(tune->made());
    EXPECT_GT(tune->length(), 30.0);
    EXPECT_LT(tune->length(), 60.0);
    EXPECT_EQ(scene::sounds::clip("music_run_2"), tune);  // one shared clip a name
}

TEST(GeneratedSounds, EveryClipIsAudibleInRangeAndLoopsCloseCleanly) {
    for (const auto& name : scene::sounds::names()) {
        SCOPED_TRACE(name);
        auto c = scene::sounds::clip(name);
        const std::size_t announced = c->frames();
        const auto& s = c->data();
        ASSERT_EQ(s.size(), announced);
        ASSERT_GT(s.size(), 1000u);
        double peak = 0.0, sum = 0.0;
        for (float v : s) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, double(std::fabs(v)));
            sum += double(v) * v;
        }
        EXPECT_LE(peak, 1.0);
        EXPECT_GT(std::sqrt(sum / double(s.size())), 0.02);  // not silent
        if (!isLoop(name)) continue;
        // The step from the last sample back to the first is no bigger than
        // the steps the clip takes around it.
        double local = 0.0;
        for (std::size_t i = 1; i < 256; ++i) {
            local = std::max(local, double(std::fabs(s[i] - s[i - 1])));
            local = std::max(local, double(std::fabs(s[s.size() - i] - s[s.size() - i - 1])));
        }
        EXPECT_LE(std::fabs(s.front() - s.back()), 1.5 * local + 1e-3);
    }
}

}  // namespace
