#pragma once
// On "EventControl": driving through a portal moves the run, half a second
// later, to another map the player owns.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

class GroundControl;
class MapManager;
class PortalNextMapEffect;
namespace eng {
class Object;
}

class PortalEvent : public eng::Behaviour<PortalEvent> {
public:
    MapManager* mapManager = nullptr;
    PortalNextMapEffect* portalNextMapEffect = nullptr;
    eng::Object* groundControl_0 = nullptr;
    eng::Object* groundControl_1 = nullptr;
    int currentMap = 0;
    int randomMap = 0;

    static constexpr double kDelay = 0.5;

    void update() override;
    void onTriggerEnter(eng::Collider& other) override;
    eng::Routine WaitRender();

    // Where a roll leads: the first owned map other than the current one,
    // counting up from the roll (from map 1 when the roll hit the current
    // map), after 10 back to 1. Each map is looked at once at most; with no
    // other owned map the run stays where it is.
    void ChooseMap(int roll);

    // The walk, one step a map.
    void SelectMap_1() { Walk(1, 0); }
    void SelectMap_2() { Walk(2, 0); }
    void SelectMap_3() { Walk(3, 0); }
    void SelectMap_4() { Walk(4, 0); }
    void SelectMap_5() { Walk(5, 0); }
    void SelectMap_6() { Walk(6, 0); }
    void SelectMap_7() { Walk(7, 0); }
    void SelectMap_8() { Walk(8, 0); }
    void SelectMap_9() { Walk(9, 0); }
    void SelectMap_10() { Walk(10, 0); }
    void SelectMap();

    bool owned(int map) const;

    void remapRefs(const eng::RefRemap& r) override;

private:
    void Walk(int map, int looked);
};
