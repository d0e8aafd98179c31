#pragma once
// What every spawner and pooled object of the road shares: finding the
// player's car, drawing a place in a window ahead of it, building a pool.
#include "platform/core/Math.h"

#include <vector>

namespace eng {
class Object;
class Random;
class Scene;
}  // namespace eng
class AddControl;

namespace road {

// A place on the road: x and z uniform in their closed ranges (x drawn
// first), y fixed. z is given relative to the car.
struct Window {
    double xMin = -16.0;
    double xMax = 16.0;
    double y = 0.0;
    double zNear = 150.0;
    double zFar = 450.0;
};

eng::Vec3 draw(eng::Random& random, const Window& w, double p);
void place(eng::Object& o, eng::Random& random, const Window& w, double p);

// The window across the lanes (x in -16..16) at height y, from the settings'
// near to far edge, both moved `further` ahead. No settings: the defaults.
Window laneWindow(const AddControl* a, double y, double further = 0.0);

// How a spawner lays out its pool, one object a call: the object at `cursor`
// is placed and the cursor moves on. Returns that object, or null when the
// pool is used up (the cursor stays) or the slot is empty.
eng::Object* placeNext(const std::vector<eng::Object*>& pool, int& cursor, eng::Random& random, const Window& w,
                       double p);

// The recycle rule: behind p - back, or (read again) farther than p + front,
// re-place in the window. Returns true when the second test fired.
bool recycle(eng::Object& o, eng::Random& random, const Window& w, double p, double back, double front,
             bool* movedBehind = nullptr);

// The player's car, found once by its name.
eng::Object* findPlayer(const eng::Scene& scene);

// `count` copies of a template at the parking position, no rotation, each
// put under `group` when one is given.
std::vector<eng::Object*> buildPool(eng::Scene& scene, const eng::Object* tmpl, int count,
                                    const eng::Vec3& parking, eng::Object* group = nullptr);

const AddControl& settings(const AddControl* a);

}  // namespace road
