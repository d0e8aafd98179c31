// Faces left out of the generated meshes because no camera sees them: every
// one that goes must be out of every camera's picture, wherever along the
// road the camera stands, and the ones that plainly never show must go.
#include "scene/LookMeshBuilder.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>
#include <set>
#include <tuple>
#include <vector>

namespace {

using scene::look::MeshBuilder;
using scene::look::rgb;
using scene::look::Viewpoint;
using glm::vec3;

// A wide landscape camera, a high one looking steeply down on an upright
// phone (it sees a little behind itself), and a low one.
const std::vector<Viewpoint> kViews = {
    {12.0f, 28.0f, std::tan(glm::radians(35.0f)), std::tan(glm::radians(35.0f)) * 16.0f / 9.0f},
    {36.0f, 42.0f, std::tan(glm::radians(60.0f)), std::tan(glm::radians(60.0f)) * 0.45f},
    {4.4f, 11.0f, std::tan(glm::radians(30.0f)), std::tan(glm::radians(30.0f)) * 16.0f / 9.0f},
};
constexpr float kXMin = -2.0f, kXMax = 2.0f;

// Roadside things: blocks beside the road and a gantry over it, rocks
// turned every way, a lamp arm hanging over the kerb.
void roadside(MeshBuilder& mb) {
    const auto wall = rgb(0x998877);
    for (float side : {-1.0f, 1.0f}) {
        mb.box({side * 30.0f, 20.0f, 40.0f}, {10.0f, 40.0f, 20.0f}, wall);   // taller than every camera
        mb.box({side * 24.0f, 3.0f, 90.0f}, {4.0f, 6.0f, 8.0f}, wall);
        mb.box({side * 19.0f, 7.8f, 60.0f}, {2.4f, 0.3f, 0.4f}, wall);     // seen from below by the low camera
        for (int i = 0; i < 6; ++i) {
            mb.push();
            mb.translate({side * (20.0f + 3.0f * static_cast<float>(i)), 0.0f, 10.0f + 15.0f * static_cast<float>(i)});
            mb.rotateY(37.0f * static_cast<float>(i));
            mb.taper({0.0f, 0.0f, 0.0f}, {3.0f, 2.0f, 2.5f}, 0.7f, 0.5f, 0.8f, wall, wall);
            mb.pop();
        }
    }
    mb.box({0.0f, 10.4f, 75.0f}, {36.0f, 0.5f, 0.5f}, wall);
    mb.sphere({-25.0f, 4.0f, 120.0f}, {3.0f, 3.0f, 3.0f}, 8, 4, wall);
}

using Key = std::tuple<float, float, float, float, float, float, float, float, float>;
std::set<Key> keys(const eng::Mesh& m) {
    std::set<Key> out;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        out.insert({a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z});
    }
    return out;
}

// Triangles of the mesh facing `normal` on the plane through `point`, within
// the fixture's blocks (|x| > 19).
int facesOn(const eng::Mesh& m, vec3 normal, vec3 point) {
    int n = 0;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        const vec3 mid = (a + b + c) / 3.0f;
        if (glm::dot(m.normals[m.indices[t]], normal) > 0.999f && std::abs(glm::dot(mid - point, normal)) < 0.01f &&
            std::abs(mid.x) > 19.5f && (normal.x != 0.0f || std::abs(mid.x - point.x) < 5.1f))
            ++n;
    }
    return n;
}

// Whether a camera at `eye`, looking down by the viewpoint's pitch, sees any
// of the triangle's front: the triangle clipped against the whole view volume.
bool seenFrom(const std::array<vec3, 3>& tri, vec3 eye, const Viewpoint& v) {
    const vec3 n = glm::cross(tri[1] - tri[0], tri[2] - tri[0]);
    if (glm::dot(n, eye - tri[0]) <= 0.0f) return false;
    const float s = std::sin(glm::radians(v.pitchDeg)), c = std::cos(glm::radians(v.pitchDeg));
    const vec3 fwd(0.0f, -s, c), up(0.0f, c, s), right(1.0f, 0.0f, 0.0f);
    // In the camera's axes (x right, y up, z depth); inside where g(q) >= 0.
    std::array<vec3, 9> poly{}, next{};
    std::size_t count = 0;
    for (const vec3& p : tri) poly[count++] = {glm::dot(p - eye, right), glm::dot(p - eye, up), glm::dot(p - eye, fwd)};
    const std::array<glm::vec4, 5> planes = {glm::vec4(0, 0, 1, -0.3f), glm::vec4(-1, 0, v.tanHalfH, 0), glm::vec4(1, 0, v.tanHalfH, 0),
                                             glm::vec4(0, -1, v.tanHalfV, 0), glm::vec4(0, 1, v.tanHalfV, 0)};
    for (const glm::vec4& g : planes) {
        std::size_t out = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const vec3 a = poly[i], b = poly[(i + 1) % count];
            const float va = glm::dot(vec3(g), a) + g.w, vb = glm::dot(vec3(g), b) + g.w;
            if (va >= 0.0f) next[out++] = a;
            if ((va >= 0.0f) != (vb >= 0.0f)) next[out++] = a + (b - a) * (va / (va - vb));
        }
        poly = next;
        count = out;
        if (count == 0) return false;
    }
    return true;
}

TEST(LookUnseenFaces, NothingACameraSeesIsLeftOut) {
    MeshBuilder all, kept;
    roadside(all);
    roadside(kept);
    kept.dropUnseen(kViews, kXMin, kXMax);
    const eng::MeshPtr full = all.build("full"), culled = kept.build("culled");
    const std::set<Key> before = keys(*full), after = keys(*culled);
    std::vector<std::array<vec3, 3>> dropped;
    for (const Key& k : before)
        if (!after.count(k)) {
            const auto [ax, ay, az, bx, by, bz, cx, cy, cz] = k;
            dropped.push_back({vec3(ax, ay, az), vec3(bx, by, bz), vec3(cx, cy, cz)});
        }
    // Of the tall block right of the road: its far side, its far end and
    // its roof above every camera go; its side towards the road and its
    // near end stay. Likewise on the left.
    for (float side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(side);
        EXPECT_EQ(facesOn(*culled, {side, 0, 0}, {side * 35.0f, 0, 0}), 0);
        EXPECT_EQ(facesOn(*culled, {0, 0, 1}, {side * 30.0f, 20.0f, 50.0f}), 0);
        EXPECT_EQ(facesOn(*culled, {0, 1, 0}, {side * 30.0f, 40.0f, 40.0f}), 0);
        EXPECT_EQ(facesOn(*culled, {-side, 0, 0}, {side * 25.0f, 0, 0}), 2);
        EXPECT_EQ(facesOn(*culled, {0, 0, -1}, {side * 30.0f, 20.0f, 30.0f}), 2);
        // The low block's roof is below the cameras and stays.
        EXPECT_EQ(facesOn(*culled, {0, 1, 0}, {side * 24.0f, 6.0f, 90.0f}), 2);
    }
    // Each camera anywhere from far back to past the whole fixture, a
    // little off its height and to either side of the middle.
    auto seenAnywhere = [](const std::array<vec3, 3>& tri) {
        for (const Viewpoint& v : kViews)
            for (float x : {kXMin, 0.0f, kXMax})
                for (float y : {v.height - 0.5f, v.height + 0.5f})
                    for (float z = -300.0f; z < 160.0f; z += 0.5f)
                        if (seenFrom(tri, {x, y, z}, v)) return true;
        return false;
    };
    int seen = 0;
    for (const auto& tri : dropped)
        if (seenAnywhere(tri)) {
            ++seen;
            ADD_FAILURE() << "left out but seen: (" << tri[0].x << ", " << tri[0].y << ", " << tri[0].z << ") ("
                          << tri[1].x << ", " << tri[1].y << ", " << tri[1].z << ") (" << tri[2].x << ", " << tri[2].y << ", "
                          << tri[2].z << ")";
        }
    EXPECT_EQ(seen, 0);
}

// Far scenery around the camera: only what faces the middle stays.
TEST(LookUnseenFaces, FarSceneryKeepsTheFacesTowardsTheMiddle) {
    MeshBuilder mb;
    mb.box({0.0f, 40.0f, 950.0f}, {40.0f, 90.0f, 40.0f}, rgb(0x808080));
    mb.dropFacingAway({0.0f, 0.0f, 0.0f}, {0.0f, 50.0f, 0.0f});
    const eng::MeshPtr m = mb.build("far");
    ASSERT_EQ(m->indices.size(), 6u) << "the face towards the middle, nothing else";
    EXPECT_LT(m->normals[m->indices[0]].z, -0.99f);
}

// Towers behind a row of blocks along the road, with gaps between the
// blocks: the windows the row hides from every eye go, none that shows
// through a gap or over the row.
TEST(LookUnseenFaces, WhatTheRowAlongTheRoadHidesFromEveryEyeGoes) {
    constexpr float kPeriod = 150.0f, kReach = 250.0f, kTop = 30.0f, kX0 = -3.0f, kX1 = 3.0f;
    std::vector<std::pair<vec3, vec3>> row;
    MeshBuilder all, kept;
    for (MeshBuilder* mb : {&all, &kept}) {
        row.clear();
        for (float z = 0.0f; z < kPeriod - 10.0f; z += 30.0f) {
            const float h = z < 60.0f ? 14.0f : 26.0f, len = 24.0f;  // a gap of 6 m after each
            mb->box({32.0f, h * 0.5f, z + len * 0.5f}, {14.0f, h, len}, rgb(0x777777));
            row.emplace_back(vec3(25.0f, 0.0f, z), vec3(39.0f, h, z + len));
        }
        for (float z = 5.0f; z < kPeriod; z += 40.0f)
            for (float y = 2.0f; y < 40.0f; y += 4.0f)
                for (float dz = 0.0f; dz < 12.0f; dz += 3.0f)
                    mb->quadToward({50.0f, y, z + dz}, {50.0f, y, z + dz + 2.0f}, {50.0f, y + 1.6f, z + dz + 2.0f},
                                   {50.0f, y + 1.6f, z + dz}, vec3(-1, 0, 0), rgb(0x334455));
    }
    kept.dropHiddenBehind(row, kPeriod, kX0, kX1, kTop, kReach);
    const eng::MeshPtr full = all.build("full"), culled = kept.build("culled");
    const std::set<Key> after = keys(*culled);
    // Whether the segment from p to the eye runs through a block (or one a
    // tile before).
    auto blocked = [&](vec3 p, vec3 eye) {
        for (const auto& [lo, hi] : row)
            for (float copy : {-kPeriod, 0.0f}) {
                const vec3 l = lo + vec3(0, 0, copy), h = hi + vec3(0, 0, copy), d = eye - p;
                float t0 = 0.0f, t1 = 1.0f;
                for (int k = 0; k < 3; ++k) {
                    if (std::abs(d[k]) < 1e-6f) {
                        if (p[k] <= l[k] || p[k] >= h[k]) t1 = -1.0f;
                        continue;
                    }
                    float a = (l[k] - p[k]) / d[k], b = (h[k] - p[k]) / d[k];
                    if (a > b) std::swap(a, b);
                    t0 = std::max(t0, a);
                    t1 = std::min(t1, b);
                }
                if (t0 < t1) return true;
            }
        return false;
    };
    int dropped = 0, seen = 0;
    for (const Key& k : keys(*full)) {
        if (after.count(k)) continue;
        ++dropped;
        const auto [ax, ay, az, bx, by, bz, cx, cy, cz] = k;
        const vec3 a(ax, ay, az), b(bx, by, bz), c(cx, cy, cz);
        const vec3 points[] = {a, b, c, (a + b) * 0.5f, (b + c) * 0.5f, (c + a) * 0.5f, (a + b + c) / 3.0f};
        bool shows = false;
        for (const vec3& p : points)
            for (float x : {kX0, 0.0f, kX1})
                for (float y : {2.0f, kTop * 0.5f, kTop})
                    for (float z = std::max(p.z - kReach, -kPeriod); z <= p.z && !shows; z += 0.5f)
                        shows = !blocked(p, {x, y, z});
        if (shows) {
            ++seen;
            ADD_FAILURE() << "left out but seen: (" << a.x << ", " << a.y << ", " << a.z << ")";
        }
    }
    EXPECT_EQ(seen, 0);
    // Only tower windows go, a good part of the lower floors; none above
    // the row's tallest block.
    EXPECT_GT(dropped, 40);
    EXPECT_EQ(facesOn(*culled, {-1, 0, 0}, {50.0f, 0, 0}) + dropped, facesOn(*full, {-1, 0, 0}, {50.0f, 0, 0}));
    auto above = [](const eng::Mesh& m) {
        int n = 0;
        for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3)
            if (m.positions[m.indices[t]].x > 49.0f && m.positions[m.indices[t]].y > 26.0f) ++n;
        return n;
    };
    EXPECT_EQ(above(*culled), above(*full));
}

}  // namespace
