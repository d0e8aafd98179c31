/*
 * Gives each map a no-argument entry that forwards to On_Map(), where the choice is stored and
 * applied.
 */
#pragma once
// Switches the map (ground scenery, traffic, decor follow) and picks the
// run music for it.
#include "platform/core/Component.h"

class GroundControl;
class SoundListControl;

class MapManager : public eng::Behaviour<MapManager> {
public:
    // Null until update() finds the tiles; On_Map() skips a null one.
    GroundControl* groundControl_0 = nullptr;
    GroundControl* groundControl_1 = nullptr;
    SoundListControl* soundListControl = nullptr;

    static constexpr int kMaxMap = 10;

    void start() override;
    void update() override;

    void On_Map_1() { On_Map(1); }
    void On_Map_2() { On_Map(2); }
    void On_Map_3() { On_Map(3); }
    void On_Map_4() { On_Map(4); }
    void On_Map_5() { On_Map(5); }
    void On_Map_6() { On_Map(6); }
    void On_Map_7() { On_Map(7); }
    void On_Map_8() { On_Map(8); }
    void On_Map_9() { On_Map(9); }
    void On_Map_10() { On_Map(10); }
    // Stores n without a range check; LoadSoundMap() ignores a stored value outside 1 to 10.
    void On_Map(int n);
    void LoadSoundMap();

    void remapRefs(const eng::RefRemap& r) override;
};
