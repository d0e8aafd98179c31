/*
 * Each icon is a recipe in a name-keyed table that paints shapes onto a square float canvas, which
 * drawIcon then converts to bytes. Shapes are distance functions, negative inside and positive
 * outside, so std::min joins two shapes, subtracting a number swells one and rounds its corners,
 * and fabs turns an outline into a band. The canvas evaluates the function at every pixel centre
 * and turns the distance into edge coverage. Paint order matters, because later fills cover
 * earlier ones and an erase cuts only what is already there.
 */
#include "platform/ui/UiIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace eng {

namespace {

struct Rgba {
    float r, g, b, a;
};
constexpr Rgba kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Rgba kGold{1.0f, 0.78f, 0.18f, 1.0f};
constexpr Rgba kGoldDark{0.80f, 0.52f, 0.05f, 1.0f};
constexpr Rgba kGoldLight{1.0f, 0.88f, 0.45f, 1.0f};
constexpr Rgba kRed{0.90f, 0.20f, 0.18f, 1.0f};
constexpr Rgba kSilver{0.85f, 0.88f, 0.92f, 1.0f};
constexpr Rgba kInk{0.12f, 0.14f, 0.20f, 1.0f};

struct P {
    double x, y;
};

double len(double x, double y) { return std::sqrt(x * x + y * y); }

// Signed distances in unit coordinates (the icon spans 0..1, y down).
double sdCircle(P p, P c, double r) { return len(p.x - c.x, p.y - c.y) - r; }
// Shrinks the half extents by the radius, measures to that inner box, then subtracts the radius to
// grow it back with round corners. The radius must not exceed half the shorter side. With x from
// 0.1 to 0.9 and radius 0.04, hx is 0.36.
double sdBox(P p, double x0, double y0, double x1, double y1, double radius) {
    const double cx = (x0 + x1) * 0.5, cy = (y0 + y1) * 0.5;
    const double hx = (x1 - x0) * 0.5 - radius, hy = (y1 - y0) * 0.5 - radius;
    const double qx = std::fabs(p.x - cx) - hx, qy = std::fabs(p.y - cy) - hy;
    return len(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
}
// Projects p onto the line from a to b and clamps the position h to 0..1, so points past an end
// measure to that end and the stroke gets round caps. The 1e-12 floor lets a equal b, which gives
// a dot.
double sdSegment(P p, P a, P b, double halfWidth) {
    const double pax = p.x - a.x, pay = p.y - a.y, bax = b.x - a.x, bay = b.y - a.y;
    const double h = std::clamp((pax * bax + pay * bay) / std::max(1e-12, bax * bax + bay * bay), 0.0, 1.0);
    return len(pax - bax * h, pay - bay * h) - halfWidth;
}
// Keeps the smallest squared distance to an edge and takes one root at the end. The sign flips at
// each edge that crosses the horizontal ray from p, so an odd count means inside and the vertices
// may run either way round. The list must not be empty, and neighbouring vertices must differ
// because the squared edge length is a divisor.
double sdPolygon(P p, const std::vector<P>& v) {
    double d = (p.x - v[0].x) * (p.x - v[0].x) + (p.y - v[0].y) * (p.y - v[0].y);
    double s = 1.0;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const double ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        const double wx = p.x - v[i].x, wy = p.y - v[i].y;
        const double h = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0, 1.0);
        const double bx = wx - ex * h, by = wy - ey * h;
        d = std::min(d, bx * bx + by * by);
        // Pairing >= with < puts a vertex exactly level with p on the same side for both its
        // edges, so it is not counted twice by mistake.
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = ex * wy > ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// A ring's band between angles (radians, 0 = right, counter-clockwise on screen is negative y).
double sdArc(P p, P c, double r, double halfWidth, double a0, double a1) {
    double a = std::atan2(-(p.y - c.y), p.x - c.x);
    auto inside = [&](double ang) {
        // Lifts the angle by full turns until it reaches a0, then tests it against a1. Turns are
        // added and not taken away, so a0 must not lie below -pi. An arc from 0.9 to 6.6 takes in
        // angle 0, lifted to 6.28, but not 0.5, lifted to 6.78.
        double t = ang;
        while (t < a0) t += 2.0 * 3.14159265358979;
        return t <= a1;
    };
    if (inside(a)) return std::fabs(len(p.x - c.x, p.y - c.y) - r) - halfWidth;
    // Beyond the angle range the distance is to the nearer end point, which gives the arc round
    // ends.
    const P e0{c.x + r * std::cos(a0), c.y - r * std::sin(a0)}, e1{c.x + r * std::cos(a1), c.y - r * std::sin(a1)};
    return std::min(len(p.x - e0.x, p.y - e0.y), len(p.x - e1.x, p.y - e1.y)) - halfWidth;
}

struct Stroke {
    P a, b;
};
// Straight strokes of one half width, together.
double sdStrokes(P p, const std::vector<Stroke>& strokes, double halfWidth) {
    // Starts far away, so an empty list paints nothing.
    double d = 1e9;
    for (const Stroke& s : strokes) d = std::min(d, sdSegment(p, s.a, s.b, halfWidth));
    return d;
}

// Ten corners, 36 degrees apart, alternate between the two radii. The first angle points up
// because y grows downwards: centre (0.5, 0.54) with outer radius 0.44 puts the tip at (0.5,
// 0.10).
std::vector<P> star(P c, double outer, double inner) {
    std::vector<P> v;
    for (int i = 0; i < 10; ++i) {
        const double a = -3.14159265358979 / 2.0 + i * 3.14159265358979 / 5.0;
        const double r = (i % 2 == 0) ? outer : inner;
        v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return v;
}

// A square canvas with four straight-alpha floats per pixel, fully transparent at first. The size
// must be positive, which drawIcon checks before building one.
class Painter {
public:
    explicit Painter(int size) : n_(size), px_(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0.0f) {}
    // Paints a shape given by its signed distance, over what is there.
    void fill(const std::function<double(P)>& sd, Rgba c) {
        const double pixel = 1.0 / n_;
        for (int y = 0; y < n_; ++y)
            for (int x = 0; x < n_; ++x) {
                const P p{(x + 0.5) * pixel, (y + 0.5) * pixel};
                // Coverage changes over one pixel's width around the edge: a centre on the edge
                // gets 0.5, a quarter pixel inside 0.75, half a pixel or more inside 1. The
                // function must give true distances near the edge, or the edge turns blurred or
                // jagged.
                const double cov = std::clamp(0.5 - sd(p) / pixel, 0.0, 1.0) * c.a;
                if (cov <= 0.0) continue;
                float* d = &px_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(n_) + static_cast<std::size_t>(x)) * 4];
                const auto a = static_cast<float>(cov);
                // Straight-alpha "over".
                const float outA = a + d[3] * (1.0f - a);
                if (outA <= 0.0f) continue;
                // Each colour is weighted by its alpha and divided by the new alpha. White at
                // coverage 0.5 over a pixel of alpha 0.5 gives outA 0.75, and two thirds of the
                // colour comes from the white.
                d[0] = (c.r * a + d[0] * d[3] * (1.0f - a)) / outA;
                d[1] = (c.g * a + d[1] * d[3] * (1.0f - a)) / outA;
                d[2] = (c.b * a + d[2] * d[3] * (1.0f - a)) / outA;
                d[3] = outA;
            }
    }
    // Removes a shape (cuts a hole).
    void erase(const std::function<double(P)>& sd) {
        const double pixel = 1.0 / n_;
        for (int y = 0; y < n_; ++y)
            for (int x = 0; x < n_; ++x) {
                const P p{(x + 0.5) * pixel, (y + 0.5) * pixel};
                const double cov = std::clamp(0.5 - sd(p) / pixel, 0.0, 1.0);
                // Only alpha shrinks and the old colour stays. A later fill weights that colour by
                // the remaining alpha, so it has no effect where the hole is complete.
                px_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(n_) + static_cast<std::size_t>(x)) * 4 + 3] *=
                    static_cast<float>(1.0 - cov);
            }
    }
    // Replaces the image's size and pixels. Values are clamped before scaling and rounded to
    // nearest, so 0.5 becomes 128.
    void out(IconImage& img) const {
        img.size = n_;
        img.rgba.resize(px_.size());
        for (std::size_t i = 0; i < px_.size(); ++i)
            img.rgba[i] = static_cast<std::uint8_t>(std::lround(std::clamp(px_[i], 0.0f, 1.0f) * 255.0f));
    }

private:
    int n_;
    std::vector<float> px_;
};

using Draw = std::function<void(Painter&)>;

// An icon of white strokes (a cross, an arrow, a tick).
Draw strokes(std::vector<Stroke> lines, double halfWidth) {
    // The outer lambda owns the stroke list because it lives on in the table after this call
    // returns. The inner one may borrow by reference, since fill uses it only while it runs.
    return [lines = std::move(lines), halfWidth](Painter& p) {
        p.fill([&](P q) { return sdStrokes(q, lines, halfWidth); }, kWhite);
    };
}

// The speaker of the sound icons.
void paintSpeaker(Painter& p) {
    const std::vector<P> s = {{0.12, 0.38}, {0.28, 0.38}, {0.48, 0.2}, {0.48, 0.8}, {0.28, 0.62}, {0.12, 0.62}};
    p.fill([s](P q) { return sdPolygon(q, s) - 0.02; }, kWhite);
}

// The two joined notes of the music icons.
double sdNotes(P q) {
    // All parts merge into one distance, so a translucent colour covers overlaps once. Painted one
    // by one at alpha 0.55, the overlap of a head and its stem would reach about 0.80.
    double d = std::min(sdCircle(q, {0.34, 0.72}, 0.11), sdCircle(q, {0.7, 0.64}, 0.11));
    d = std::min(d, sdBox(q, 0.41, 0.2, 0.47, 0.72, 0.0));
    d = std::min(d, sdBox(q, 0.77, 0.14, 0.83, 0.64, 0.0));
    d = std::min(d, sdPolygon(q, {{0.41, 0.2}, {0.83, 0.1}, {0.83, 0.22}, {0.41, 0.32}}));
    return d;
}

// Built once, on the first call, and used by both iconExists and drawIcon, so a new entry is known
// to both. Within an entry the calls run from back to front.
const std::map<std::string, Draw>& library() {
    static const std::map<std::string, Draw> lib = {
        {"circle", [](Painter& p) { p.fill([](P q) { return sdCircle(q, {0.5, 0.5}, 0.48); }, kWhite); }},
        {"coin",
         [](Painter& p) {
             p.fill([](P q) { return sdCircle(q, {0.5, 0.5}, 0.46); }, kGoldDark);
             p.fill([](P q) { return sdCircle(q, {0.5, 0.5}, 0.39); }, kGold);
             // The circle's outline becomes a band of radius 0.31 give or take 0.02, so from 0.29
             // to 0.33.
             p.fill([](P q) { return std::fabs(sdCircle(q, {0.5, 0.5}, 0.31)) - 0.02; }, kGoldLight);
             const auto s = star({0.5, 0.52}, 0.2, 0.09);
             p.fill([s](P q) { return sdPolygon(q, s); }, kGoldDark);
         }},
        {"magnet",
         [](Painter& p) {
             // Angles from pi to two pi are the lower half on screen. Radius 0.24 and half width
             // 0.1 span x 0.16 to 0.36 and 0.64 to 0.84, matching the two legs painted next.
             p.fill([](P q) { return sdArc(q, {0.5, 0.5}, 0.24, 0.1, 3.14159, 6.28318); }, kRed);
             p.fill([](P q) { return sdBox(q, 0.16, 0.14, 0.36, 0.52, 0.02); }, kRed);
             p.fill([](P q) { return sdBox(q, 0.64, 0.14, 0.84, 0.52, 0.02); }, kRed);
             p.fill([](P q) { return sdBox(q, 0.16, 0.12, 0.36, 0.3, 0.03); }, kSilver);
             p.fill([](P q) { return sdBox(q, 0.64, 0.12, 0.84, 0.3, 0.03); }, kSilver);
         }},
        {"ghost",
         [](Painter& p) {
             p.fill(
                 [](P q) {
                     double d = std::min(sdCircle(q, {0.5, 0.42}, 0.3), sdBox(q, 0.2, 0.42, 0.8, 0.78, 0.0));
                     for (double x : {0.3, 0.5, 0.7}) d = std::min(d, sdCircle(q, {x, 0.78}, 0.1));
                     return d;
                 },
                 Rgba{0.92f, 0.97f, 1.0f, 1.0f});
             p.fill([](P q) { return std::min(sdCircle(q, {0.4, 0.42}, 0.06), sdCircle(q, {0.6, 0.42}, 0.06)); }, kInk);
         }},
        {"x5",
         [](Painter& p) {
             p.fill([](P q) { return sdCircle(q, {0.5, 0.5}, 0.46); }, kGoldDark);
             p.fill([](P q) { return sdCircle(q, {0.5, 0.5}, 0.4); }, kGold);
             const double w = 0.05;
             p.fill([w](P q) { return sdStrokes(q, {{{0.2, 0.4}, {0.4, 0.64}}, {{0.4, 0.4}, {0.2, 0.64}}}, w); }, kWhite);
             p.fill(
                 [w](P q) {
                     double d = sdSegment(q, {0.52, 0.3}, {0.78, 0.3}, w);
                     d = std::min(d, sdSegment(q, {0.53, 0.3}, {0.52, 0.48}, w));
                     // The bowl of the 5 runs from -2.6 through 0 to 2.2 radians and stays open on
                     // the left.
                     d = std::min(d, sdArc(q, {0.63, 0.58}, 0.12, w, -2.6, 2.2));
                     return d;
                 },
                 kWhite);
         }},
        {"pause",
         [](Painter& p) {
             p.fill([](P q) { return std::min(sdBox(q, 0.27, 0.2, 0.43, 0.8, 0.05), sdBox(q, 0.57, 0.2, 0.73, 0.8, 0.05)); },
                    kWhite);
         }},
        {"menu", strokes({{{0.22, 0.28}, {0.78, 0.28}}, {{0.22, 0.5}, {0.78, 0.5}}, {{0.22, 0.72}, {0.78, 0.72}}}, 0.06)},
        {"plus", strokes({{{0.5, 0.2}, {0.5, 0.8}}, {{0.2, 0.5}, {0.8, 0.5}}}, 0.09)},
        {"close", strokes({{{0.25, 0.25}, {0.75, 0.75}}, {{0.75, 0.25}, {0.25, 0.75}}}, 0.08)},
        {"play",
         [](Painter& p) {
             const std::vector<P> t = {{0.33, 0.22}, {0.33, 0.78}, {0.8, 0.5}};
             p.fill([t](P q) { return sdPolygon(q, t) - 0.03; }, kWhite);
         }},
        {"restart",
         [](Painter& p) {
             // The ring's gap lies at the upper right, from about 0.32 to 0.9 radians, and the
             // triangle sits on the end at 0.9.
             p.fill([](P q) { return sdArc(q, {0.5, 0.52}, 0.27, 0.065, 0.9, 6.6); }, kWhite);
             const std::vector<P> t = {{0.62, 0.1}, {0.86, 0.3}, {0.58, 0.4}};
             p.fill([t](P q) { return sdPolygon(q, t) - 0.02; }, kWhite);
         }},
        {"arrow_left", strokes({{{0.62, 0.22}, {0.36, 0.5}}, {{0.36, 0.5}, {0.62, 0.78}}}, 0.085)},
        {"arrow_right", strokes({{{0.38, 0.22}, {0.64, 0.5}}, {{0.64, 0.5}, {0.38, 0.78}}}, 0.085)},
        {"chevron_down", strokes({{{0.25, 0.38}, {0.5, 0.62}}, {{0.5, 0.62}, {0.75, 0.38}}}, 0.07)},
        {"sound_on",
         [](Painter& p) {
             paintSpeaker(p);
             p.fill([](P q) { return std::min(sdArc(q, {0.5, 0.5}, 0.16, 0.04, -0.8, 0.8), sdArc(q, {0.5, 0.5}, 0.3, 0.04, -0.8, 0.8)); },
                    kWhite);
         }},
        {"sound_off",
         [](Painter& p) {
             paintSpeaker(p);
             p.fill([](P q) { return sdStrokes(q, {{{0.6, 0.38}, {0.84, 0.62}}, {{0.84, 0.38}, {0.6, 0.62}}}, 0.05); }, kWhite);
         }},
        {"music_on", [](Painter& p) { p.fill(sdNotes, kWhite); }},
        {"music_off",
         [](Painter& p) {
             p.fill(sdNotes, Rgba{1.0f, 1.0f, 1.0f, 0.55f});
             p.fill([](P q) { return sdSegment(q, {0.15, 0.15}, {0.85, 0.85}, 0.05); }, kWhite);
         }},
        {"lock",
         [](Painter& p) {
             p.fill([](P q) { return sdArc(q, {0.5, 0.42}, 0.17, 0.055, 0.0, 3.14159); }, kWhite);
             p.fill([](P q) { return std::min(sdBox(q, 0.27, 0.42, 0.33, 0.5, 0.0), sdBox(q, 0.67, 0.42, 0.73, 0.5, 0.0)); }, kWhite);
             p.fill([](P q) { return sdBox(q, 0.22, 0.46, 0.78, 0.86, 0.06); }, kWhite);
             // Must follow the body's fill, or there would be nothing to cut the keyhole from.
             p.erase([](P q) { return std::min(sdCircle(q, {0.5, 0.62}, 0.06), sdBox(q, 0.475, 0.62, 0.525, 0.76, 0.0)); });
         }},
        {"star",
         [](Painter& p) {
             const auto s = star({0.5, 0.54}, 0.44, 0.19);
             p.fill([s](P q) { return sdPolygon(q, s) - 0.02; }, kGold);
         }},
        {"check", strokes({{{0.2, 0.52}, {0.42, 0.74}}, {{0.42, 0.74}, {0.8, 0.3}}}, 0.08)},
        {"video",
         [](Painter& p) {
             p.fill([](P q) { return sdBox(q, 0.1, 0.28, 0.66, 0.72, 0.08); }, kWhite);
             const std::vector<P> t = {{0.68, 0.5}, {0.9, 0.3}, {0.9, 0.7}};
             p.fill([t](P q) { return sdPolygon(q, t) - 0.02; }, kWhite);
         }},
        {"gift",
         [](Painter& p) {
             p.fill([](P q) { return sdBox(q, 0.16, 0.42, 0.84, 0.88, 0.04); }, kRed);
             p.fill([](P q) { return sdBox(q, 0.1, 0.3, 0.9, 0.46, 0.04); }, kRed);
             p.fill([](P q) { return std::min(sdBox(q, 0.45, 0.3, 0.55, 0.88, 0.0), sdBox(q, 0.1, 0.36, 0.9, 0.4, 0.0)); }, kGold);
             p.fill([](P q) { return std::min(sdCircle(q, {0.38, 0.24}, 0.09), sdCircle(q, {0.62, 0.24}, 0.09)); }, kGold);
         }},
        {"cart",
         [](Painter& p) {
             p.fill([](P q) { return sdSegment(q, {0.08, 0.2}, {0.22, 0.2}, 0.04); }, kWhite);
             const std::vector<P> b = {{0.22, 0.2}, {0.9, 0.3}, {0.8, 0.6}, {0.3, 0.6}};
             p.fill([b](P q) { return sdPolygon(q, b) - 0.02; }, kWhite);
             p.fill([](P q) { return std::min(sdCircle(q, {0.36, 0.78}, 0.08), sdCircle(q, {0.74, 0.78}, 0.08)); }, kWhite);
         }},
        {"share",
         [](Painter& p) {
             // The links go under the discs, which are wide enough to hide the links' round ends.
             p.fill([](P q) { return std::min(sdSegment(q, {0.3, 0.5}, {0.7, 0.27}, 0.045), sdSegment(q, {0.3, 0.5}, {0.7, 0.73}, 0.045)); },
                    kWhite);
             p.fill([](P q) {
                 return std::min({sdCircle(q, {0.27, 0.5}, 0.12), sdCircle(q, {0.72, 0.25}, 0.12), sdCircle(q, {0.72, 0.75}, 0.12)});
             }, kWhite);
         }},
        {"car",
         [](Painter& p) {
             const std::vector<P> cab = {{0.28, 0.5}, {0.36, 0.28}, {0.66, 0.28}, {0.76, 0.5}};
             p.fill([cab](P q) { return sdPolygon(q, cab) - 0.02; }, kWhite);
             p.fill([](P q) { return sdBox(q, 0.08, 0.48, 0.92, 0.72, 0.07); }, kWhite);
             p.erase([](P q) { return sdBox(q, 0.42, 0.34, 0.62, 0.46, 0.02); });
             // Arches of radius 0.13 are cut first and wheels of radius 0.09 put back in them,
             // leaving a clear ring 0.04 wide. Swapping the two steps would erase the wheels.
             p.erase([](P q) { return std::min(sdCircle(q, {0.28, 0.74}, 0.13), sdCircle(q, {0.72, 0.74}, 0.13)); });
             p.fill([](P q) { return std::min(sdCircle(q, {0.28, 0.74}, 0.09), sdCircle(q, {0.72, 0.74}, 0.09)); }, kWhite);
         }},
    };
    return lib;
}

}  // namespace

bool iconExists(const std::string& name) { return library().count(name) > 0; }

// On an unknown name or a size of zero or less, `out` is left untouched. The size is tested before
// the Painter is built, since casting a negative size to size_t would ask for a huge buffer.
bool drawIcon(const std::string& name, int size, IconImage& out) {
    auto it = library().find(name);
    if (it == library().end() || size <= 0) return false;
    Painter p(size);
    it->second(p);
    p.out(out);
    return true;
}

}  // namespace eng
