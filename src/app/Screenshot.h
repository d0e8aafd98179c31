#pragma once
// Screenshot mode: run the game (or the look preview) in fixed frames of
// 1/60 s up to game time --at, as the headless runner does (script and all),
// then draw that frame offscreen, the interface over it as the player sees
// it, and write it to a PNG file.

#include "app/Options.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class OffscreenTarget;
class Renderer;
struct RenderStats;
class UiOverlay;
class Window;
}  // namespace eng

namespace app {

class Game;

// Returns the exit code: 0 written, 1 no GL or the file could not be written.
int runScreenshot(Game& game, const Options& options);

// The offscreen camera of screenshots and tests: a hidden window for the GL
// context, the game's renderer and a picture of a fixed size.
class FrameCamera {
public:
    FrameCamera();
    ~FrameCamera();  // the interface and renderer go before the context
    FrameCamera(const FrameCamera&) = delete;
    FrameCamera& operator=(const FrameCamera&) = delete;

    // False with a reason when there is no GL here. `openGlEs`: drawn on
    // OpenGL ES 3.0, as in the browser.
    bool open(Game& game, int width, int height, int msaa, std::string& error, bool openGlEs = false);
    // After each of the game's frames, so the renderer keeps up with the scene.
    void update();
    // The current frame, RGBA, the top row first; with the interface on top
    // unless `withInterface` is false.
    std::vector<std::uint8_t> shoot(bool withInterface = true);

    int width() const { return width_; }
    int height() const { return height_; }
    eng::UiOverlay& ui() { return *ui_; }
    const eng::RenderStats& stats() const;

private:
    Game* game_ = nullptr;
    int width_ = 0, height_ = 0;
    std::unique_ptr<eng::Window> window_;
    std::unique_ptr<eng::Renderer> renderer_;
    std::unique_ptr<eng::OffscreenTarget> target_;
    std::unique_ptr<eng::UiOverlay> ui_;
};

}  // namespace app
