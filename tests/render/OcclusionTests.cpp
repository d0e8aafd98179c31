// The occlusion map may only ever call a box hidden when it is: a box left
// out that shows would be a hole in the street. Checked on cases a city
// street has (behind a block, over it, past its edge, through the gap
// between two blocks, behind two blocks that touch) and against rays cast
// to points all over random boxes. No GL needed.
#include "platform/render/Occlusion.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace {

using Box = std::pair<glm::vec3, glm::vec3>;

// Eye at the origin looking along +z (the renderer's camera-relative space
// with the camera turned to face +z), 60 degrees high, 16:9.
glm::mat4 viewProj(float pitchDeg = 0.0f) {
    const glm::mat4 view = glm::lookAt(glm::vec3(0.0f),
                                       glm::vec3(0.0f, -std::sin(glm::radians(pitchDeg)), std::cos(glm::radians(pitchDeg))),
                                       glm::vec3(0.0f, 1.0f, 0.0f));
    return glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 1000.0f) * view;
}

eng::OcclusionMap mapOf(const std::vector<Box>& solids, const glm::mat4& vp, const glm::mat4& place = glm::mat4(1.0f)) {
    eng::OcclusionMap map;
    map.reset(vp, 53, 30);
    for (const Box& b : solids) map.addBox(place, b.first, b.second);
    return map;
}

TEST(OcclusionMap, ABoxIsHiddenOnlyWhileSolidsCoverAllOfIt) {
    // Blocks beside and ahead of an eye 4 m up (the eye is the origin: the
    // ground is at y = -4).
    const Box block{{-6.0f, -4.0f, 20.0f}, {6.0f, 6.0f, 30.0f}};
    const Box left{{-14.0f, -4.0f, 20.0f}, {-1.0f, 6.0f, 30.0f}}, right{{1.0f, -4.0f, 20.0f}, {14.0f, 6.0f, 30.0f}};
    const Box overlapping{{-2.0f, -4.0f, 20.0f}, {14.0f, 6.0f, 30.0f}};
    struct Case {
        const char* what;
        std::vector<Box> solids;
        Box box;
        bool hidden;
    } cases[] = {
        {"straight behind a block", {block}, {{-3.0f, -3.0f, 50.0f}, {3.0f, 3.0f, 51.0f}}, true},
        {"behind it but taller: its top shows over it", {block}, {{-3.0f, -3.0f, 50.0f}, {3.0f, 14.0f, 51.0f}}, false},
        {"behind it but wider: its end shows past it", {block}, {{-3.0f, -3.0f, 50.0f}, {18.0f, 3.0f, 51.0f}}, false},
        {"in front of the block", {block}, {{-3.0f, -3.0f, 15.0f}, {3.0f, 3.0f, 16.0f}}, false},
        {"from inside the block out behind it", {block}, {{-3.0f, -3.0f, 28.0f}, {3.0f, 3.0f, 40.0f}}, true},
        {"from before the block into it", {block}, {{-3.0f, -3.0f, 18.0f}, {3.0f, 3.0f, 25.0f}}, false},
        {"behind the gap between two blocks", {left, right}, {{-3.0f, -3.0f, 50.0f}, {3.0f, 3.0f, 51.0f}}, false},
        {"behind two blocks that overlap", {left, overlapping}, {{-3.0f, -3.0f, 50.0f}, {3.0f, 3.0f, 51.0f}}, true},
        {"behind the eye", {block}, {{-3.0f, -3.0f, -40.0f}, {3.0f, 3.0f, -39.0f}}, false},
        {"reaching behind the eye", {block}, {{-3.0f, -3.0f, -1.0f}, {3.0f, 3.0f, 51.0f}}, false},
        {"a block round the eye hides nothing", {{{-5.0f, -5.0f, -5.0f}, {5.0f, 5.0f, 60.0f}}}, {{-1.0f, -1.0f, 50.0f}, {1.0f, 1.0f, 51.0f}}, false},
        {"no solids at all", {}, {{-3.0f, -3.0f, 50.0f}, {3.0f, 3.0f, 51.0f}}, false},
    };
    const glm::mat4 vp = viewProj();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mapOf(c.solids, vp).hides(glm::mat4(1.0f), c.box.first, c.box.second), c.hidden);
    }
}

TEST(OcclusionMap, BoxesAreTakenThroughTheirPlacing) {
    // The same street in a mesh's own axes, put 100 m on and mirrored in x:
    // what the placing does to the solids it does to the boxes tried.
    const glm::mat4 place = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -100.0f)), glm::vec3(-1.0f, 1.0f, 1.0f));
    const Box block{{-2.0f, -4.0f, 120.0f}, {10.0f, 6.0f, 130.0f}};  // x -10..2 once mirrored
    const eng::OcclusionMap map = mapOf({block}, viewProj(), place);
    EXPECT_TRUE(map.hides(place, {1.0f, -3.0f, 150.0f}, {7.0f, 3.0f, 151.0f}));
    EXPECT_FALSE(map.hides(place, {-7.0f, -3.0f, 150.0f}, {-1.0f, 3.0f, 151.0f})) << "beside the block once mirrored";
}

// A box the map calls hidden has every one of many points on and in it
// that are in the picture behind some solid: the ray from the eye meets a
// solid before the point.
TEST(OcclusionMap, NothingItHidesCanBeSeen) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    auto between = [&](float a, float b) { return a + (b - a) * u(rng); };
    auto rayMeets = [](glm::vec3 to, const Box& b) {
        float t0 = 0.0f, t1 = 1.0f;
        for (int a = 0; a < 3; ++a) {
            if (std::abs(to[a]) < 1e-9f) {
                if (0.0f < b.first[a] || 0.0f > b.second[a]) return false;
                continue;
            }
            float p = b.first[a] / to[a], q = b.second[a] / to[a];
            if (p > q) std::swap(p, q);
            t0 = std::max(t0, p);
            t1 = std::min(t1, q);
        }
        return t0 <= t1 && t0 < 1.0f;
    };
    int hidden = 0, tried = 0;
    for (float pitch : {0.0f, 20.0f, 50.0f}) {
        const glm::mat4 vp = viewProj(pitch);
        for (int round = 0; round < 60; ++round) {
            std::vector<Box> solids;
            for (int k = 0; k < 8; ++k) {
                const float side = u(rng) < 0.5f ? -1.0f : 1.0f;
                const glm::vec3 lo(side > 0 ? between(3.0f, 20.0f) : -between(20.0f, 40.0f), -4.0f, between(5.0f, 120.0f));
                solids.push_back({lo, lo + glm::vec3(between(3.0f, 20.0f), between(2.0f, 40.0f), between(3.0f, 30.0f))});
            }
            const eng::OcclusionMap map = mapOf(solids, vp);
            for (int q = 0; q < 40; ++q) {
                const glm::vec3 lo(between(-60.0f, 60.0f), between(-4.0f, 30.0f), between(10.0f, 200.0f));
                const Box box{lo, lo + glm::vec3(between(0.5f, 12.0f), between(0.5f, 12.0f), between(0.5f, 12.0f))};
                ++tried;
                if (!map.hides(glm::mat4(1.0f), box.first, box.second)) continue;
                ++hidden;
                for (int p = 0; p < 200; ++p) {
                    const glm::vec3 at(between(box.first.x, box.second.x), between(box.first.y, box.second.y),
                                       between(box.first.z, box.second.z));
                    const glm::vec4 c = vp * glm::vec4(at, 1.0f);
                    if (std::abs(c.x) > c.w || std::abs(c.y) > c.w) continue;  // out of the picture
                    bool behind = false;
                    for (const Box& s : solids) behind = behind || rayMeets(at, s);
                    ASSERT_TRUE(behind) << "a point of a box called hidden in sight, round " << round << ", pitch " << pitch;
                }
            }
        }
    }
    EXPECT_GT(hidden, tried / 20) << "the map hides something";
}

}  // namespace
