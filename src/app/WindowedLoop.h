#pragma once
// The program's loop with a window: one call of frame() per displayed frame
// (events, the engine's frame with the time since the last one, drawing,
// the overlay, the swap). The desktop calls it until the window closes; a
// browser build hands the same function to the browser's frame callback.
//
// Seams for the devices and the interface, which plug in before the first
// frame (see installWindowedDevices):
// - event handlers see every SDL event the window does not keep for itself
//   (close, F11 and Alt+Enter); a handler returns true to keep an event from
//   the handlers after it. Escape closes the window unless a handler took it.
// - while the window is minimised the game stands still and is silent, as a
//   phone app does in the background.
// - overlays draw after the 3D scene and before the swap, into the window's
//   framebuffer at full resolution (also when the scene is drawn smaller,
//   --render-scale) with GL set for 2D: no depth test, no culling, alpha
//   blending, the full drawable as viewport.

#include "app/Options.h"
#include "platform/render/Renderer.h"
#include "platform/device/Window.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;

namespace eng {
class KeyValueStore;
}

namespace app {

class Game;

struct OverlayFrame {
    int drawableWidth = 0, drawableHeight = 0;  // pixels: the GL viewport
    int windowWidth = 0, windowHeight = 0;      // points: where pointer events land
    double pixelRatio = 1.0;                    // pixels per point
    double deltaTime = 0.0;                     // real seconds since the last frame
};

class WindowedLoop {
public:
    using EventHandler = std::function<bool(const SDL_Event&)>;
    using Overlay = std::function<void(const OverlayFrame&)>;

    void addEventHandler(EventHandler h) { handlers_.push_back(std::move(h)); }
    void addOverlay(Overlay o) { overlays_.push_back(std::move(o)); }
    // Whether the overlays will hide the whole drawable (width, height in
    // pixels) this frame; then the 3D scene is not drawn.
    void setCoverTest(std::function<bool(int, int)> t) { covers_ = std::move(t); }

    // Opens the window; the renderer for the game's scene comes with the
    // scene's first drawing.
    bool open(Game& game, const Options& options, std::string& error);
    // One displayed frame; false once the window should close (or the
    // renderer could not be made: that reason is on standard error).
    bool frame();
    // frame() until the window closes (or --seconds of game time have run);
    // returns the exit code.
    int run();

    eng::Window& window() { return *window_; }
    // Frames in which the 3D scene was drawn (not under a cover).
    std::uint64_t scenesDrawn() const { return scenesDrawn_; }

private:
    Game* game_ = nullptr;
    std::unique_ptr<eng::Window> window_;
    std::unique_ptr<eng::Renderer> renderer_;  // made with the scene's first drawing
    std::string rendererError_;                  // why it could not be made
    std::vector<EventHandler> handlers_;
    std::vector<Overlay> overlays_;
    std::function<bool(int, int)> covers_;
    std::uint64_t scenesDrawn_ = 0;
    std::chrono::steady_clock::time_point last_, start_, nextFrame_;
    double framePeriod_ = 0.0;  // the cap; 0: none
    double renderScale_ = 1.0;
    int environmentMap_ = 0;  // the map whose sky the renderer has; 0: none yet
    std::unique_ptr<eng::OffscreenTarget> scaled_;  // the 3D scene below full resolution
    double quitAfter_ = -1.0;   // game seconds; < 0: never
    std::uint64_t frames_ = 0;
    double firstFrameSeconds_ = 0.0;  // from launch to the first frame shown
    double firstFrameCpuSeconds_ = 0.0;  // the processor time the process had used by then
    bool background_ = false;  // minimised, or an app sent to the background
    bool silenced_ = false;

    void noteBackground(const SDL_Event& e);
};

class WindowedDevices;
// Plugs the input devices and the interface into the window's loop; the
// interface's own file fills it (WindowedDevices.cpp). The loop keeps them;
// the caller may too.
std::shared_ptr<WindowedDevices> installWindowedDevices(Game& game, WindowedLoop& loop);

// The map the world shows: the saved "SaveMap", 1 when it is absent or out of range.
int shownMap(const eng::KeyValueStore& store);

}  // namespace app
