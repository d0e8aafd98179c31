#pragma once
// One hidden window, and with it a GL context, for the whole test program:
// whether there is GL here at all is known before anything is drawn, so a
// test skips only for want of GL and fails for anything else.
#include "platform/device/Window.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace rendertest {

inline eng::Window* glWindow(std::string& why) {
    static std::unique_ptr<eng::Window> w;
    static std::string failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        setenv("SDL_VIDEODRIVER", "offscreen", 0);  // CI has no display
        eng::WindowOptions o;
        o.hidden = true;
        o.width = 64;
        o.height = 64;
        o.vsync = false;
        w = eng::Window::open(o, failure);
    }
    why = failure;
    return w.get();
}

}  // namespace rendertest
