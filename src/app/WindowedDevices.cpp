// Where the keyboard, touch and gamepad devices and the interface's drawing
// join the window's loop (WindowedLoop.h): one event handler and one overlay.
#include "app/WindowedDevices.h"

#include "app/Game.h"
#include "app/WindowedLoop.h"
#include "platform/core/AppServices.h"
#include "platform/core/Object.h"
#include "platform/core/UiFocus.h"
#include "shell/SettingsControl.h"

#include <SDL.h>

#include <memory>

namespace app {

WindowedDevices::WindowedDevices(Game& game)
    : game_(game), ui_(game.engine().scene(), game.engine().services().input, game.engine().services().log) {}

WindowedDevices::~WindowedDevices() = default;

bool WindowedDevices::handleEvent(const SDL_Event& e) {
    eng::AppServices& app = game_.engine().services().app;
    switch (e.type) {
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) app.setFocused(true);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) app.setFocused(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND: app.setFocused(true); break;
        case SDL_APP_WILLENTERBACKGROUND: app.setFocused(false); break;
        default: break;
    }
    ui_.handleEvent(e);
    // Escape backs out of the settings panel (or out of listening for a new
    // key), else out of a window or into the pause; only where nothing takes
    // it (the lobby) does it reach the window and close the game.
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) {
        eng::Scene& scene = game_.engine().scene();
        if (auto* s = scene.findComponent<SettingsControl>(); s && s->window && s->window->activeInHierarchy())
            return true;
        if (auto* focus = scene.findComponent<eng::UiFocusControl>(); focus && focus->takesEscape())
            return true;
    }
    return false;
}

void WindowedDevices::draw(int w, int h) {
    // The focus measures its directions on the screen as drawn.
    if (w != focusW_ || h != focusH_)
        if (auto* focus = game_.engine().scene().findComponent<eng::UiFocusControl>()) {
            focus->setScreen(w, h);
            focusW_ = w;
            focusH_ = h;
        }
    ui_.draw(w, h);
}

std::shared_ptr<WindowedDevices> installWindowedDevices(Game& game, WindowedLoop& loop) {
    eng::AppServices& app = game.engine().services().app;
    app.urlOpener = [](const std::string& url) { return eng::openWithDesktop(url); };
    app.clipboard = [](const std::string& text) { SDL_SetClipboardText(text.c_str()); };

    // Shared by the handler and the overlay; the loop drops its overlays
    // before its renderer and window, so the interface goes while the GL
    // context is still there.
    // No text fields anywhere: without text input, a desktop's input method
    // does not open its candidate window over the game on a key press.
    SDL_StopTextInput();

    auto devices = std::make_shared<WindowedDevices>(game);
    devices->setWindow(loop.window().sdl());
    const glm::ivec2 d = loop.window().drawableSize();
    devices->setScreen(d.x, d.y);
    if (auto* focus = game.engine().scene().findComponent<eng::UiFocusControl>()) focus->setScreen(d.x, d.y);
    loop.addEventHandler([devices](const SDL_Event& e) { return devices->handleEvent(e); });
    loop.addOverlay([devices](const OverlayFrame& f) { devices->draw(f.drawableWidth, f.drawableHeight); });
    loop.setCoverTest([devices](int w, int h) { return devices->ui().coversScreen(w, h); });
    return devices;
}

}  // namespace app
