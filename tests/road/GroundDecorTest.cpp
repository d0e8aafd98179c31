// The two ground tiles and the decor of maps 1 and 4.
#include "RoadFixture.h"

#include "platform/core/KeyValueStore.h"
#include "road/AddDecor.h"
#include "road/GroundControl.h"
#include "run/MapManager.h"

namespace roadtest {
namespace {

class Ground : public RoadScene {
protected:
    GroundControl& tile(int i) { return *named(i == 0 ? "Ground_0" : "Ground_1").get<GroundControl>(); }
    // Gives the number of the one map shown, 0 when none is. Once two are shown the result stays
    // -1, because -1 counts as shown for any further map.
    int shownMap(int i) {
        int shown = 0;
        const auto maps = tile(i).maps();
        for (int m = 1; m <= 10; ++m)
            if (maps[static_cast<std::size_t>(m - 1)]->activeSelf()) shown = shown ? -1 : m;
        return shown;  // -1: more than one shown
    }
};

// With no map stored the scene falls back to map 1 and writes that down. The tiles start one
// length of 149.5 apart.
TEST_F(Ground, AFirstStartShowsMap1OnBothTilesAndStoresIt) {
    build(true);
    frame();
    EXPECT_EQ(shownMap(0), 1);
    EXPECT_EQ(shownMap(1), 1);
    EXPECT_EQ(store().getInt("SaveMap"), 1);
    EXPECT_EQ(named("Ground_0").position(), eng::Vec3(0.0, 0.0, 0.0));
    EXPECT_EQ(named("Ground_1").position(), eng::Vec3(0.0, 0.0, 149.5));
}

TEST_F(Ground, TheStoredMapIsShownAndAnUnknownOneLeavesTheSceneryAlone) {
    store().setInt("SaveMap", 7);
    build(true);
    frame();
    EXPECT_EQ(shownMap(0), 7);
    EXPECT_EQ(shownMap(1), 7);
    store().setInt("SaveMap", 12);
    // Called directly to read the store again. With 12 outside the ten maps, the scenery for 7 has
    // to stay up.
    tile(0).GroundUpdate();
    EXPECT_EQ(shownMap(0), 7);
    EXPECT_EQ(store().getInt("SaveMap"), 12) << "an unknown map is not rewritten";
}

// A tile moves two lengths, 299, once the car is more than 180 beyond its z; at exactly 180 it
// stays.
TEST_F(Ground, TilesLeapfrogOnceTheCarIs180PastThemAndGoBackAtARestart) {
    build(true);
    frame();
    putCar(180.0);
    frame();
    EXPECT_EQ(named("Ground_0").position().z, 0.0);
    putCar(180.01);
    frame();
    EXPECT_EQ(named("Ground_0").position().z, 299.0);
    EXPECT_EQ(named("Ground_1").position().z, 149.5);
    // Steps of 20 are far shorter than a tile, so every jump gets its own frames. The last step
    // puts the car at exactly 5000.
    for (double p = 180.0; p <= 5000.0; p += 20.0) {
        putCar(p);
        frame();
    }
    // By then the tiles stand at 33 and 34 lengths, 4933.5 and 5083. The rear one would move next
    // at 5113.5.
    const double a = named("Ground_0").position().z, b = named("Ground_1").position().z;
    EXPECT_DOUBLE_EQ(std::abs(a - b), 149.5) << "the tiles stay one tile apart";
    EXPECT_GE(std::max(a, b), 5000.0) << "the car is always on a tile";
    // Checked without another frame: the car is still at 5000, and a frame would send the tiles
    // forward again.
    tile(0).RestartGame();
    tile(1).RestartGame();
    EXPECT_EQ(named("Ground_0").position().z, 0.0);
    EXPECT_EQ(named("Ground_1").position().z, 149.5);
}

// Everything is checked right after the call, so the switch may not depend on a later frame.
TEST_F(Ground, TheMapManagerSwitchesBothTilesInOneFrameWithoutMovingThem) {
    build(true);
    frame(2);
    the<MapManager>().On_Map_5();
    EXPECT_EQ(shownMap(0), 5);
    EXPECT_EQ(shownMap(1), 5);
    // A request left in the store for the traffic; after a portal's switch PickupTest.cpp finds it
    // back at 0.
    EXPECT_EQ(store().getInt("ResetCurrentEnemy"), 1);
    EXPECT_EQ(store().getInt("AmbientNumber"), 1);
    EXPECT_EQ(store().getInt("MaxMap"), 10);
    EXPECT_EQ(named("Ground_1").position().z, 149.5);
}

class Decor : public RoadScene {
protected:
    AddDecor& decor() { return the<AddDecor>(); }
    bool shown(eng::Object* group) { return group->activeSelf(); }
};

// The map changes only through the store, and one frame must be enough for both sets to follow.
TEST_F(Decor, OnlyMaps1And4ShowTheirSetEveryOtherMapHidesBoth) {
    struct Case {
        int map;
        bool set1, set4;
    };
    for (const Case c : {Case{1, true, false}, Case{4, false, true}, Case{3, false, false}, Case{7, false, false},
                         Case{8, false, false}, Case{10, false, false}}) {
        SCOPED_TRACE(c.map);
        store().setInt("SaveMap", c.map);
        // Only the first case builds, with map 1 already stored. The others switch the same scene,
        // so a set shown before has to be hidden again.
        if (!player) build();
        frame();
        EXPECT_EQ(shown(decor().Pool_1), c.set1);
        EXPECT_EQ(shown(decor().Pool_4), c.set4);
    }
}

// The first layout may reach 28 to either side, while a piece that is sent ahead again lands
// within 16.
TEST_F(Decor, IsFirstSpreadWideThenKeptOnTheRoadAndLaidOutAfreshWhenItsMapReturns) {
    store().setInt("SaveMap", 1);
    build();
    frame(3);
    double widest = 0.0;
    for (auto& pool : decor().p_decor1_)
        for (eng::Object* o : pool) widest = std::max(widest, std::abs(o->position().x));
    EXPECT_LE(widest, 28.0);
    eng::Object& piece = *decor().p_decor1_[0].front();
    // The car is at 40, so this is z -10, right on the limit. Only a piece farther than 50 behind
    // is sent ahead, to z 190 or beyond.
    piece.setPosition({0.0, 0.01, 40.0 - 50.0});
    frame();
    EXPECT_EQ(piece.position().z, -10.0) << "exactly 50 behind stays";
    piece.setPosition({0.0, 0.01, 40.0 - 50.01});
    frame();
    EXPECT_LE(std::abs(piece.position().x), 16.0);
    EXPECT_GE(piece.position().z, 190.0);
    // Map 4 comes: its set is laid out ahead, clear zones shown, not left at its parking spot.
    store().setInt("SaveMap", 4);
    frame(3);
    for (auto& pool : decor().p_decor4_)
        for (eng::Object* o : pool) {
            // The left end of the wide first layout. The zones must be shown as well, or the new
            // pieces could take no part in clashes.
            EXPECT_GE(o->position().x, -28.0);
            EXPECT_TRUE(o->findChild("NoGoodZone")->activeSelf());
        }
}

}  // namespace
}  // namespace roadtest
