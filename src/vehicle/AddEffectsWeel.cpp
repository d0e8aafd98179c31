#include "vehicle/AddEffectsWeel.h"

#include "platform/core/DrawnPose.h"
#include "platform/core/Render.h"
#include "platform/core/Scene.h"
#include "run/Car.h"
#include "vehicle/CarControl.h"

namespace {
const char* const kTrailTag = "SkidTrail";
}  // namespace

void AddEffectsWeel::awake() {
    if (!m_Car) m_Car = object().getInParent<CarControl>();
    if (!player) player = object().getInParent<Car>();
}

double AddEffectsWeel::trailTimeFor(int s) {
    if (s <= 4) return 20.0;
    if (s >= 6 && s <= 49) return 15.0;
    if (s >= 51 && s <= 73) return 5.0;
    if (s >= 76 && s <= 118) return 2.0;
    if (s >= 121) return 1.0;
    return -1.0;
}

void AddEffectsWeel::setTrailTime(double seconds) {
    eng::Object* copy = WeelEffectNew.get();
    if (!copy) return;
    if (auto* trail = copy->getInChildren<eng::TrailRenderer>(true)) trail->time = seconds;
}

void AddEffectsWeel::onStart() {
    parrentEffect = true;
    if (!WeelEffect) {
        log("AddEffectsWeel: no trail template on \"" + object().name() + "\"");
        return;
    }
    const eng::Vec3 p = object().position();
    WeelEffectNew = &scene().instantiate(*WeelEffect, {p.x, p.y - 0.5, p.z + 0.55}, eng::Quat(1.0, 0.0, 0.0, 0.0));
    setTrailTime(20.0);
}

void AddEffectsWeel::update() {
    if (WeelEffectNew && m_Car) {
        const double t = trailTimeFor(static_cast<int>(m_Car->speedInKmH));
        if (t > 0.0) setTrailTime(t);
    }
    if (!player) return;

    // Crashed: the copy stays where the car was, and with it its trail.
    // Till then it is where the wheel is drawn: the trail is only ever seen,
    // and keeps to the drawn car instead of a part of a step ahead of it.
    if (!player->unParrentWeelEffect)
        if (eng::Object* copy = WeelEffectNew.get()) copy->setPosition(eng::drawnPosition(object(), eng::drawLag(time())));

    // A new run: both wheels drop their copies first (the counts see copies
    // whose destruction waits for the end of the frame), then, once none is
    // left, each makes a new one.
    if (player->destroyWeelEffect) {
        if (eng::Object* copy = WeelEffectNew.get()) scene().destroy(*copy);
        if (scene().findAllWithTag(kTrailTag).empty()) player->destroyWeelEffect = false;
    }
    if (player->restartWeelEffect && scene().findAllWithTag(kTrailTag).size() <= 1) {
        onStart();
        if (scene().findAllWithTag(kTrailTag).size() == 2) {
            player->restartWeelEffect = false;
            player->unParrentWeelEffect = false;
        }
    }
}

void AddEffectsWeel::remapRefs(const eng::RefRemap& r) {
    eng::Object* copy = WeelEffectNew.get();
    r(copy);
    WeelEffectNew = copy;
    r(m_Car);
    r(player);
}
