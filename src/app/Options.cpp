#include "app/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace app {

namespace {

bool parseUnsigned(const std::string& s, std::uint64_t& out) {
    if (s.empty() || s.size() > 20) return false;
    std::uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        const std::uint64_t d = static_cast<std::uint64_t>(c - '0');
        if (v > (UINT64_MAX - d) / 10) return false;
        v = v * 10 + d;
    }
    out = v;
    return true;
}

bool parseSeconds(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(s.c_str(), &end);
    if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v) || v < 0.0) return false;
    out = v;
    return true;
}

}  // namespace

std::string usage() {
    return "usage: tarmac-run [flags]\n"
           "  --headless            run with no window, GPU or sound, as fast as the machine allows;\n"
           "                        prints one JSON line at the end\n"
           "  --seconds N           run N seconds of game time, then quit (headless: required)\n"
           "  --seed S              seed of the random source (default: new each launch)\n"
           "  --data-dir DIR        where saved progress lives (default: $XDG_DATA_HOME/tarmac-run\n"
           "                        or ~/.local/share/tarmac-run)\n"
           "  --script FILE         timed input events, one a line (see README)\n"
           "  --clock TICKS         local clock at launch in 100 ns ticks since 0001-01-01\n"
           "  --quiet               no log lines on standard error\n"
           "  --empty-road          build the road without traffic, decor, pickups and the wave\n"
           "  --autopilot           a driver steers the car as a player would (through the steering\n"
           "                        buttons' value), and restarts the run after a crash\n"
           "  --report-every N      headless: also print the JSON line every N seconds of game time\n"
           "  --help                this text\n";
}

bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = "flag " + a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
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
            if (!parseSeconds(v, s) || s <= 0.0) {
                error = "--report-every wants a number of seconds > 0, not \"" + v + "\"";
                return false;
            }
            out.reportEvery = s;
        } else if (a == "--seconds") {
            double s = 0.0;
            if (!value(v)) return false;
            if (!parseSeconds(v, s)) {
                error = "--seconds wants a number of seconds >= 0, not \"" + v + "\"";
                return false;
            }
            out.seconds = s;
        } else if (a == "--seed") {
            std::uint64_t s = 0;
            if (!value(v)) return false;
            if (!parseUnsigned(v, s)) {
                error = "--seed wants a whole number >= 0, not \"" + v + "\"";
                return false;
            }
            out.seed = s;
        } else if (a == "--clock") {
            std::uint64_t t = 0;
            if (!value(v)) return false;
            if (!parseUnsigned(v, t)) {
                error = "--clock wants a tick count (a whole number >= 0), not \"" + v + "\"";
                return false;
            }
            out.clock = t;
        } else if (a == "--data-dir") {
            if (!value(out.dataDir)) return false;
            if (out.dataDir.empty()) {
                error = "--data-dir wants a directory";
                return false;
            }
        } else if (a == "--script") {
            if (!value(out.scriptFile)) return false;
        } else {
            error = "unknown flag \"" + a + "\"";
            return false;
        }
    }
    if (out.headless && !out.seconds && !out.help) {
        error = "--headless needs --seconds N";
        return false;
    }
    return true;
}

}  // namespace app
