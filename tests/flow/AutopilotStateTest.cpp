// The autopilot reads where the game is from objects it finds once. Through
// the whole loop (loading, lobby, start screen, the run, the garage, the
// crash, its window and the new game) it must read what the scene's own
// account of the loop reads, frame by frame.
#include "app/Autopilot.h"
#include "app/AutopilotLoop.h"
#include "app/Script.h"

#include "flow/FlowFixture.h"

#include <set>
#include <string>

namespace {

TEST(AutopilotLoop, ReadsTheSameRunStateAsTheSceneEveryFrameOfTheLoop) {
    flow::Game g([](eng::KeyValueStore& s) { s.setInt("Player Score", 120); }, true);
    app::addAutopilot(g.engine, g.built);
    auto* loop = g.scene().find("Autopilot")->get<app::AutopilotLoop>();
    loop->garageEvery = 1;
    // A row of cars across the road ends every run that gets that far.
    std::string rows;
    for (double z = 600.0; z < 6000.0; z += 600.0)
        for (double x = -16.0; x <= 16.01; x += 2.0)
            rows += "0 obstacle " + std::to_string(x) + " " + std::to_string(z) + "\n";
    app::Script wall;
    std::string error;
    ASSERT_TRUE(wall.parse(rows, "wall", error)) << error;

    scene::RunStateReader reader;
    std::set<std::string> reached;
    while (g.now() < 150.0) {
        wall.apply(g.engine, g.now() + 1.0 / 60.0);
        g.frame();
        const std::string expected = scene::runState(g.scene());
        ASSERT_EQ(scene::runStateName(reader.read(g.scene())), expected) << "at " << g.now() << " s";
        reached.insert(expected);
    }
    EXPECT_EQ(reached.size(), 7u) << "every state of the loop, garage and crash included";
    EXPECT_GE(loop->newGames, 1);
    EXPECT_GE(loop->purchases, 1);
}

}  // namespace
