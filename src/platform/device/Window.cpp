#include "platform/device/Window.h"

#include "platform/core/Render.h"

#include <SDL.h>
#include <glad/gl.h>

#include <cstring>

namespace eng {

namespace {

// SDL counts its users; every open window holds one reference to video.
int videoUsers = 0;

bool startVideo(std::string& error) {
    if (videoUsers == 0) {
        // A game should not stop the desktop's screensaver rules from working
        // while it sits in a menu; SDL's default disables the screensaver.
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("no video: ") + SDL_GetError();
            return false;
        }
    }
    ++videoUsers;
    return true;
}

#ifndef __EMSCRIPTEN__
// The loader is made for 3.3 core, which every context here gives (the
// window asks for no less), but it would read an ES context's "OpenGL ES 3.2"
// as desktop GL 3.2 and leave out 3.3's entry points (instancing, samplers),
// all of which ES 3.0 has as well: while it loads, it is told 3.3.
PFNGLGETSTRINGPROC realGetString = nullptr;

const GLubyte* GLAD_API_PTR versionForTheLoader(GLenum name) {
    if (name == GL_VERSION) return reinterpret_cast<const GLubyte*>("3.3");
    return realGetString(name);
}

GLADapiproc loadFunction(const char* name) {
    if (std::strcmp(name, "glGetString") == 0) return reinterpret_cast<GLADapiproc>(versionForTheLoader);
    return reinterpret_cast<GLADapiproc>(SDL_GL_GetProcAddress(name));
}

bool loadGl() {
    realGetString = reinterpret_cast<PFNGLGETSTRINGPROC>(SDL_GL_GetProcAddress("glGetString"));
    if (!realGetString) return false;
    const bool loaded = gladLoadGL(loadFunction) != 0;
    glad_glGetString = realGetString;
    return loaded;
}
#else
bool loadGl() { return gladLoadGL(reinterpret_cast<GLADloadfunc>(SDL_GL_GetProcAddress)) != 0; }
#endif

void stopVideo() {
    if (--videoUsers == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

// With the samples asked for first, then without them when the GL has no
// multisampled window.
bool Window::create(const WindowOptions& o, unsigned flags, int samples) {
    for (const int s : {samples > 1 ? samples : 0, 0}) {
        SDL_GL_ResetAttributes();
#ifdef __EMSCRIPTEN__
        const bool es = true;  // WebGL2
#else
        const bool es = o.openGlEs;
#endif
        // OpenGL ES 3.0, which the renderer keeps to everywhere, or the
        // desktop's 3.3 core.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, s > 1 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, s > 1 ? s : 0);
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                   flags);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        if (context_) return true;
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        if (s == 0) break;
    }
    return window_ != nullptr;
}

std::unique_ptr<Window> Window::open(const WindowOptions& o, std::string& error) {
    if (!startVideo(error)) return nullptr;
    std::unique_ptr<Window> w(new Window());

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullscreen && !o.hidden) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int asked = o.samples == WindowOptions::kAffordable ? 4 : o.samples;
#ifdef __EMSCRIPTEN__
    const bool probe = false;  // one canvas, one context: the browser decides
#else
    // Which GL draws is known only once a context exists. A multisampled
    // first window costs software GL twice a plain one's making, and there it
    // would be closed again anyway: so first a plain hidden one, kept (and
    // shown) where software GL draws.
    const bool probe = o.samples == WindowOptions::kAffordable && asked > 1;
#endif
    const bool made = w->create(o, probe ? flags | SDL_WINDOW_HIDDEN : flags, probe ? 0 : asked);
    if (!w->window_) {
        error = std::string("no window: ") + SDL_GetError();
        stopVideo();
        return nullptr;
    }
    w->fullscreen_ = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!made) {
        error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
        stopVideo();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    int buffers = 0, got = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers);
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &got);
    w->samples_ = buffers > 0 ? got : 0;
    if (!loadGl()) {
        error = "the OpenGL functions could not be loaded";
        return nullptr;  // the destructor releases the context and the window
    }
    if (probe) {
        if (softwareGl(w->glRenderer())) {
            if (!o.hidden) SDL_ShowWindow(w->window_);
        } else {
            // A GPU: made again with its samples. SDL's video and the GL
            // library stay loaded in between, so the second one is quick.
            ++videoUsers;
            const bool held = SDL_GL_LoadLibrary(nullptr) == 0;
            w.reset();
            WindowOptions gpu = o;
            gpu.samples = asked;
            auto again = open(gpu, error);
            if (held) SDL_GL_UnloadLibrary();
            stopVideo();
            return again;
        }
    }
#ifdef __EMSCRIPTEN__
    // The browser shows every frame at the display's beat; the swap interval
    // would set the timing of a main loop that does not exist yet.
    w->vsync_ = true;
#else
    if (o.vsync) {
        // Adaptive sync first (tears rather than halving the rate on a late
        // frame), plain sync when the driver has no adaptive mode.
        w->vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    } else {
        SDL_GL_SetSwapInterval(0);
    }
#endif
    return w;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (window_ || context_) stopVideo();
}

bool Window::handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        closeRequested_ = true;
        return true;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
        return false;  // others (focus, size) may interest the devices too
    case SDL_KEYDOWN: {
        const SDL_Keycode k = e.key.keysym.sym;
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) {
            // A held key sends repeats. They are swallowed as the window's own but do not toggle,
            // or the mode would flip back and forth.
            if (!e.key.repeat) toggleFullscreen();
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

void Window::makeCurrent() { SDL_GL_MakeCurrent(window_, context_); }

void Window::setFullscreen(bool on) {
    if (on == fullscreen_) return;
    // The flag follows only a switch that SDL accepted, so a refused one can be asked for again.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

glm::ivec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

double Window::pixelRatio() const {
    const glm::ivec2 s = size();
    const glm::ivec2 d = drawableSize();
    // A window 1280 points wide with 2560 drawable pixels gives 2.0. A width of 0 gives 1.0
    // instead of a division by zero.
    return s.x > 0 ? static_cast<double>(d.x) / s.x : 1.0;
}

int Window::refreshRate() const {
    SDL_DisplayMode m;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &m) != 0) return 0;
    return m.refresh_rate;
}

std::string Window::driverName() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

std::string Window::glRenderer() const {
    const GLubyte* r = glGetString(GL_RENDERER);
    return r ? reinterpret_cast<const char*>(r) : "";
}

}  // namespace eng
