#pragma once
// What the four bonus pickups (x5 coin, magnet, ghost, portal) share: they
// recycle far ahead of the car, and when picked up they play their sound,
// show their effect instead of their body and come back 1 s later.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "road/RoadPlacement.h"

class AddControl;
namespace eng {
class AudioSource;
class Object;
}  // namespace eng

class BonusPickupControl : public eng::Component {
public:
    AddControl* addControl = nullptr;
    eng::Object* PosPlayer = nullptr;
    double posPlayer = 0.0;  // p as last read by this pickup
    eng::Object* noGoodZone = nullptr;
    eng::Object* Body = nullptr;
    eng::Object* pickItem = nullptr;
    eng::AudioSource* audio = nullptr;
    int timesPicked = 0;  // for the run's report

    static constexpr double kBehind = 35.0;  // B

    void awake() override;

    void NoGoodZoneActivate();
    // A clash: back ahead after 1 s, once per clash however long it lasts.
    void PlacedError();
    void PickItem();
    eng::Routine WaitRender();

    // The kind's extra distance d (Max_dopDist...).
    virtual double extraDistance() const = 0;
    // F: the far edge of the first window.
    double farLimit() const;
    // Where the pickup goes after a pick-up, a clash or a recycle:
    // 1.5 x Max_DistRandom to Max_DistRandom + d ahead, on the ground.
    road::Window replacement() const;

    void remapRefs(const eng::RefRemap& r) override;

protected:
    bool returning_ = false;  // a WaitRender is pending
    // The recycle rule; true when the far test fired.
    bool recycleStep();
    void readPlayer();
};
