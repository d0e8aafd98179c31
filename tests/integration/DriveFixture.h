#pragma once
// The real game in-process on the bare road (--empty-road), with the Bullet
// physics world, driven frame by frame at 60 fps by a script, recording the
// car after every frame.

#include "app/Game.h"
#include "platform/core/Physics.h"
#include "run/Car.h"
#include "vehicle/CarControl.h"

#include "support/StartRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vt {

struct Sample {
    double t, x, z, yaw, speedKmh;
    int gear;
    bool frozen;
};

// Yaw in (-180, 180], positive to the right.
inline double signedYaw(double yaw) { return yaw > 180.0 ? yaw - 360.0 : yaw; }

class Drive {
public:
    explicit Drive(const std::string& script = "", const std::string& name = "drive") {
        const auto dir = std::filesystem::temp_directory_path() / ("tr-vehicle-" + name);
        std::filesystem::remove_all(dir);
        app::Options o;
        o.headless = true;
        o.quiet = true;
        o.seed = 7;
        o.seconds = 1.0;
        o.emptyRoad = true;
        o.dataDir = dir.string();
        std::string error;
        if (!script.empty()) {
            const auto file = dir.string() + ".script";
            std::filesystem::create_directories(dir);
            FILE* f = std::fopen(file.c_str(), "w");
            std::fputs(script.c_str(), f);
            std::fclose(f);
            o.scriptFile = file;
        }
        ok = game.setUp(o, error);
        EXPECT_TRUE(ok) << error;
        if (!ok) return;
        player = game.engine().scene().find("Player");
        car = player->get<Car>();
        control = player->get<CarControl>();
    }

    eng::Engine& engine() { return game.engine(); }

    // Runs until game time `seconds`, recording each frame.
    void runUntil(double seconds) {
        constexpr double kFrame = 1.0 / 60.0;
        eng::Engine& e = game.engine();
        while (e.services().time.time() + 1e-9 < seconds) {
            game.script().apply(e, e.services().time.time() + kFrame);
            e.frame(kFrame);
            if (!started) started = testsupport::startRun(e.scene());
            const eng::Vec3 p = player->position();
            trace.push_back({e.services().time.time(), p.x, p.z, signedYaw(player->eulerAngles().y),
                             control->speedInKmH, car->transmission.currentGear,
                             car->body && car->body->constraints() == eng::kFreezeAll});
        }
    }

    app::Game game;
    bool ok = false;
    eng::Object* player = nullptr;
    Car* car = nullptr;
    CarControl* control = nullptr;
    std::vector<Sample> trace;
    bool started = false;  // the run, through the lobby and the start screen
};

}  // namespace vt
