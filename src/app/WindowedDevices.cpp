// Where the keyboard, touch and gamepad devices and the interface's drawing
// join the window's loop (WindowedLoop.h): one event handler and one overlay.
#include "app/WindowedDevices.h"

#include "app/DriveAgain.h"
#include "app/Game.h"
#include "app/WindowedLoop.h"
#include "platform/core/AppServices.h"
#include "platform/core/Object.h"
#include "shell/SettingsControl.h"

#include <SDL.h>

#include <memory>

namespace app {

namespace {

// A fresh press of the player's, whatever it is: what "press any key or tap"
// means. Modifier keys alone are not (Alt on its way to Alt+Tab), nor
// Escape, which closes the window.
bool anyPress(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
            if (e.key.repeat) return false;
            switch (e.key.keysym.sym) {
                case SDLK_ESCAPE: case SDLK_AC_BACK:
                case SDLK_LALT: case SDLK_RALT: case SDLK_LGUI: case SDLK_RGUI:
                case SDLK_LSHIFT: case SDLK_RSHIFT: case SDLK_LCTRL: case SDLK_RCTRL:
                case SDLK_MODE: case SDLK_APPLICATION: return false;
                default: return true;
            }
        case SDL_CONTROLLERBUTTONDOWN:
            return true;
        default:
            // Taps and clicks reach the prompt through the interface's hit test.
            return false;
    }
}

}  // namespace

std::string desktopLink(const std::string& url) {
    const std::string market = "market://details?id=";
    if (url.rfind(market, 0) == 0) return "https://play.google.com/store/apps/details?id=" + url.substr(market.size());
    return url;
}

WindowedDevices::WindowedDevices(Game& game)
    : game_(game), ui_(game.engine().scene(), game.engine().services().input, game.engine().services().log) {
    driveAgain_ = game.engine().scene().findComponent<DriveAgain>();
}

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
    if (driveAgain_ && anyPress(e)) driveAgain_->press();
    ui_.handleEvent(e);
    // Over the settings panel Escape backs out of it (or out of listening
    // for a new key) rather than closing the game.
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE)
        if (auto* s = game_.engine().scene().findComponent<SettingsControl>(); s && s->window && s->window->activeInHierarchy())
            return true;
    return false;
}

std::shared_ptr<WindowedDevices> installWindowedDevices(Game& game, WindowedLoop& loop) {
    eng::AppServices& app = game.engine().services().app;
    app.urlOpener = [](const std::string& url) { return eng::openWithDesktop(desktopLink(url)); };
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
    loop.addEventHandler([devices](const SDL_Event& e) { return devices->handleEvent(e); });
    loop.addOverlay([devices](const OverlayFrame& f) { devices->draw(f.drawableWidth, f.drawableHeight); });
    return devices;
}

}  // namespace app
