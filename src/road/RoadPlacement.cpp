/*
 * Picks random spots in a window ahead of the player's car and moves pooled objects onto them.
 * Spawners use placeNext to deal a pool out once, while placed objects call recycle to keep
 * themselves near the car. The z edges of a window are relative to the player, its x edges and
 * height are absolute.
 */
#include "road/RoadPlacement.h"

#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "road/AddControl.h"

namespace road {

// With p = 1000 and edges 150 and 450, z falls between 1150 and 1450.
eng::Vec3 draw(eng::Random& random, const Window& w, double p) {
    const double x = random.range(w.xMin, w.xMax);
    const double z = random.range(p + w.zNear, p + w.zFar);
    return {x, w.y, z};
}

void place(eng::Object& o, eng::Random& random, const Window& w, double p) { o.setPosition(draw(random, w, p)); }

// `further` shifts both edges and keeps the depth: 100 turns 150..450 into 250..550.
Window laneWindow(const AddControl* a, double y, double further) {
    const AddControl& s = settings(a);
    return {-16.0, 16.0, y, s.Min_DistRandom + further, s.Max_DistRandom + further};
}

eng::Object* placeNext(const std::vector<eng::Object*>& pool, int& cursor, eng::Random& random, const Window& w,
                       double p) {
    // Null means either a finished pool or an empty slot; in the second case the cursor has still
    // moved on.
    if (cursor >= static_cast<int>(pool.size())) return nullptr;
    eng::Object* o = pool[static_cast<std::size_t>(cursor)];
    ++cursor;
    if (o) place(*o, random, w, p);
    return o;
}

bool recycle(eng::Object& o, eng::Random& random, const Window& w, double p, double back, double front,
             bool* movedBehind) {
    // The world position is worked out through the parents: once, and again
    // only after a move.
    bool behind = false;
    double z = o.position().z;
    if (z < p - back) {
        place(o, random, w, p);
        behind = true;
        z = o.position().z;
    }
    if (movedBehind) *movedBehind = behind;
    // Tests the fresh z, so an object just moved up can be drawn a second time if it landed beyond
    // `front`. The return value reports this move only; the one from behind is told through
    // movedBehind.
    if (z > p + front) {
        place(o, random, w, p);
        return true;
    }
    return false;
}

eng::Object* findPlayer(const eng::Scene& scene) { return scene.find("Player"); }

std::vector<eng::Object*> buildPool(eng::Scene& scene, const eng::Object* tmpl, int count,
                                    const eng::Vec3& parking, eng::Object* group) {
    std::vector<eng::Object*> pool;
    if (!tmpl || count <= 0) return pool;
    pool.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Copied straight under the group, so the copies of a hidden map's set
        // stay asleep until their map is shown.
        eng::Object& copy = scene.instantiate(*tmpl, parking, eng::Quat(1.0, 0.0, 0.0, 0.0), group);
        pool.push_back(&copy);
    }
    return pool;
}

const AddControl& settings(const AddControl* a) { return a ? *a : AddControl::defaults(); }

}  // namespace road
