#pragma once
// A coin on the road: recycled ahead of the car, switched to its x5 look
// while the x5 bonus runs, pulled in by the magnet, and back ahead of the
// car 0.5 s after it was collected.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

class AddControl;
class CoinX5Event;
class DisplayBonusControl;
namespace eng {
class AudioSource;
class Object;
}  // namespace eng

class CoinControl : public eng::Behaviour<CoinControl> {
public:
    eng::Object* BodyStatic = nullptr;
    eng::Object* BodyUp = nullptr;
    eng::Object* Body = nullptr;
    eng::Object* pickItem = nullptr;
    eng::Object* trail = nullptr;
    eng::AudioSource* audio = nullptr;
    eng::Object* noGoodZone = nullptr;
    CoinX5Event* coinX5Event = nullptr;
    DisplayBonusControl* displayBonusControl = nullptr;
    bool _x5ActiveOn = true;
    bool x5CoinTimerOff = false;
    bool _waitRender = false;
    double posPlayer = 0.0;
    eng::Vec3 posPlayer_Mg{0.0};
    AddControl* addControl = nullptr;
    eng::Object* PosPlayer = nullptr;
    int timesPicked = 0;  // for the run's report

    static constexpr double kBehind = 35.0;  // B
    static constexpr double kAhead = 500.0;  // F
    static constexpr double kPull = 10.0;    // magnet pull: fraction of the gap per second of step

    void awake() override;
    void update() override;

    void MoveCoin();
    void X5Active();
    void X5ActiveTimer();
    void PickItem();
    void PlacedError();
    void MagnetOn();
    void NoGoodZoneActivate();
    eng::Routine WaitRender();

    void remapRefs(const eng::RefRemap& r) override;

private:
    void setFirstChildCollider(bool on);
};
