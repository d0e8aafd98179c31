/*
 * Turns the command line into an Options value in one pass over the arguments, then checks the
 * flags against each other. parseOptions stops at the first mistake, returning false with the
 * message in error, and out keeps whatever was set before it. Rules that join two flags wait until
 * the pass is over, so flags may come in any order. A flag given twice keeps its last value.
 * Refused values are quoted through excerpt, which shortens and escapes them.
 */
#include "app/Options.h"

#include "app/Excerpt.h"
#include "platform/core/Parse.h"

namespace app {

namespace {

// A run counts its 1/60 s frames in 64 bits: 3e17 s is the last round figure
// whose frames still fit.
constexpr double kMaxSeconds = 3e17;

// A NaN fails both comparisons and infinity fails the upper one, so neither gets through. At the
// limit, 3e17 s times 60 is 1.8e19 frames, just under the 2^64 (about 1.845e19) that the counter
// in runHeadless can hold. When the range check fails, out may already hold the refused number.
bool parseSeconds(const std::string& s, double& out) {
    return eng::parseReal(s, out) && out >= 0.0 && out <= kMaxSeconds;
}

}  // namespace

// The ranges and defaults in this text are written by hand; a limit changed in parseOptions has to
// be changed here too.
std::string usage() {
    return "usage: tarmac-run [flags]\n"
           "  --headless            run with no window, GPU or sound, as fast as the machine allows;\n"
           "                        prints one JSON line at the end\n"
           "  --seconds N           run N seconds of game time, then quit (headless: required; with\n"
           "                        a window it then prints the frame rate)\n"
           "  --seed S              seed of the random source (default: new each launch)\n"
           "  --data-dir DIR        where saved progress lives (default: $XDG_DATA_HOME/tarmac-run\n"
           "                        or ~/.local/share/tarmac-run)\n"
           "  --script FILE         timed input events, one a line (see README)\n"
           "  --settings FILE       the settings file (default: data/settings.json beside the program)\n"
           "  --clock TICKS         local clock at launch in 100 ns ticks since 0001-01-01\n"
           "  --quiet               no log lines on standard error\n"
           "  --empty-road          build the road without traffic, decor, pickups and the wave\n"
           "  --autopilot           a driver plays the loop as a player would: it taps the windows'\n"
           "                        buttons (lobby, start, crash window and its X2 video, garage) and\n"
           "                        steers the run through the steering buttons' value\n"
           "  --report-every N      headless: also print the JSON line every N seconds of game time\n"
           "  --size WxH            window size in points (default 1280x720); screenshot size in pixels\n"
           "  --fullscreen          start fullscreen (F11 or Alt+Enter toggles)\n"
           "  --no-vsync            do not wait for the display\n"
           "  --max-fps N           cap the frame rate (0: no cap; default: the display's rate, else 60)\n"
           "  --render-scale S      draw the 3D scene at S (0.25 to 1) of the window's resolution and\n"
           "                        scale it up; the interface stays sharp (default 1)\n"
           "  --look-preview        show the look's preview scene (all cars, traffic, pickups) instead\n"
           "                        of the game\n"
           "  --look-showroom       the look's cars, traffic and pickups lined up\n"
           "  --screenshot FILE     render the frame at game time --at T to a PNG file and quit; the\n"
           "                        saved progress is a fresh one in memory unless --data-dir is given\n"
           "  --at T                game seconds to run before the screenshot\n"
           "  --map N, --car N      map and car (1..10) the screenshot shows\n"
           "  --msaa N              samples per pixel of the window and of screenshots (default 4; the window: 4 on a GPU, none in software GL; 1: none)\n"
           "  --gl-es               draw on OpenGL ES 3.0 as the browser build does (to check it on the\n"
           "                        desktop)\n"
           "  --help                this text\n";
}

// The first element of args is already read as a flag, so the caller must leave the program's name
// out.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Fetches the argument after the flag and moves i onto it, so the loop does not read it
        // again as a flag. An argument starting with two dashes counts as the next flag:
        // "--data-dir --quiet" is reported as a missing value. One dash passes, so "-5" reaches
        // the number check and gets its more exact message.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = "flag " + a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        // Parsing goes on after --help, so a bad flag later on the line is still an error.
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--quiet") {
            out.quiet = true;
        } else if (a == "--empty-road") {
            out.emptyRoad = true;
        } else if (a == "--autopilot") {
            out.autopilot = true;
        } else if (a == "--report-every") {
            double s = 0.0;
            if (!value(v)) return false;
            // Zero is refused because Game stores 0 for no interim lines.
            if (!parseSeconds(v, s) || s <= 0.0) {
                error = "--report-every wants a number of seconds > 0, not " + excerpt(v);
                return false;
            }
            out.reportEvery = s;
        } else if (a == "--seconds") {
            double s = 0.0;
            if (!value(v)) return false;
            if (!parseSeconds(v, s)) {
                error = "--seconds wants a number of seconds from 0 to 3e17, not " + excerpt(v);
                return false;
            }
            out.seconds = s;
        } else if (a == "--seed") {
            std::uint64_t s = 0;
            if (!value(v)) return false;
            if (!eng::parseDecimal(v, s)) {
                error = "--seed wants a whole number >= 0, not " + excerpt(v);
                return false;
            }
            out.seed = s;
        } else if (a == "--clock") {
            std::uint64_t t = 0;
            if (!value(v)) return false;
            if (!eng::parseDecimal(v, t)) {
                error = "--clock wants a tick count (a whole number >= 0), not " + excerpt(v);
                return false;
            }
            out.clock = t;
        } else if (a == "--data-dir") {
            if (!value(out.dataDir)) return false;
            // An empty argument gets past value(), but Game reads an empty dataDir as not given
            // and would quietly use the default directory.
            if (out.dataDir.empty()) {
                error = "--data-dir wants a directory";
                return false;
            }
        } else if (a == "--script") {
            if (!value(out.scriptFile)) return false;
        } else if (a == "--settings") {
            if (!value(out.settingsFile)) return false;
        } else if (a == "--fullscreen") {
            out.fullscreen = true;
        } else if (a == "--no-vsync") {
            out.vsync = false;
        } else if (a == "--gl-es") {
            out.openGlEs = true;
        } else if (a == "--look-preview") {
            out.lookPreview = true;
        } else if (a == "--look-showroom") {
            // Sets both, as Game::setUp looks at lookShowroom only inside its lookPreview branch.
            out.lookPreview = out.lookShowroom = true;
        } else if (a == "--size") {
            if (!value(v)) return false;
            const auto x = v.find('x');
            std::uint64_t w = 0, h = 0;
            // "1280x720" splits at index 4 into "1280" and "720". The npos test is needed: without
            // it x + 1 would wrap to 0, both halves would be the whole text, and a plain "720"
            // would pass as 720x720.
            if (x == std::string::npos || !eng::parseDecimal(v.substr(0, x), w) || !eng::parseDecimal(v.substr(x + 1), h) || w < 16 ||
                h < 16 || w > 8192 || h > 8192) {
                error = "--size wants WIDTHxHEIGHT between 16 and 8192, not " + excerpt(v);
                return false;
            }
            // The limit of 8192 just checked is what lets these casts keep the value.
            out.width = static_cast<int>(w);
            out.height = static_cast<int>(h);
        } else if (a == "--max-fps" || a == "--msaa" || a == "--map" || a == "--car") {
            std::uint64_t n = 0;
            if (!value(v)) return false;
            const bool numbered = a == "--map" || a == "--car";
            // The bounds go by flag: 1 to 10 for --map and --car, 1 to 16 for --msaa, 0 to 1000
            // for --max-fps, where 0 means no cap. They also fill the message, so "--msaa 0" is
            // told to use 1 to 16.
            const std::uint64_t lo = numbered ? 1 : (a == "--msaa" ? 1 : 0), hi = numbered ? 10 : (a == "--msaa" ? 16 : 1000);
            if (!eng::parseDecimal(v, n) || n < lo || n > hi) {
                error = a + " wants a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                        ", not " + excerpt(v);
                return false;
            }
            if (a == "--max-fps") out.maxFps = static_cast<int>(n);
            if (a == "--msaa") {
                out.msaa = static_cast<int>(n);
                // Tells a chosen 4 from the default 4, since the window's own default depends on
                // what it draws with.
                out.msaaGiven = true;
            }
            if (a == "--map") out.map = static_cast<int>(n);
            if (a == "--car") out.car = static_cast<int>(n);
        } else if (a == "--render-scale") {
            double k = 0.0;
            if (!value(v)) return false;
            // parseSeconds serves here just as a parser of real numbers; the tighter range is
            // checked on top.
            if (!parseSeconds(v, k) || k < 0.25 || k > 1.0) {
                error = "--render-scale wants a number from 0.25 to 1, not " + excerpt(v);
                return false;
            }
            out.renderScale = k;
        } else if (a == "--screenshot") {
            if (!value(out.screenshot)) return false;
            if (out.screenshot.empty()) {
                error = "--screenshot wants a file name";
                return false;
            }
        } else if (a == "--at") {
            double t = 0.0;
            if (!value(v)) return false;
            if (!parseSeconds(v, t)) {
                error = "--at wants a number of seconds from 0 to 3e17, not " + excerpt(v);
                return false;
            }
            out.at = t;
        } else {
            // Stray words end up here too: in "--quiet yes" the "yes" is an unknown flag, and so
            // is "--seed=5", as values are taken only from the next argument.
            error = "unknown flag " + excerpt(a);
            return false;
        }
    }
    // Help skips the checks between flags, so "--headless --help" does not ask for --seconds.
    if (out.help) return true;
    if (!out.screenshot.empty()) {
        if (!out.at) {
            error = "--screenshot needs --at T";
            return false;
        }
        if (out.headless) {
            error = "--screenshot draws a frame and cannot run --headless";
            return false;
        }
        // Leaves before the checks below, which would otherwise refuse the --at, --map and --car
        // that belong to a screenshot.
        return true;
    }
    if (out.at || out.map || out.car) {
        // Names one flag even when several are given, looking at --at, then --map, then --car.
        error = std::string(out.at ? "--at" : out.map ? "--map" : "--car") + " is for screenshots: add --screenshot FILE";
        return false;
    }
    // Asks whether seconds was given, not how large it is, so "--seconds 0" passes. Game::run
    // depends on this check, as it dereferences seconds for a headless run.
    if (out.headless && !out.seconds) {
        error = "--headless needs --seconds N";
        return false;
    }
    return true;
}

}  // namespace app
