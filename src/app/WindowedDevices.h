#pragma once
// The player's devices and the interface joined to one game: the mouse,
// every finger of a touch screen, the keyboard and gamepads go through the
// interface's hit test into the engine's Input (a finger on a steering zone
// is a press on "ButtonLeft" or "ButtonRight", lifting it the release); the
// window's focus reaches the app services; the interface draws over the
// game picture. installWindowedDevices (WindowedLoop.h) plugs one into the
// window's loop; tests drive one without a window.

#include "platform/ui/UiOverlay.h"

union SDL_Event;
struct SDL_Window;

namespace app {

class Game;

class WindowedDevices {
public:
    explicit WindowedDevices(Game& game);
    ~WindowedDevices();  // with the GL context still current once it has drawn
    WindowedDevices(const WindowedDevices&) = delete;
    WindowedDevices& operator=(const WindowedDevices&) = delete;

    void setWindow(SDL_Window* w) { ui_.setWindow(w); }
    // Every SDL event the window does not keep for itself. Takes Escape
    // where the interface backs out with it (a window's close button, the
    // pause); elsewhere Escape still reaches the window and closes it.
    bool handleEvent(const SDL_Event& e);
    // After the 3D scene, before the swap, into the bound framebuffer.
    void draw(int drawableWidth, int drawableHeight);
    // The screen size pointers are laid out against, without drawing.
    void setScreen(int widthPx, int heightPx) { ui_.setScreen(widthPx, heightPx); }

    eng::UiOverlay& ui() { return ui_; }

private:
    Game& game_;
    eng::UiOverlay ui_;
    // The size last handed to the focus, so that a frame of the same size
    // does not look the focus up again.
    int focusW_ = -1, focusH_ = -1;
};

}  // namespace app
