#pragma once
// A response curve set in the scene (engine torque by rpm, gear ratio by
// gear): keys with values and tangents, read between them by cubic Hermite
// interpolation and held at the first or last value outside them, as
// mainstream engines' animation curves are.

#include <initializer_list>
#include <utility>
#include <vector>

namespace eng {

struct Keyframe {
    double time = 0.0;
    double value = 0.0;
    double inTangent = 0.0;   // slope arriving at the key; infinite: hold the previous value up to it
    double outTangent = 0.0;  // slope leaving the key; infinite: hold this value up to the next key
};

class AnimationCurve {
public:
    using Point = std::pair<double, double>;  // (time, value)

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);  // sorted by time
    AnimationCurve(std::initializer_list<Keyframe> keys);

    // Straight lines between the points: each key's tangents are the slopes
    // of its two segments.
    static AnimationCurve linear(const std::vector<Point>& points);
    static AnimationCurve linear(double time0, double value0, double time1, double value1);
    // A smooth curve through the points: each inner key's tangent is the
    // slope between its neighbours, an end key's the slope to its neighbour.
    static AnimationCurve smooth(const std::vector<Point>& points);
    // Flat at both ends, S-shaped between.
    static AnimationCurve easeInOut(double time0, double value0, double time1, double value1);

    // The curve at `time`; 0 without keys.
    double evaluate(double time) const;
    // Number of keys.
    int length() const { return static_cast<int>(keys_.size()); }
    const Keyframe& operator[](int index) const { return keys_[static_cast<std::size_t>(index)]; }
    const std::vector<Keyframe>& keys() const { return keys_; }

    // Inserts in time order and returns the key's index; a key at a time
    // already taken is refused (-1), as mainstream engines do.
    int addKey(const Keyframe& key);
    int addKey(double time, double value) { return addKey(Keyframe{time, value, 0.0, 0.0}); }
    void removeKey(int index);

private:
    std::vector<Keyframe> keys_;
};

}  // namespace eng
