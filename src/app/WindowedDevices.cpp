// Where the keyboard, touch and gamepad devices and the interface's drawing
// join the window's loop (WindowedLoop.h): add event handlers and overlays.
#include "app/Game.h"
#include "app/WindowedLoop.h"

namespace app {

void installWindowedDevices(Game&, WindowedLoop&) {}

}  // namespace app
