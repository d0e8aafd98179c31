#pragma once
// A whole game as the window runs it, without the window: the devices and
// the interface of the windowed game (WindowedDevices) take SDL events made
// here, at screen positions, and the game runs frame by frame.
#include "app/Game.h"
#include "app/WindowedDevices.h"
#include "platform/core/Engine.h"
#include "platform/core/Physics.h"
#include "platform/core/Ui.h"
#include "run/Car.h"
#include "run/CarButtonPosition.h"

#include "support/StartRun.h"

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdlib.h>
#include <string>

namespace it {

constexpr int kW = 1280, kH = 720;

struct PlayOptions {
    std::uint64_t seed = 5;
    bool emptyRoad = true;
    bool autopilot = false;
};

// A fresh directory of its own, removed at the end: tests of the same name
// may run side by side (ctest -j).
struct ScratchDir {
    explicit ScratchDir(const std::string& name) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("tr-integration-" + name + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::filesystem::path path;
};

// A small real window without vsync or a frame cap, on SDL's off-screen
// driver and OpenAL's null output where the machine has neither display nor
// sound card.
inline app::Options windowOptions(const ScratchDir& dir, std::uint64_t seed) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    app::Options o;
    o.quiet = true;
    o.seed = seed;
    o.dataDir = dir.path.string();
    o.width = 320;
    o.height = 180;
    o.maxFps = 0;
    o.vsync = false;
    return o;
}

class Play {
public:
    explicit Play(const PlayOptions& p = {}, const std::string& name = "play") : dir(name) {
        app::Options o;
        o.headless = true;
        o.quiet = true;
        o.seed = p.seed;
        o.emptyRoad = p.emptyRoad;
        o.autopilot = p.autopilot;
        o.dataDir = dir.path.string();
        ok = game.setUp(o, error);
        if (!ok) return;
        devices = std::make_unique<app::WindowedDevices>(game);
        devices->setScreen(kW, kH);
        player = scene().find("Player");
        car = player->get<Car>();
        holder = scene().find("CarButtonPosition")->get<CarButtonPosition>();
    }

    eng::Engine& engine() { return game.engine(); }
    eng::Scene& scene() { return game.engine().scene(); }
    double now() { return engine().services().time.time(); }

    void frame() {
        engine().frame(1.0 / 60.0);
        if (!started && startRun) started = testsupport::startRun(scene());
    }
    void runFor(double seconds) {
        const double end = now() + seconds;
        while (now() + 1e-9 < end) frame();
    }

    void send(const SDL_Event& e) { devices->handleEvent(e); }
    // x, y: fractions of the screen from the top left, as touch screens report them.
    void finger(Uint32 type, SDL_FingerID id, double x, double y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = static_cast<float>(x);
        e.tfinger.y = static_cast<float>(y);
        send(e);
    }
    void fingerDown(SDL_FingerID id, double x, double y) { finger(SDL_FINGERDOWN, id, x, y); }
    void fingerUp(SDL_FingerID id, double x, double y) { finger(SDL_FINGERUP, id, x, y); }
    // Pixels from the top left.
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        send(e);
    }
    void key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        send(e);
    }
    void tapKey(SDL_Keycode k) {
        key(k, true);
        key(k, false);
    }
    void padButton(Uint8 b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = b;
        send(e);
    }
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        send(e);
    }

    // Shown or hidden, by name (the scene's find sees only shown objects).
    eng::Object* named(const std::string& n) {
        eng::Object* found = nullptr;
        scene().forEachObject([&](eng::Object& o) {
            if (!found && !o.isDestroyed() && o.name() == n) found = &o;
        });
        return found;
    }
    // Where the player sees an element now; false when it is not on screen.
    bool onScreen(const std::string& n, eng::UiRect& r) {
        eng::UiLayout& l = devices->ui().layout();
        l.update();
        eng::Object* o = named(n);
        return o && l.rectOf(*o, r) && r.w > 0 && r.h > 0 && r.x >= 0 && r.y >= 0 && r.x + r.w <= kW + 0.5 &&
               r.y + r.h <= kH + 0.5;
    }
    std::string text(const std::string& n) { return named(n)->get<eng::Text>()->text; }

    float posH() const { return holder->posH; }
    bool frozen() const { return car->body && car->body->constraints() == eng::kFreezeAll; }

    ScratchDir dir;  // first, so it goes after the game has closed its store
    app::Game game;
    bool ok = false;
    bool startRun = true;  // through the lobby and the start screen after the first frame
    bool started = false;
    std::string error;
    std::unique_ptr<app::WindowedDevices> devices;
    eng::Object* player = nullptr;
    Car* car = nullptr;
    CarButtonPosition* holder = nullptr;
};

}  // namespace it
