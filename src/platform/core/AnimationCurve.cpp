/*
 * Builds keyframe curves and evaluates them. The constructors and `addKey` keep `keys_` in
 * ascending time order, and the binary search in `evaluate` depends on that order. The factories
 * turn plain points or end values into keys with tangents and pass them to the sorting
 * constructor, so their input may arrive in any order. `evaluate` picks the segment around a time
 * and blends its two keys by value and tangent.
 */
#include "platform/core/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace eng {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Stable, so keys with equal times keep the order they were given in.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

namespace {

double slope(const AnimationCurve::Point& a, const AnimationCurve::Point& b) {
    const double dt = b.first - a.first;
    // Two points at the same time have no finite slope; 0 avoids the division.
    return dt != 0.0 ? (b.second - a.second) / dt : 0.0;
}

std::vector<AnimationCurve::Point> sorted(std::vector<AnimationCurve::Point> p) {
    std::stable_sort(p.begin(), p.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return p;
}

}  // namespace

AnimationCurve AnimationCurve::linear(const std::vector<Point>& points) {
    const auto p = sorted(points);
    std::vector<Keyframe> keys;
    keys.reserve(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        Keyframe k{p[i].first, p[i].second, 0.0, 0.0};
        if (i > 0) k.inTangent = slope(p[i - 1], p[i]);
        if (i + 1 < p.size()) k.outTangent = slope(p[i], p[i + 1]);
        keys.push_back(k);
    }
    return AnimationCurve(std::move(keys));
}

AnimationCurve AnimationCurve::linear(double time0, double value0, double time1, double value1) {
    return linear({{time0, value0}, {time1, value1}});
}

AnimationCurve AnimationCurve::smooth(const std::vector<Point>& points) {
    const auto p = sorted(points);
    std::vector<Keyframe> keys;
    keys.reserve(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        double t = 0.0;
        if (p.size() > 1) {
            // For points (0,0), (1,2), (3,3) the tangents are 2, then (3-0)/(3-0) = 1, then 0.5.
            if (i == 0)
                t = slope(p[0], p[1]);
            else if (i + 1 == p.size())
                t = slope(p[i - 1], p[i]);
            else
                t = slope(p[i - 1], p[i + 1]);
        }
        keys.push_back(Keyframe{p[i].first, p[i].second, t, t});
    }
    return AnimationCurve(std::move(keys));
}

AnimationCurve AnimationCurve::easeInOut(double time0, double value0, double time1, double value1) {
    return AnimationCurve({Keyframe{time0, value0, 0.0, 0.0}, Keyframe{time1, value1, 0.0, 0.0}});
}

double AnimationCurve::evaluate(double time) const {
    if (keys_.empty()) return 0.0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The first key after `time`; the one before it starts the segment.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](double t, const Keyframe& k) { return t < k.time; });
    // The two early returns leave `time` strictly between the first and last key, so `next` is
    // neither the beginning nor the end and both neighbours exist.
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const double dt = b.time - a.time;
    if (dt <= 0.0) return b.value;
    // Must come before the polynomial, where an infinite tangent times a zero weight would give
    // NaN. At exactly `b.time` the search has already moved on to the next segment, so the new
    // value starts there.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;  // a step
    const double s = (time - a.time) / dt;
    const double s2 = s * s, s3 = s2 * s;
    const double h00 = 2 * s3 - 3 * s2 + 1;
    const double h10 = s3 - 2 * s2 + s;
    const double h01 = -2 * s3 + 3 * s2;
    const double h11 = s3 - s2;
    // Tangents are slopes per unit of time while `s` runs from 0 to 1, hence the factor `dt`. From
    // (0,0) to (2,4) with both tangents 2, time 1 gives 0.5 + 2 - 0.5 = 2.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

int AnimationCurve::addKey(const Keyframe& key) {
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, double t) { return k.time < t; });
    // The search stops at the first key not earlier than the new one, so a key with the same time
    // can only be here.
    if (at != keys_.end() && at->time == key.time) return -1;
    at = keys_.insert(at, key);
    return static_cast<int>(at - keys_.begin());
}

void AnimationCurve::removeKey(int index) {
    if (index < 0 || index >= length()) return;
    keys_.erase(keys_.begin() + index);
}

}  // namespace eng
