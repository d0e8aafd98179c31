// Tarmac Run: parse the flags, then hand over to the game.
#include "app/Game.h"
#include "app/Options.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    app::Options options;
    std::string error;
    if (!app::parseOptions(args, options, error)) {
        std::fprintf(stderr, "tarmac-run: %s\n%s", error.c_str(), app::usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(app::usage().c_str(), stdout);
        return 0;
    }
#ifdef __EMSCRIPTEN__
    static app::Game game;  // the page calls its frames after main() has returned
#else
    app::Game game;
#endif
    return game.run(options);
}
