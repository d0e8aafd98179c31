#include "platform/render/Occlusion.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kNone = 3.0e38f;
// Nearer than this to the eye's plane a box's corners leave it out: its
// projection would wrap round.
constexpr float kNearW = 0.05f;

// False when a corner is too near the eye's plane or behind it.
bool project(const glm::mat4& viewProj, const glm::mat4& toCamera, glm::vec3 lo, glm::vec3 hi, OcclusionMap::OnScreen& out) {
    for (int k = 0; k < 8; ++k) {
        const glm::vec4 c =
            viewProj * (toCamera * glm::vec4((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z, 1.0f));
        if (c.w < kNearW) return false;
        out.nearest = std::min(out.nearest, c.w);
        out.minX = std::min(out.minX, c.x / c.w);
        out.maxX = std::max(out.maxX, c.x / c.w);
        out.minY = std::min(out.minY, c.y / c.w);
        out.maxY = std::max(out.maxY, c.y / c.w);
    }
    return true;
}

}  // namespace

void OcclusionMap::reset(const glm::mat4& viewProj, int columns, int rows) {
    viewProj_ = viewProj;
    wRow_ = glm::vec4(viewProj[0][3], viewProj[1][3], viewProj[2][3], viewProj[3][3]);
    cols_ = std::max(1, columns);
    rows_ = std::max(1, rows);
    solids_ = 0;
    depth_.assign(static_cast<std::size_t>(cols_ * rows_), kNone);
    // The ray through a point of the screen, as a point of the far plane in
    // homogeneous form: linear across the screen, and any positive multiple
    // of a ray is the same ray for what follows.
    // A perspective's far plane has one homogeneous w all over, so the rays
    // stay linear across the screen after the division.
    const glm::mat4 inv = glm::inverse(viewProj);
    const glm::vec4 base = inv * glm::vec4(-1.0f, -1.0f, 1.0f, 1.0f);
    const glm::vec4 dx = inv * glm::vec4(2.0f / static_cast<float>(cols_), 0.0f, 0.0f, 0.0f);
    const glm::vec4 dy = inv * glm::vec4(0.0f, 2.0f / static_cast<float>(rows_), 0.0f, 0.0f);
    rayBase_ = glm::vec3(base) / base.w;
    rayDx_ = glm::vec3(dx) / base.w;
    rayDy_ = glm::vec3(dy) / base.w;
}

void OcclusionMap::addBox(const glm::mat4& toCamera, glm::vec3 lo, glm::vec3 hi) {
    lo += 0.01f;
    hi -= 0.01f;
    if (cols_ == 0 || glm::any(glm::greaterThan(lo, hi))) return;
    OnScreen b;
    if (!project(viewProj_, toCamera, lo, hi, b)) return;
    if (solids_ > 0 && covered(b)) return;  // the solids before it hide it already: it adds nothing
    // Grid corners inside the box's bounds on screen; only they can meet it.
    const int i0 = std::max(0, static_cast<int>(std::ceil((b.minX + 1.0f) * 0.5f * static_cast<float>(cols_))));
    const int i1 = std::min(cols_, static_cast<int>(std::floor((b.maxX + 1.0f) * 0.5f * static_cast<float>(cols_))));
    const int j0 = std::max(0, static_cast<int>(std::ceil((b.minY + 1.0f) * 0.5f * static_cast<float>(rows_))));
    const int j1 = std::min(rows_, static_cast<int>(std::floor((b.maxY + 1.0f) * 0.5f * static_cast<float>(rows_))));
    if (i1 <= i0 || j1 <= j0) return;  // covers no whole cell
    const glm::mat4 toMesh = glm::inverse(toCamera);
    const glm::vec3 eye(toMesh * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    if (glm::all(glm::greaterThanEqual(eye, lo)) && glm::all(glm::lessThanEqual(eye, hi))) return;
    const glm::mat3 turn(toMesh);
    const int w = i1 - i0 + 1;
    scratch_.resize(static_cast<std::size_t>(w * (j1 - j0 + 1)));
    // The rays are linear across the grid, and so are they in mesh space.
    const glm::vec3 r0 = rayBase_ + rayDx_ * static_cast<float>(i0) + rayDy_ * static_cast<float>(j0);
    const glm::vec3 d0 = turn * r0, ddx = turn * rayDx_, ddy = turn * rayDy_;
    const glm::vec3 wr(wRow_);
    const float w0 = glm::dot(wr, r0), wdx = glm::dot(wr, rayDx_), wdy = glm::dot(wr, rayDy_);
    const glm::vec3 toLo = lo - eye, toHi = hi - eye;
    // Where each corner's ray enters the box (the slab method), as clip w.
    float* out = scratch_.data();
    for (int j = 0; j <= j1 - j0; ++j)
        for (int i = 0; i < w; ++i) {
            const glm::vec3 d = d0 + ddx * static_cast<float>(i) + ddy * static_cast<float>(j);
            float tNear = 0.0f, tFar = 1e30f;
            for (int a = 0; a < 3; ++a) {
                if (std::abs(d[a]) < 1e-12f) {
                    if (toLo[a] > 0.0f || toHi[a] < 0.0f) tNear = 2e30f;
                    continue;
                }
                const float inv = 1.0f / d[a];
                float u = toLo[a] * inv, v = toHi[a] * inv;
                if (u > v) std::swap(u, v);
                tNear = std::max(tNear, u);
                tFar = std::min(tFar, v);
            }
            *out++ = tNear <= tFar ? tNear * (w0 + wdx * static_cast<float>(i) + wdy * static_cast<float>(j)) + wRow_.w : kNone;
        }
    // A cell is covered when the rays through its four corners all meet the
    // box: the rays that meet a convex solid make a convex set. Along any
    // line on screen the depth of a face is monotonic, so the farthest of
    // the box over the cell is at one of its corners.
    bool any = false;
    for (int j = j0; j < j1; ++j)
        for (int i = i0; i < i1; ++i) {
            const std::size_t s = static_cast<std::size_t>((j - j0) * w + (i - i0));
            const float far =
                std::max(std::max(scratch_[s], scratch_[s + 1]), std::max(scratch_[s + static_cast<std::size_t>(w)], scratch_[s + static_cast<std::size_t>(w) + 1]));
            if (far >= kNone) continue;
            float& cell = depth_[static_cast<std::size_t>(j * cols_ + i)];
            cell = std::min(cell, far);
            any = true;
        }
    if (any) ++solids_;
}

bool OcclusionMap::hides(const glm::mat4& toCamera, glm::vec3 lo, glm::vec3 hi) const {
    OnScreen b;
    return solids_ > 0 && project(viewProj_, toCamera, lo, hi, b) && covered(b);
}

bool OcclusionMap::covered(const OnScreen& b) const {
    if (b.maxX < -1.0f || b.minX > 1.0f || b.maxY < -1.0f || b.minY > 1.0f) return false;
    const int i0 = std::clamp(static_cast<int>(std::floor((b.minX + 1.0f) * 0.5f * static_cast<float>(cols_))), 0, cols_ - 1);
    const int i1 = std::clamp(static_cast<int>(std::floor((b.maxX + 1.0f) * 0.5f * static_cast<float>(cols_))), 0, cols_ - 1);
    const int j0 = std::clamp(static_cast<int>(std::floor((b.minY + 1.0f) * 0.5f * static_cast<float>(rows_))), 0, rows_ - 1);
    const int j1 = std::clamp(static_cast<int>(std::floor((b.maxY + 1.0f) * 0.5f * static_cast<float>(rows_))), 0, rows_ - 1);
    const float limit = b.nearest - 0.01f;  // a centimetre's margin against rounding
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i)
            if (depth_[static_cast<std::size_t>(j * cols_ + i)] >= limit) return false;
    return true;
}

}  // namespace eng
