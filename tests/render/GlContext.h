#pragma once
// One hidden window, and with it a GL context, for the whole test program:
// whether there is GL here at all is known before anything is drawn, so a
// test skips only for want of GL and fails for anything else.
#include "platform/device/Window.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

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
    // A test may have drawn through a window of its own (a screenshot game),
    // whose context went with it.
    if (w) w->makeCurrent();
    return w.get();
}

// A test that draws offscreen into `target`, 320 x 180: skipped for want
// of GL, failed if the target cannot be made.
class OffscreenTest : public ::testing::Test {
public:
    static constexpr int kWidth = 320, kHeight = 180;

protected:
    void SetUp() override {
        std::string why;
        if (!glWindow(why)) GTEST_SKIP() << "no GL context: " << why;
        std::string error;
        target = eng::OffscreenTarget::create(kWidth, kHeight, 0, error);
        ASSERT_TRUE(target) << error;
    }
    std::unique_ptr<eng::OffscreenTarget> target;
};

}  // namespace rendertest
