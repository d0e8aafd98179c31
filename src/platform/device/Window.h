#pragma once
// The desktop window and its OpenGL context (SDL2).
//
// The context is OpenGL 3.3 core; everything drawn into it keeps to what
// OpenGL ES 3.0 / WebGL2 also offer, so a browser or phone build only swaps
// the context request. Sizes come in two units: window points (what the
// desktop and touch positions use) and drawable pixels (what GL draws into;
// larger on a high-DPI screen).

#include <glm/glm.hpp>

#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace eng {

struct WindowOptions {
    std::string title = "Tarmac Run";
    int width = 1280;   // window points
    int height = 720;
    bool hidden = false;      // no window on screen: offscreen drawing only (screenshots, tests)
    bool fullscreen = false;  // desktop-sized, borderless
    bool resizable = true;
    bool vsync = true;        // ask for it; see vsyncActive()
    // Samples per pixel of the window's picture (smooth edges); without
    // multisampling in the GL the window opens without it. 0 or 1: none.
    // kAffordable: 4 where the GPU draws, none in software GL, where four
    // samples a pixel cost more than the whole frame is allowed.
    static constexpr int kAffordable = -1;
    int samples = kAffordable;
    // An OpenGL ES 3.0 context, as the browser's WebGL2 gives, instead of
    // 3.3 core: on the desktop it shows whether the drawing keeps within
    // what the browser build has. Always so in the browser.
    bool openGlEs = false;
};

class Window {
public:
    // Starts SDL's video, opens the window, makes its GL context current and
    // loads the GL functions. On failure returns null with a reason (no
    // display, no GL 3.3): callers without a window may carry on headless.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The window's own keys and events: close, resize, F11 and Alt+Enter
    // (fullscreen). Returns true when the event was the window's alone.
    bool handleEvent(const SDL_Event& e);
    bool closeRequested() const { return closeRequested_; }
    void requestClose() { closeRequested_ = true; }

    void swap();
    // Makes this window's GL context the current one again after another
    // window's context has come and gone.
    void makeCurrent();
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen_); }
    bool fullscreen() const { return fullscreen_; }

    glm::ivec2 size() const;          // points
    glm::ivec2 drawableSize() const;  // pixels
    double pixelRatio() const;        // pixels per point
    // The swap waits for the display. Xvfb and some drivers accept the
    // request and still do not wait: the loop caps its own rate either way.
    bool vsyncActive() const { return vsync_; }
    // Samples per pixel the window's picture got (0: not multisampled).
    int samples() const { return samples_; }
    // The display's refresh rate in Hz, 0 when unknown.
    int refreshRate() const;
    std::string driverName() const;  // SDL's video driver: "x11", "wayland", "offscreen", ...
    std::string glRenderer() const;  // GL_RENDERER, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)"

    SDL_Window* sdl() const { return window_; }

private:
    Window() = default;
    bool create(const WindowOptions& o, unsigned flags, int samples);
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool vsync_ = false;
    int samples_ = 0;
    bool closeRequested_ = false;
};

}  // namespace eng
