#pragma once
// The browser build's side of the program (emscripten): the page calls the
// windowed loop's frame() from its own frame callback, so main() returns
// while the game goes on. Progress lives on IndexedDB (web/page.js mounts it
// and reads it back before main() runs) and is written back after every
// committed store write; the CJK font is fetched only when the chosen
// language needs it; links open in a new tab and shared text goes to the
// clipboard.
//
// The page's JavaScript also reaches a few C functions (all `tr_web_*`): the
// run's state as the headless runner's JSON line, the on-screen rectangle
// of a named interface object (so tests tap where a player would), and one
// script line to apply at once. Tests and the frame-rate bench use them;
// the page works without them.

namespace app {

class Game;
struct Options;

// Opens the window in the page's canvas, hands the frame to the browser and
// returns at once: 0, or 1 when no WebGL2 context could be had.
int runInBrowser(Game& game, const Options& options);

}  // namespace app
