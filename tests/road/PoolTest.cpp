// Pools, placement windows and the recycle rule of everything on the road.
#include "RoadFixture.h"

#include "pickups/AddCoinX5.h"
#include "pickups/AddCoins.h"
#include "pickups/AddGhost.h"
#include "pickups/AddMagnet.h"
#include "pickups/AddPortal.h"
#include "platform/core/KeyValueStore.h"
#include "road/AddDecor.h"
#include "road/AddEnemy.h"

#include <functional>
#include <string>

namespace roadtest {
namespace {

using Pool = std::vector<eng::Object*>;

class Pools : public RoadScene {
protected:
    void SetUp() override {
        store().setInt("SaveMap", 1);
        store().setString("PortalGenerate", "Enable");
        build();
    }

    // Every kind of pooled object with the numbers of its placement.
    struct Kind {
        // The pool is fetched through a function taking the fixture, so the table can be made
        // without a scene and each use reads the pool as it is at that moment.
        std::string name;
        std::function<Pool&(Pools&)> pool;
        double xMax;        // first placement: |x| <= xMax
        double y;           // first placement height
        double near, far;   // first placement window ahead of the car
        double back, front; // recycle limits B and F
        double reNear, reFar, reY;  // re-placement window and height
        bool pinnedFirst = false;   // entry 0 is an opening car
    };
    // The initializers are positional and follow the field order of Kind. For a traffic class, 45
    // and 500 mean that with the car at p a car stays put from p - 45 to p + 500, and 150 and 450
    // bound where it lands otherwise.
    static std::vector<Kind> kinds() {
        auto traffic = [](int cls) {
            return [cls](Pools& t) -> Pool& { return t.the<AddEnemy>().p_enemy[0][cls - 1]; };
        };
        auto decor = [](int cls) {
            return [cls](Pools& t) -> Pool& { return t.the<AddDecor>().p_decor1_[cls - 1]; };
        };
        std::vector<Kind> k;
        // Only classes 1 to 3 have an opening car as entry 0, hence c <= 3 as the last value.
        for (int c = 1; c <= 6; ++c)
            k.push_back({"traffic class " + std::to_string(c), traffic(c), 16, 0.2, 150, 450, 45, 500, 150, 450, 0.2, c <= 3});
        // Decor is first placed up to 28 to either side, while the recycle test holds its
        // re-placement to 16 like the other kinds.
        for (int c = 1; c <= 6; ++c)
            k.push_back({"decor class " + std::to_string(c), decor(c), 28, 0.01, 150, 450, 50, 500, 150, 450, 0.01});
        k.push_back({"coin 1", [](Pools& t) -> Pool& { return t.the<AddCoins>().p_Coin_1; }, 16, 0, 150, 450, 35, 500, 150, 450, 0});
        k.push_back({"coin 2", [](Pools& t) -> Pool& { return t.the<AddCoins>().p_Coin_2; }, 16, 0, 150, 450, 35, 500, 150, 450, 0});
        // This kind and the three after it are first placed 450 to 750 ahead but re-placed only
        // 675 to 750 ahead, so the two windows must stay separate fields.
        k.push_back({"x5", [](Pools& t) -> Pool& { return t.the<AddCoinX5>().p_bonusCoin; }, 16, 0, 450, 750, 35, 750, 675, 750, 0});
        k.push_back({"magnet", [](Pools& t) -> Pool& { return t.the<AddMagnet>().p_magnet; }, 16, 0, 450, 750, 35, 750, 675, 750, 0});
        k.push_back({"ghost", [](Pools& t) -> Pool& { return t.the<AddGhost>().p_ghost; }, 16, 0, 450, 750, 35, 750, 675, 750, 0});
        // The portal is the one kind whose height changes: 2 at first placement, 0 after
        // recycling.
        k.push_back({"portal", [](Pools& t) -> Pool& { return t.the<AddPortal>().p_portal; }, 16, 2, 450, 750, 35, 750, 675, 750, 0});
        return k;
    }
    // The widest first placement reaches x = -28, so a limit of -30 counts every placed object and
    // leaves out those parked farther to the side.
    static bool placed(const eng::Object* o) { return o->position().x > -30.0; }
};

TEST_F(Pools, FillOneObjectPerKindPerFrameInTheFirstWindow) {
    std::size_t largest = 0;
    // The bound is read again after each frame, once the pool sizes are known, and runs one frame
    // past the largest pool. With a largest pool of 12 the loop ends after frame 13, which shows
    // that the count stops at the pool's size.
    for (std::size_t f = 1; f == 1 || f <= largest + 1; ++f) {
        frame();  // the first frame also builds the pools
        for (auto& k : kinds()) largest = std::max(largest, k.pool(*this).size());
        for (auto& k : kinds()) {
            Pool& pool = k.pool(*this);
            ASSERT_FALSE(pool.empty()) << k.name;
            std::size_t n = 0;
            for (eng::Object* o : pool) {
                if (!placed(o)) {
                    EXPECT_FALSE(o->findChild("NoGoodZone")->activeSelf()) << k.name << ": parked with its zone shown";
                    continue;
                }
                ++n;
                EXPECT_TRUE(o->findChild("NoGoodZone")->activeSelf()) << k.name;
            }
            // A pool of 3 must show 1, 2, 3 and then 3 again on frames 1 to 4.
            EXPECT_EQ(n, std::min(f, pool.size())) << k.name << " after frame " << f;
        }
    }
    // Where the first placement put them (the opening cars aside: they are pinned).
    for (auto& k : kinds()) {
        Pool& pool = k.pool(*this);
        for (std::size_t i = 0; i < pool.size(); ++i) {
            if (k.pinnedFirst && i == 0) continue;
            const eng::Vec3 p = pool[i]->position();
            EXPECT_LE(std::abs(p.x), k.xMax) << k.name;
            EXPECT_DOUBLE_EQ(p.y, k.y) << k.name;
            // The 40 is the car's start position from build(), and the car has not moved. Traffic
            // therefore lies between 190 and 490, the x5 between 490 and 790.
            EXPECT_GE(p.z, 40 + k.near) << k.name;
            EXPECT_LE(p.z, 40 + k.far) << k.name;
        }
    }
}

// With the car at 3000, traffic at 2955 and 3500 stays, while 2954.99 and 3500.01 send it to
// somewhere between 3150 and 3450. The height of 5 matches no kind's re-placement height, so an
// object that was not re-placed cannot pass for one that was.
TEST_F(Pools, RecycleExactlyAtTheLimitStaysAnyFartherMovesIntoTheWindow) {
    frame(30);
    const double p = 3000.0;
    putCar(p);
    frame();
    for (auto& k : kinds()) {
        // Class 4 and later entries: never the pinned opening cars.
        eng::Object& o = *k.pool(*this).back();
        struct Case {
            double z;
            bool moves;
        };
        const Case cases[] = {{p - k.back, false}, {p - k.back - 0.01, true}, {p + k.front, false}, {p + k.front + 0.01, true}};
        for (const Case& c : cases) {
            o.setPosition({3.0, 5.0, c.z});
            frame();
            const eng::Vec3 at = o.position();
            if (!c.moves) {
                EXPECT_EQ(at, eng::Vec3(3.0, 5.0, c.z)) << k.name << " at " << c.z - p;
                continue;
            }
            EXPECT_GE(at.z, p + k.reNear) << k.name << " from " << c.z - p;
            EXPECT_LE(at.z, p + k.reFar) << k.name << " from " << c.z - p;
            // One limit of 16 serves all kinds here, not xMax, which is the bound of the first
            // placement only.
            EXPECT_LE(std::abs(at.x), 16.0) << k.name;
            EXPECT_DOUBLE_EQ(at.y, k.reY) << k.name;
        }
    }
}

TEST_F(Pools, BackAtTheStartEverythingTooFarAheadComesBackWithinOneFrame) {
    frame(30);
    putCar(20000.0);
    frame(2);
    // One coin already lies where the new run will reach it: it stays.
    eng::Object& nearCoin = *the<AddCoins>().p_Coin_1.front();
    // This works out to z = 380, which is 340 ahead of a car at 40 and so inside the coin's front
    // limit of 500. The exact comparison below proves it was not re-placed.
    nearCoin.setPosition({1.0, 0.0, 20000.0 + 340.0 - 19960.0});
    putCar(40.0);
    frame();
    EXPECT_EQ(nearCoin.position(), eng::Vec3(1.0, 0.0, 380.0));
    // Before the jump the pools lie around 20000, so only the front limit can bring them back: to
    // at most 540 for traffic, decor and coins, and 790 for the other kinds.
    for (auto& k : kinds())
        for (eng::Object* o : k.pool(*this)) EXPECT_LE(o->position().z, 40.0 + k.front) << k.name;
}

TEST_F(Pools, OpeningCarsArePinnedWhileTheCarIsBelow180) {
    frame(10);
    const eng::Vec3 spots[3] = {{11.0, 0.2, 65.0}, {-11.0, 0.2, 78.0}, {0.0, 0.2, 105.0}};
    // At 150 the first car, at 65, is 85 behind and well past the back limit of 45, so only the
    // pinning keeps it there. 179.9 tests just under the threshold.
    for (double p : {40.0, 100.0, 150.0, 179.9}) {
        putCar(p);
        frame();
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(the<AddEnemy>().p_enemy[0][c].front()->position(), spots[c]) << "class " << c + 1 << " at p " << p;
    }
    putCar(180.0);
    frame();
    eng::Object& first = *the<AddEnemy>().p_enemy[0][0].front();
    EXPECT_GE(first.position().z, 180.0 + 150.0) << "recycled ahead once p reaches 180";
}

TEST_F(Pools, AMapChangeShowsTheNewMapsTrafficAndConsumesTheReset) {
    frame(10);
    AddEnemy& traffic = the<AddEnemy>();
    store().setInt("SaveMap", 9);
    // The reset key asks for the placement to start over. The frame that sees it sets it back to 0
    // and leaves the cursors at 0, and placing resumes on the frame after.
    store().setInt("ResetCurrentEnemy", 1);
    frame();
    EXPECT_EQ(store().getInt("ResetCurrentEnemy"), 0);
    for (int m = 1; m <= 10; ++m) EXPECT_EQ(traffic.Pool_[m - 1]->activeSelf(), m == 9) << "map " << m;
    for (int c = 1; c <= 6; ++c) EXPECT_EQ(traffic.cursor(c), 0);
    for (int f = 1; f <= 3; ++f) {
        frame();
        // Each class advances by one per frame until its own count: a class with 2 cars reads 1,
        // 2, 2.
        for (int c = 1; c <= 6; ++c) EXPECT_EQ(traffic.cursor(c), std::min(f, traffic.count(c))) << "class " << c;
    }
    // Map 1's cars stay where they were, hidden: they do not recycle.
    const eng::Vec3 left = traffic.p_enemy[0][3].front()->position();
    putCar(5000.0);
    frame();
    EXPECT_EQ(traffic.p_enemy[0][3].front()->position(), left);
}

TEST_F(Pools, AStoredMapOutsideTheTenChangesNothing) {
    frame(2);
    AddEnemy& traffic = the<AddEnemy>();
    const int cursor = traffic.cursor(1);
    // One past the last map. The request is neither carried out nor consumed: the cursor keeps its
    // value, the key stays 1 and map 1 remains shown.
    store().setInt("SaveMap", 11);
    store().setInt("ResetCurrentEnemy", 1);
    frame();
    EXPECT_EQ(traffic.cursor(1), cursor);
    EXPECT_EQ(store().getInt("ResetCurrentEnemy"), 1);
    EXPECT_TRUE(traffic.Pool_[0]->activeSelf());
}

// Has no SetUp that builds, so each test can still set beforeBegin or the store first.
class EmptyPool : public RoadScene {};

TEST_F(EmptyPool, ACountOfZeroPlacesNothing) {
    // Runs after the road is built but before the engine begins, so the changed count is there
    // when the pool is made. It must be assigned before build().
    beforeBegin = [this] { scene().findComponent<AddCoins>()->Coin_2 = 0; };
    build();
    frame(5);
    EXPECT_TRUE(the<AddCoins>().p_Coin_2.empty());
    EXPECT_EQ(the<AddCoins>().currentCoin_2, 0);
}

// The store has no PortalGenerate key here, unlike in Pools, and without it no portal object is
// made at all.
TEST_F(EmptyPool, PortalsStayOffUntilUnlocked) {
    build();
    frame(5);
    EXPECT_TRUE(the<AddPortal>().p_portal.empty());
    EXPECT_TRUE(scene().findAllWithTag("Portal").empty());
}

}  // namespace
}  // namespace roadtest
