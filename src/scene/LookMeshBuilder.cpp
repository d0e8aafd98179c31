#include "scene/LookMeshBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace scene::look {

namespace {
constexpr float kTau = 6.28318530718f;
}

// Reads 0xRRGGBB with full alpha: 0xff8000 gives red 1.0, green 128/255 (about 0.5) and blue 0.
// Bits above the lowest 24 are ignored.
Color rgb(std::uint32_t hex) {
    return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
            static_cast<float>(hex & 0xff) / 255.0f, 1.0f};
}

// Up to k = 1 the colour is scaled towards black; above 1 it is blended towards white, so no
// channel overshoots. With k = 1.5 a channel of 0.4 becomes 0.4 + 0.6 * 0.5 = 0.7, and k of 2 or
// more gives plain white. Alpha is kept.
Color shade(const Color& c, float k) {
    if (k <= 1.0f) return {c.r * k, c.g * k, c.b * k, c.a};
    const float t = std::min(1.0f, k - 1.0f);
    return {c.r + (1.0f - c.r) * t, c.g + (1.0f - c.g) * t, c.b + (1.0f - c.b) * t, c.a};
}

// Alpha is blended along with the colour. t is not clamped, so values outside 0 to 1 extrapolate.
Color mixc(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Unlike shade(), this multiplies without a limit, so k above 1 can push channels past 1.0.
Color glow(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// ----- transform -----

void MeshBuilder::push() { stack_.push_back(m_); }
// Needs a matching push() before it, because back() on an empty stack is undefined.
void MeshBuilder::pop() {
    m_ = stack_.back();
    stack_.pop_back();
}
// The transform calls multiply on the right, so the one called last acts on a point first. After
// translate(5,0,0) and rotateY(90), the point (1,0,0) turns to (0,0,-1) and then moves to
// (5,0,-1): shapes turn about their own moved origin.
void MeshBuilder::translate(vec3 t) { m_ = glm::translate(m_, t); }
void MeshBuilder::rotateY(float deg) { m_ = glm::rotate(m_, glm::radians(deg), vec3(0, 1, 0)); }
void MeshBuilder::rotateX(float deg) { m_ = glm::rotate(m_, glm::radians(deg), vec3(1, 0, 0)); }
void MeshBuilder::rotateZ(float deg) { m_ = glm::rotate(m_, glm::radians(deg), vec3(0, 0, 1)); }
void MeshBuilder::scale(vec3 s) { m_ = glm::scale(m_, s); }

// The w of 1 lets the translation part of the matrix act on the point.
vec3 MeshBuilder::apply(vec3 p) const { return vec3(m_ * glm::vec4(p, 1.0f)); }

// ----- faces -----

void MeshBuilder::emitTri(vec3 a, vec3 b, vec3 c, const Color& col) {
    vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    if (len < 1e-9f) return;
    n /= len;
    const auto base = static_cast<std::uint32_t>(mesh_.positions.size());
    for (const vec3& p : {a, b, c}) {
        mesh_.positions.push_back(p);
        mesh_.normals.push_back(n);
        mesh_.colors.push_back(col);
    }
    mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2});
    partOf_.push_back(part_);
}

int MeshBuilder::addPart() { return parts_++; }

void MeshBuilder::usePart(int part) { part_ = part >= 0 && part < parts_ ? part : -1; }

void MeshBuilder::addSolid(vec3 lo, vec3 hi) { solids_.emplace_back(glm::min(lo, hi), glm::max(lo, hi)); }

void MeshBuilder::tri(vec3 a, vec3 b, vec3 c, const Color& col) {
    // A mirroring transform turns the winding round; turn it back.
    if (glm::determinant(glm::mat3(m_)) < 0.0f) std::swap(b, c);
    emitTri(apply(a), apply(b), apply(c), col);
}

// Corners go round the outline in order; the split runs along the diagonal from a to c.
void MeshBuilder::quad(vec3 a, vec3 b, vec3 c, vec3 d, const Color& col) {
    tri(a, b, c, col);
    tri(a, c, d, col);
}

// The second quad runs the same corners backwards, giving a face with the opposite normal for
// sheets seen from both sides.
void MeshBuilder::quad2(vec3 a, vec3 b, vec3 c, vec3 d, const Color& col) {
    quad(a, b, c, d, col);
    quad(a, d, c, b, col);
}

namespace {
// A triangle facing away from an inside point, whichever way it was given.
struct Facing {
    // Works in local space, before the transform; a mirroring matrix is dealt with later in tri().
    // The outward vector needs only a rough direction, not unit length, since just the sign of the
    // dot product counts.
    MeshBuilder& mb;
    void tri(vec3 a, vec3 b, vec3 c, vec3 outward, const Color& col) {
        if (glm::dot(glm::cross(b - a, c - a), outward) < 0.0f) std::swap(b, c);
        mb.tri(a, b, c, col);
    }
    // Each half is tested by itself, so a bent quad, or one with two equal corners, still has its
    // halves turned correctly.
    void quad(vec3 a, vec3 b, vec3 c, vec3 d, vec3 outward, const Color& col) {
        tri(a, b, c, outward, col);
        tri(a, c, d, outward, col);
    }
};
}  // namespace

void MeshBuilder::triToward(vec3 a, vec3 b, vec3 c, vec3 normal, const Color& col) { Facing{*this}.tri(a, b, c, normal, col); }
void MeshBuilder::quadToward(vec3 a, vec3 b, vec3 c, vec3 d, vec3 normal, const Color& col) {
    Facing{*this}.quad(a, b, c, d, normal, col);
}

void MeshBuilder::box(vec3 centre, vec3 size, const Color& col) { box(centre, size, col, col); }

void MeshBuilder::box(vec3 centre, vec3 size, const Color& sides, const Color& top, int nearEndPart) {
    const vec3 h = size * 0.5f;
    const vec3 c[8] = {centre + vec3(-h.x, -h.y, -h.z), centre + vec3(h.x, -h.y, -h.z), centre + vec3(h.x, -h.y, h.z),
                       centre + vec3(-h.x, -h.y, h.z),  centre + vec3(-h.x, h.y, -h.z), centre + vec3(h.x, h.y, -h.z),
                       centre + vec3(h.x, h.y, h.z),    centre + vec3(-h.x, h.y, h.z)};
    hexa(c, sides, top, nearEndPart);
}

void MeshBuilder::hexa(const vec3 c[8], const Color& col) { hexa(c, col, col); }

void MeshBuilder::hexa(const vec3 c[8], const Color& sides, const Color& top, int nearEndPart) {
    vec3 mid(0.0f);
    for (int i = 0; i < 8; ++i) mid += c[i];
    mid /= 8.0f;
    Facing f{*this};
    auto face = [&](int a, int b, int cc, int d, const Color& col) {
        const vec3 fc = (c[a] + c[b] + c[cc] + c[d]) * 0.25f;
        f.quad(c[a], c[b], c[cc], c[d], fc - mid, col);
    };
    face(0, 1, 2, 3, shade(sides, 0.7f));  // bottom, rarely seen
    face(4, 7, 6, 5, top);
    const int was = part_;
    if (nearEndPart != kSamePart) usePart(nearEndPart);
    face(0, 4, 5, 1, sides);  // the near end, towards -z
    usePart(was);
    face(3, 2, 6, 7, sides);
    face(0, 3, 7, 4, sides);
    face(1, 5, 6, 2, sides);
}

void MeshBuilder::taper(vec3 b, vec3 size, float insetX, float insetZFront, float insetZBack, const Color& sides,
                        const Color& top, int nearEndPart) {
    const float hx = size.x * 0.5f, hz = size.z * 0.5f;
    const float tx = hx - insetX;
    const vec3 c[8] = {b + vec3(-hx, 0, -hz),
                       b + vec3(hx, 0, -hz),
                       b + vec3(hx, 0, hz),
                       b + vec3(-hx, 0, hz),
                       b + vec3(-tx, size.y, -hz + insetZBack),
                       b + vec3(tx, size.y, -hz + insetZBack),
                       b + vec3(tx, size.y, hz - insetZFront),
                       b + vec3(-tx, size.y, hz - insetZFront)};
    hexa(c, sides, top, nearEndPart);
}

// Shoelace sum: positive for counter-clockwise outlines, negative for clockwise. The unit square
// (0,0), (1,0), (1,1), (0,1) adds 0 + 1 + 1 + 0, halved to 1. An empty list gives 0.
float signedArea(const std::vector<vec2>& p) {
    float a = 0.0f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const vec2& u = p[i];
        const vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// Ear clipping: repeatedly cuts off a corner whose triangle holds no other remaining point.
// Returns triples of indices into poly, in the winding of the input, so a simple polygon of n
// points normally gives n - 2 triangles. Fewer than three points give none.
std::vector<int> triangulate(const std::vector<vec2>& poly) {
    std::vector<int> out;
    const int n = static_cast<int>(poly.size());
    if (n < 3) return out;
    std::vector<int> idx(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) idx[static_cast<std::size_t>(i)] = i;
    const bool ccw = signedArea(poly) > 0.0f;
    auto cross = [](vec2 a, vec2 b, vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    auto inside = [&](vec2 p, vec2 a, vec2 b, vec2 c) {
        const float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
        // A point is outside only when the signs differ, so one lying on an edge counts as inside
        // and blocks the ear.
        const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
        return !(neg && pos);
    };
    int guard = 0;
    while (idx.size() > 3 && guard++ < 10000) {
        bool clipped = false;
        const int m = static_cast<int>(idx.size());
        for (int i = 0; i < m; ++i) {
            const int ia = idx[static_cast<std::size_t>((i + m - 1) % m)], ib = idx[static_cast<std::size_t>(i)],
                      ic = idx[static_cast<std::size_t>((i + 1) % m)];
            const vec2 a = poly[static_cast<std::size_t>(ia)], b = poly[static_cast<std::size_t>(ib)],
                       c = poly[static_cast<std::size_t>(ic)];
            const float cr = cross(a, b, c);
            // Corners on a straight line are skipped here too, since clipping them would give a
            // triangle with no area.
            if (ccw ? cr <= 0.0f : cr >= 0.0f) continue;  // reflex corner
            bool ear = true;
            for (int j : idx) {
                if (j == ia || j == ib || j == ic) continue;
                if (inside(poly[static_cast<std::size_t>(j)], a, b, c)) {
                    ear = false;
                    break;
                }
            }
            if (!ear) continue;
            out.insert(out.end(), {ia, ib, ic});
            // Removing the corner shifts the later indices, so the scan stops and starts again
            // with the new size.
            idx.erase(idx.begin() + i);
            clipped = true;
            break;
        }
        if (!clipped) break;  // not simple: give up on the rest rather than loop
    }
    // The last three points form the final triangle. After giving up early more than three remain,
    // and the triangles found so far are returned as they are.
    if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return out;
}

namespace {
// A profile extruded from depth d0 to d1; `at(point, depth)` places a profile
// point (or, at depth 0, a direction in the profile's plane) in the mesh.
template <class Place>
void extrude(MeshBuilder& mb, const std::vector<vec2>& p, float d0, float d1, const Color& sides, const Color& caps,
             Place at) {
    Facing f{mb};
    // Makes the edge directions below point outwards for either winding. For a counter-clockwise
    // square the bottom edge e = (1, 0) gives (0, -1), which is down and out.
    const float sign = signedArea(p) > 0.0f ? 1.0f : -1.0f;
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i) {
        const vec2 a = p[i], b = p[(i + 1) % n];
        const vec2 e = b - a;
        // Outward of an edge of a counter-clockwise polygon: (e.y, -e.x).
        const vec3 out = at(vec2(e.y * sign, -e.x * sign), 0.0f);
        f.quad(at(a, d0), at(b, d0), at(b, d1), at(a, d1), out, sides);
    }
    const std::vector<int> t = triangulate(p);
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const vec2 a = p[static_cast<std::size_t>(t[i])], b = p[static_cast<std::size_t>(t[i + 1])],
                   c = p[static_cast<std::size_t>(t[i + 2])];
        // The caps face along +depth at d1 and -depth at d0, so d0 should be the smaller of the
        // two for them to point out of the solid.
        f.tri(at(a, d1), at(b, d1), at(c, d1), at(vec2(0.0f), 1.0f), caps);
        f.tri(at(a, d0), at(b, d0), at(c, d0), at(vec2(0.0f), -1.0f), caps);
    }
}
}  // namespace

void MeshBuilder::extrudeX(const std::vector<vec2>& p, float x0, float x1, const Color& sides, const Color& caps) {
    // Swapping the axes this way can mirror the profile, which does no harm because the faces are
    // turned by their outward direction, not by the order of their corners.
    extrude(*this, p, x0, x1, sides, caps, [](vec2 q, float x) { return vec3(x, q.y, q.x); });  // q is (z, y)
}

void MeshBuilder::extrudeZ(const std::vector<vec2>& p, float z0, float z1, const Color& sides, const Color& caps) {
    extrude(*this, p, z0, z1, sides, caps, [](vec2 q, float z) { return vec3(q.x, q.y, z); });
}

namespace {
vec3 axisDir(int axis) { return axis == 0 ? vec3(1, 0, 0) : axis == 1 ? vec3(0, 1, 0) : vec3(0, 0, 1); }
// Angle 0 points along y for the x axis and along x for the other two. An axis value other than 0
// or 1 is taken as z.
vec3 radialDir(int axis, float a) {
    const float c = std::cos(a), s = std::sin(a);
    return axis == 0 ? vec3(0, c, s) : axis == 1 ? vec3(c, 0, s) : vec3(c, s, 0);
}
}  // namespace

// Each profile point is (position along the axis, radius). startDeg turns the whole ring: four
// segments at 45 degrees give a square prism whose flat sides face the axes, with the radius
// measured to the corners.
void MeshBuilder::revolve(const std::vector<vec2>& prof, int axis, int segments, const std::vector<Color>& bands,
                          float startDeg) {
    // The profile runs from the -axis end to the +axis end over the outside;
    // the outward side of each edge is then (-dr, da).
    Facing f{*this};
    const vec3 ax = axisDir(axis);
    const float start = glm::radians(startDeg);
    for (std::size_t i = 0; i + 1 < prof.size(); ++i) {
        const vec2 p0 = prof[i], p1 = prof[i + 1];
        // One colour per profile edge; the last repeats when there are fewer colours than edges,
        // and an empty list falls back to the default Color.
        const Color& col = bands.empty() ? Color{} : bands[std::min(i, bands.size() - 1)];
        const vec2 e = p1 - p0;
        for (int s = 0; s < segments; ++s) {
            const float a0 = start + kTau * static_cast<float>(s) / segments;
            const float a1 = start + kTau * static_cast<float>(s + 1) / segments;
            const vec3 r0 = radialDir(axis, a0), r1 = radialDir(axis, a1), rm = radialDir(axis, (a0 + a1) * 0.5f);
            // For a straight side e = (length, 0), leaving the radial direction; for the starting
            // cap e = (0, radius), leaving minus the axis.
            const vec3 out = ax * (-e.y) + rm * e.x;
            const vec3 A = ax * p0.x + r0 * p0.y, B = ax * p0.x + r1 * p0.y;
            const vec3 C = ax * p1.x + r1 * p1.y, D = ax * p1.x + r0 * p1.y;
            // Where a profile point has radius 0, two corners coincide; one half of the quad has
            // no area and is dropped by emitTri(), leaving a single triangle.
            f.quad(A, B, C, D, out, col);
        }
    }
}

void MeshBuilder::cylinder(vec3 centre, int axis, float radius, float length, int segments, const Color& side,
                           const Color& caps) {
    push();
    translate(centre);
    const float h = length * 0.5f;
    // The profile's three edges are the first cap, the side and the second cap, matching the three
    // colours. Starting and ending at radius 0 closes the ends.
    revolve({{-h, 0.0f}, {-h, radius}, {h, radius}, {h, 0.0f}}, axis, segments, {caps, side, caps});
    pop();
}

void MeshBuilder::cone(vec3 base, float radius, float height, int segments, const Color& col) {
    push();
    translate(base);
    // No base: cones stand on the ground or on a trunk, seen from above.
    revolve({{0.0f, radius}, {height, 0.0f}}, 1, segments, {col});
    pop();
}

// Revolves a half circle from the -y pole to the +y pole, as revolve() expects, at unit size. The
// scale then stretches it to an ellipsoid. rings counts the bands from pole to pole and must be at
// least 1.
void MeshBuilder::sphere(vec3 centre, vec3 radii, int segments, int rings, const Color& col) {
    std::vector<vec2> prof;
    for (int k = 0; k <= rings; ++k) {
        const float t = 3.14159265f * static_cast<float>(k) / rings;
        prof.push_back({-std::cos(t), std::sin(t)});
    }
    push();
    translate(centre);
    scale(radii);
    revolve(prof, 1, segments, {col});
    pop();
}

void MeshBuilder::torus(vec3 centre, int axis, float major, float minor, int segments, int sides, const Color& col) {
    Facing f{*this};
    const vec3 ax = axisDir(axis);
    for (int i = 0; i < segments; ++i) {
        const float a0 = kTau * static_cast<float>(i) / segments, a1 = kTau * static_cast<float>(i + 1) / segments;
        const vec3 r0 = radialDir(axis, a0), r1 = radialDir(axis, a1);
        for (int j = 0; j < sides; ++j) {
            const float b0 = kTau * static_cast<float>(j) / sides, b1 = kTau * static_cast<float>(j + 1) / sides;
            auto pt = [&](const vec3& r, float b) {
                // major is the distance from the centre to the middle of the tube and minor is the
                // tube's own radius. b = 0 is the outermost point, and a quarter turn later lies
                // towards +axis.
                return centre + r * (major + minor * std::cos(b)) + ax * (minor * std::sin(b));
            };
            const vec3 mid = (r0 + r1) * 0.5f;
            const float bm = (b0 + b1) * 0.5f;
            const vec3 out = mid * std::cos(bm) + ax * std::sin(bm);
            f.quad(pt(r0, b0), pt(r1, b0), pt(r1, b1), pt(r0, b1), out, col);
        }
    }
}

void MeshBuilder::beam(vec3 a, vec3 b, float radius, int segments, const Color& col) {
    const vec3 d = b - a;
    const float len = glm::length(d);
    if (len < 1e-6f) return;
    const vec3 ax = d / len;
    // The helper must not be nearly parallel to the beam, or the cross product would shrink
    // towards zero and could not be normalised. Steep beams therefore use x instead of y.
    const vec3 helper = std::abs(ax.y) < 0.9f ? vec3(0, 1, 0) : vec3(1, 0, 0);
    const vec3 u = glm::normalize(glm::cross(ax, helper));
    const vec3 v = glm::cross(ax, u);
    Facing f{*this};
    for (int s = 0; s < segments; ++s) {
        const float a0 = kTau * static_cast<float>(s) / segments, a1 = kTau * static_cast<float>(s + 1) / segments;
        const vec3 r0 = u * std::cos(a0) + v * std::sin(a0), r1 = u * std::cos(a1) + v * std::sin(a1);
        f.quad(a + r0 * radius, a + r1 * radius, b + r1 * radius, b + r0 * radius, r0 + r1, col);
        // The two ends are closed by fans around a and b, facing away from each other.
        f.tri(a, a + r1 * radius, a + r0 * radius, -ax, col);
        f.tri(b, b + r0 * radius, b + r1 * radius, ax, col);
    }
}

void MeshBuilder::discUp(vec3 c, float radius, int segments, const Color& col) {
    Facing f{*this};
    for (int s = 0; s < segments; ++s) {
        const float a0 = kTau * static_cast<float>(s) / segments, a1 = kTau * static_cast<float>(s + 1) / segments;
        f.tri(c, c + vec3(std::cos(a0), 0, std::sin(a0)) * radius, c + vec3(std::cos(a1), 0, std::sin(a1)) * radius,
              vec3(0, 1, 0), col);
    }
}

// Either winding works. An outline that is counter-clockwise in (x, z) would face down, because x
// cross z is -y, so the triangles are turned to +y.
void MeshBuilder::polygonUp(const std::vector<vec2>& xz, float y, const Color& col) {
    Facing f{*this};
    const std::vector<int> t = triangulate(xz);
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const vec2 a = xz[static_cast<std::size_t>(t[i])], b = xz[static_cast<std::size_t>(t[i + 1])],
                   c = xz[static_cast<std::size_t>(t[i + 2])];
        f.tri(vec3(a.x, y, a.y), vec3(b.x, y, b.y), vec3(c.x, y, c.y), vec3(0, 1, 0), col);
    }
}

// The other mesh is placed with the current transform and its normals are worked out afresh. A
// triangle takes the colour of its first corner throughout, so blends across a face are lost.
void MeshBuilder::append(const eng::Mesh& o) {
    for (std::size_t i = 0; i + 2 < o.indices.size(); i += 3) {
        const std::uint32_t a = o.indices[i], b = o.indices[i + 1], c = o.indices[i + 2];
        tri(o.positions[a], o.positions[b], o.positions[c], o.colors[a]);
    }
}

namespace {
// Keeps the triangles `keep(a, b, c, normal)` says yes to, and only their
// vertices; `partOf` (a part for each triangle) keeps step.
template <class Keep>
void keepTriangles(eng::Mesh& m, std::vector<int>& partOf, Keep keep) {
    eng::Mesh out;
    std::vector<int> parts;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const std::uint32_t i[3] = {m.indices[t], m.indices[t + 1], m.indices[t + 2]};
        if (!keep(m.positions[i[0]], m.positions[i[1]], m.positions[i[2]], m.normals[i[0]])) continue;
        parts.push_back(partOf[t / 3]);
        for (std::uint32_t k : i) {
            out.indices.push_back(static_cast<std::uint32_t>(out.positions.size()));
            out.positions.push_back(m.positions[k]);
            out.normals.push_back(m.normals[k]);
            out.colors.push_back(m.colors[k]);
        }
    }
    m.positions = std::move(out.positions);
    m.normals = std::move(out.normals);
    m.colors = std::move(out.colors);
    m.indices = std::move(out.indices);
    partOf = std::move(parts);
}

// Whether a face with normal n through p is turned towards some eye in the
// box [lo, hi]: the test is linear in the eye, so the corners tell.
bool facesSomeEye(vec3 n, vec3 p, vec3 lo, vec3 hi) {
    const vec3 far(n.x > 0 ? hi.x : lo.x, n.y > 0 ? hi.y : lo.y, n.z > 0 ? hi.z : lo.z);
    return glm::dot(n, far - p) > 1e-4f;
}

// Whether any part of the triangle lies on the inner side of every plane
// g(p) = dot(g.xyz, p) + g.w >= 0 (Sutherland-Hodgman clipping).
bool insideAll(const vec3 (&tri)[3], const glm::vec4* planes, int count) {
    // Each plane adds at most one corner to the clipped polygon.
    constexpr int kMost = 3 + 8;
    // Most faces are wholly outside one plane or inside all: no clipping.
    bool allIn = true;
    for (int k = 0; k < count; ++k) {
        const glm::vec4 g = planes[k];
        int in = 0;
        for (const vec3& q : tri) in += glm::dot(vec3(g), q) + g.w >= 0.0f;
        if (in == 0) return false;
        allIn = allIn && in == 3;
    }
    if (allIn) return true;
    vec3 poly[kMost], next[kMost];
    int n = 3;
    std::copy(std::begin(tri), std::end(tri), poly);
    for (int k = 0; k < count && k < kMost - 3 && n > 0; ++k) {
        const glm::vec4 g = planes[k];
        auto val = [&](vec3 q) { return glm::dot(vec3(g), q) + g.w; };
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const vec3 a = poly[i], b = poly[(i + 1) % n];
            const float va = val(a), vb = val(b);
            if (va >= 0.0f) next[m++] = a;
            if ((va >= 0.0f) != (vb >= 0.0f)) next[m++] = a + (b - a) * (va / (va - vb));
        }
        std::copy(next, next + m, poly);
        n = m;
    }
    return n > 0;
}
}  // namespace

void MeshBuilder::dropFacingAway(vec3 lo, vec3 hi) {
    keepTriangles(mesh_, partOf_, [&](vec3 a, vec3, vec3, vec3 n) { return facesSomeEye(n, a, lo, hi); });
}

void MeshBuilder::dropHiddenBehind(const std::vector<std::pair<vec3, vec3>>& blocks, float period, float xMin, float xMax,
                                   float top, float reach) {
    if (blocks.empty()) return;
    float reachRight = 0.0f, reachLeft = 0.0f;  // how far out the blocks go on each side
    for (const auto& b : blocks) {
        reachRight = std::max(reachRight, b.second.x);
        reachLeft = std::min(reachLeft, b.first.x);
    }
    std::vector<std::pair<float, float>> spans;
    // Whether every line from an eye to p passes through a block. Along a
    // line the height at a given x does not depend on the eye's z, and is
    // highest for the highest eye, so only that one need be tried; at a
    // given x a block then hides p from a span of eye positions along z.
    auto hidden = [&](vec3 p) {
        for (float ex : {xMin, xMax}) {
            spans.clear();
            for (const auto& [lo, hi] : blocks) {
                if ((p.x > 0.0f) != (lo.x > 0.0f)) continue;
                for (int k = 0; k <= 4; ++k) {
                    const float x = lo.x + (hi.x - lo.x) * static_cast<float>(k) / 4.0f;
                    const float t = (x - ex) / (p.x - ex);
                    if (t <= 0.0f || t >= 1.0f) continue;
                    if (top + t * (p.y - top) >= hi.y - 1e-3f) continue;  // over the block
                    for (int copy = -1; copy <= 1; ++copy) {
                        const float z0 = lo.z + period * static_cast<float>(copy), z1 = hi.z + period * static_cast<float>(copy);
                        spans.emplace_back((z0 - t * p.z) / (1.0f - t), (z1 - t * p.z) / (1.0f - t));
                    }
                }
            }
            std::sort(spans.begin(), spans.end());
            float covered = std::max(p.z - reach, -period);
            for (const auto& [a, b] : spans) {
                if (a > covered + 1e-3f) break;
                covered = std::max(covered, b);
            }
            if (covered < p.z) return false;
        }
        return true;
    };
    keepTriangles(mesh_, partOf_, [&](vec3 a, vec3 b, vec3 c, vec3) {
        const bool right = a.x > reachRight && b.x > reachRight && c.x > reachRight;
        const bool left = a.x < reachLeft && b.x < reachLeft && c.x < reachLeft;
        if (!right && !left) return true;
        return !(hidden(a) && hidden(b) && hidden(c) && hidden((a + b + c) / 3.0f));
    });
}

void MeshBuilder::dropInside(vec3 lo, vec3 hi) {
    constexpr float kIn = 1e-3f;
    auto inside = [&](vec3 p) { return glm::all(glm::greaterThan(p, lo + kIn)) && glm::all(glm::lessThan(p, hi - kIn)); };
    keepTriangles(mesh_, partOf_, [&](vec3 a, vec3 b, vec3 c, vec3) { return !(inside(a) && inside(b) && inside(c)); });
}

void MeshBuilder::dropUnseen(const std::vector<Viewpoint>& views, float xMin, float xMax) {
    if (views.empty()) return;
    // A camera may sit a little off its height (a shake), and its field of
    // view widens a little between the shapes of screen it was framed for.
    constexpr float kRise = 1.0f, kWider = 1.05f;
    float yLo = 1e30f, yHi = -1e30f;
    for (const Viewpoint& v : views) {
        yLo = std::min(yLo, v.height - kRise);
        yHi = std::max(yHi, v.height + kRise);
    }
    std::vector<glm::vec2> turns;  // sin and cos of each view's pitch
    turns.reserve(views.size());
    for (const Viewpoint& v : views) turns.emplace_back(std::sin(glm::radians(v.pitchDeg)), std::cos(glm::radians(v.pitchDeg)));
    keepTriangles(mesh_, partOf_, [&](vec3 a, vec3 b, vec3 c, vec3 n) {
        // Turned towards the cameras coming along: some camera far enough
        // back sees it.
        if (n.z < 0.0f) return true;
        if (n.z < 1e-4f) return facesSomeEye(n, a, {xMin, yLo, 0.0f}, {xMax, yHi, 0.0f});
        // Turned towards +z: a camera sees its front only once past the z
        // where the face's plane runs through it. The further past, the
        // less of what lies behind it is in the picture, so if nothing is in
        // view from there, nothing ever is.
        const vec3 tri[3] = {a, b, c};
        for (std::size_t i = 0; i < views.size(); ++i) {
            const Viewpoint& v = views[i];
            const float s = turns[i].x, co = turns[i].y;
            const float tv = v.tanHalfV * kWider, th = v.tanHalfH * kWider;
            for (float y : {v.height - kRise, v.height + kRise}) {
                float z = 1e30f;
                for (float x : {xMin, xMax}) z = std::min(z, a.z - (n.x * (x - a.x) + n.y * (y - a.y)) / n.z);
                // In front of the camera: depth d = -s (py - y) + co (pz - z) > 0;
                // within the sides, widened over the camera's range of x:
                // px - xMax <= d th and xMin - px <= d th; above the bottom
                // edge: up + d tv >= 0, where up = co (py - y) + s (pz - z).
                const glm::vec4 depth(0.0f, -s, co, s * y - co * z);
                const glm::vec4 up(0.0f, co, s, -co * y - s * z);
                const glm::vec4 planes[4] = {depth, depth * th + glm::vec4(-1, 0, 0, xMax), depth * th + glm::vec4(1, 0, 0, -xMin),
                                             up + depth * tv};
                if (insideAll(tri, planes, 4)) return true;
            }
        }
        return false;
    });
}

eng::MeshPtr MeshBuilder::build(const std::string& name) {
    // Faces that look straight down from less than half a metre up are never
    // seen by a camera above the road; a software rasteriser would still pay
    // for them.
    std::vector<std::uint32_t> kept;
    kept.reserve(mesh_.indices.size());
    // Triangles outside every part first, then each part's together.
    std::vector<std::vector<std::uint32_t>> inPart(static_cast<std::size_t>(parts_));
    for (std::size_t t = 0; t + 2 < mesh_.indices.size(); t += 3) {
        const std::uint32_t a = mesh_.indices[t];
        const float top = std::max({mesh_.positions[a].y, mesh_.positions[mesh_.indices[t + 1]].y,
                                    mesh_.positions[mesh_.indices[t + 2]].y});
        if (mesh_.normals[a].y < -0.95f && top < 0.5f) continue;
        const int part = partOf_[t / 3];
        auto& to = part >= 0 ? inPart[static_cast<std::size_t>(part)] : kept;
        to.insert(to.end(), {a, mesh_.indices[t + 1], mesh_.indices[t + 2]});
    }
    std::vector<eng::MeshPart> parts;
    for (const auto& tris : inPart) {
        if (tris.empty()) continue;
        eng::MeshPart part;
        part.first = static_cast<std::uint32_t>(kept.size());
        part.count = static_cast<std::uint32_t>(tris.size());
        part.lo = part.hi = mesh_.positions[tris[0]];
        for (std::uint32_t i : tris) {
            part.lo = glm::min(part.lo, mesh_.positions[i]);
            part.hi = glm::max(part.hi, mesh_.positions[i]);
        }
        kept.insert(kept.end(), tris.begin(), tris.end());
        parts.push_back(part);
    }
    mesh_.indices = std::move(kept);
    auto m = std::make_shared<eng::Mesh>(std::move(mesh_));
    m->name = name;
    m->computeBounds();
    m->parts = std::move(parts);
    m->solids = solids_;
    mesh_ = eng::Mesh{};
    m_ = glm::mat4(1.0f);
    stack_.clear();
    partOf_.clear();
    part_ = -1;
    parts_ = 0;
    solids_.clear();
    return m;
}

eng::MeshPtr buildWithDistant(MeshBuilder& near, MeshBuilder& far, const std::string& name, float pixels) {
    eng::MeshPtr simple = far.build(name + ":distant");
    auto m = std::const_pointer_cast<eng::Mesh>(near.build(name));
    m->distant = std::move(simple);
    m->distantPixels = pixels;
    return m;
}

}  // namespace scene::look
