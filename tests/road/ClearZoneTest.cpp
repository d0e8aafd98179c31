// Clear zones: a clash moves the other zone's owner, each kind in its own way.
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

// Map 1 with portals unlocked, written to the store before the scene is built. The thirty frames
// run before any test takes an object out of the pools, because back() needs a pool that is not
// empty.
class ClearZones : public RoadScene {
public:
    void SetUp() override {
        store().setInt("SaveMap", 1);
        store().setString("PortalGenerate", "Enable");
        build();
        frame(30);
    }
    // Classes count from 1, so traffic(4) is the last car in p_enemy[0][3]. Different classes give
    // different cars, which lets one block the other.
    eng::Object& traffic(int cls) { return *the<AddEnemy>().p_enemy[0][cls - 1].back(); }
};

// Lays each kind of owner on the same spot as a traffic car, reports one clash between their zones
// and follows where both go. The bounds add 40, the car's z at the start: 150 to 450 ahead means z
// 190 to 490.
TEST_F(ClearZones, AClashMovesTheOtherOwnerAtOnceAfterItsWaitOrNever) {
    struct Case {
        std::string kind;
        // Looked up when its case runs. The fixture comes in as a parameter because the lambdas
        // capture nothing.
        std::function<eng::Object&(ClearZones&)> owner;
        // Zero is checked straight after the clash, a positive wait just before and at its end,
        // and a negative one by waiting without any move.
        double movesAfter;  // seconds; < 0: never
        double near, far;   // where it goes
        bool pushes;        // its own zone moves the traffic car off it
    };
    const Case cases[] = {
        {"traffic", [](ClearZones& t) -> eng::Object& { return t.traffic(5); }, 0.0, 150, 450, true},
        {"decor", [](ClearZones& t) -> eng::Object& { return *t.the<AddDecor>().p_decor1_[2].back(); }, 0.0, 150, 450, false},
        {"coin 1", [](ClearZones& t) -> eng::Object& { return *t.the<AddCoins>().p_Coin_1.back(); }, 0.5, 150, 450, false},
        {"coin 2", [](ClearZones& t) -> eng::Object& { return *t.the<AddCoins>().p_Coin_2.back(); }, 0.5, 150, 450, false},
        {"magnet", [](ClearZones& t) -> eng::Object& { return *t.the<AddMagnet>().p_magnet.back(); }, 1.0, 675, 750, true},
        {"portal", [](ClearZones& t) -> eng::Object& { return *t.the<AddPortal>().p_portal.back(); }, 1.0, 675, 750, true},
        {"x5", [](ClearZones& t) -> eng::Object& { return *t.the<AddCoinX5>().p_bonusCoin.back(); }, -1.0, 0, 0, true},
        {"ghost", [](ClearZones& t) -> eng::Object& { return *t.the<AddGhost>().p_ghost.back(); }, -1.0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        eng::Object& blocker = traffic(4);
        eng::Object& other = c.owner(*this);
        // Keeps the owner's own height, so that the exact comparisons with spot below fail only if
        // something moved it.
        const eng::Vec3 spot{5.0, other.position().y, 300.0};
        blocker.setPosition({5.0, 0.2, 300.0});
        other.setPosition(spot);
        // One step with the pair and one without: the clash begins and ends before any waiting
        // time is counted.
        touching({{zoneOf(blocker), zoneOf(other)}});
        touching({});  // the pair is over
        // Coins and decor give way to traffic and move nothing; the others
        // push the car off them at once.
        EXPECT_EQ(blocker.position().z != 300.0, c.pushes);
        // No time passes between the clash and this check, so a move that came even a frame late
        // would fail.
        if (c.movesAfter == 0.0) {
            EXPECT_GE(other.position().z, 40 + c.near);
            EXPECT_LE(other.position().z, 40 + c.far);
            continue;
        }
        if (c.movesAfter > 0.0) {
            // Brackets the wait from both sides: a magnet must still lie there after 0.95 s and be
            // gone at 1.0 s, somewhere from z 715 to 790.
            seconds(c.movesAfter - 0.05);
            EXPECT_EQ(other.position(), spot) << "still waiting";
            seconds(0.05);
            EXPECT_GE(other.position().z, 40 + c.near);
            EXPECT_LE(other.position().z, 40 + c.far);
            EXPECT_LE(std::abs(other.position().x), 16.0);
            seconds(1.0);  // its look is back before the next case
            continue;
        }
        // Twice the longest wait in the table, so a delayed move would have shown by now.
        seconds(2.0);
        EXPECT_EQ(other.position(), spot) << "never moved by a clash";
    }
}

// Two rules for traffic: a zone meeting a body does nothing, and a clash still going on moves a
// car again if it is back on the spot.
TEST_F(ClearZones, OnlyZonesCountAndAStayingClashMovesTrafficEachStep) {
    eng::Object& a = traffic(4);
    eng::Object& b = traffic(5);
    a.setPosition({0.0, 0.2, 300.0});
    b.setPosition({0.0, 0.2, 300.0});
    touching({{zoneOf(a), colliderOf(b)}});  // a body is not a zone
    EXPECT_EQ(b.position().z, 300.0);
    EXPECT_EQ(a.position().z, 300.0);
    touching({{zoneOf(a), zoneOf(b)}});
    const double first = b.position().z;
    EXPECT_NE(first, 300.0);
    // Only b is put back, and no empty step comes between, so the second report continues the same
    // clash.
    b.setPosition({0.0, 0.2, 300.0});
    touching({{zoneOf(a), zoneOf(b)}});  // the same pair, one step later
    EXPECT_NE(b.position().z, 300.0);
}

// Waiting owners must not start a new move for each step of a clash. Ten steps are reported, then
// every change of position is counted until well after the wait.
TEST_F(ClearZones, AClashThatLastsSendsACoinOrMagnetBackOnce) {
    struct Case {
        const char* kind;
        eng::Object* owner;
        double wait;
    };
    for (const Case c : {Case{"coin", the<AddCoins>().p_Coin_1.back(), 0.5},
                         Case{"magnet", the<AddMagnet>().p_magnet.back(), 1.0}}) {
        SCOPED_TRACE(c.kind);
        eng::Object& blocker = traffic(4);
        blocker.setPosition({5.0, 0.2, 300.0});
        c.owner->setPosition({5.0, 0.0, 300.0});
        for (int step = 0; step < 10; ++step) touching({{zoneOf(blocker), zoneOf(*c.owner)}});
        touching({});
        // Takes the car 10 to the side, away from where the owner lies.
        blocker.setPosition({-5.0, 0.2, 300.0});
        // Read after the ten steps, so only moves made during the wait and after it are counted.
        eng::Vec3 at = c.owner->position();
        int moves = 0;
        // Runs 1.5 s beyond the wait, 2 s in all for the coin and 2.5 s for the magnet, so that a
        // second move queued by a later step would be counted too.
        for (double t = 0.0; t < c.wait + 1.5; t += kFrame) {
            frame();
            if (c.owner->position() != at) ++moves;
            at = c.owner->position();
        }
        EXPECT_EQ(moves, 1) << "ten steps of one clash move it once";
    }
}

}  // namespace
}  // namespace roadtest
