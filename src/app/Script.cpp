/*
 * Turns a text of timed commands into a list of closures and plays them into the engine as game
 * time advances. Parsing needs no engine: it checks each line, binds the arguments into the
 * event's action and sorts the events by time. Objects are kept as names and looked up again when
 * an action runs, so a separate check against a scene can report a missing name early. A cursor
 * into the sorted list moves only forward while events are applied, and parsing anew puts it back
 * to the start.
 */
#include "app/Script.h"

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Parse.h"
#include "scene/BuildScene.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace app {

namespace {

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// The scene's own lookup goes first. The fallback walk cannot stop early, so the `!found` test is
// what keeps the first match rather than the last.
eng::Object* findOne(eng::Scene& scene, const std::string& name) {
    eng::Object* found = scene.find(name);
    if (found) return found;
    scene.forEachObject([&](eng::Object& o) {
        if (!found && o.name() == name) found = &o;
    });
    return found;
}

// "WindowCrash/ButtonOk": the first part names an object (a shown one
// first), each further part a descendant of the one before, so a name used
// in several windows is reached through its window.
eng::Object* findAny(eng::Scene& scene, const std::string& path) {
    // "A/B" finds A, then B below it. An empty path gives null because the loop never runs, and
    // "A//B" or "/A" gives null at the empty part; a trailing slash yields no further part, so
    // "A/" is A.
    std::istringstream in(path);
    std::string part;
    eng::Object* at = nullptr;
    while (std::getline(in, part, '/')) {
        if (part.empty()) return nullptr;
        at = at ? at->findDescendant(part) : findOne(scene, part);
        if (!at) return nullptr;
    }
    return at;
}

}  // namespace

bool Script::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the script file";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), path, error);
}

bool Script::parse(const std::string& text, const std::string& fileName, std::string& error) {
    // A Script can be parsed again: the old events and the cursor go first. After a false return
    // events_ holds the lines before the bad one, unsorted, so apply only what parsed to the end.
    fileName_ = fileName;
    events_.clear();
    next_ = 0;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // With no '#', find gives npos and substr keeps the whole line.
        std::string line = raw.substr(0, raw.find('#'));
        auto w = words(line);
        if (w.empty()) continue;
        // Returns false so that a bad line can be left with `return fail(...)`; it quotes the raw
        // line, comment included.
        auto fail = [&](const std::string& msg) {
            error = fileName + ":" + std::to_string(lineNo) + ": " + msg + " in \"" + raw + "\"";
            return false;
        };
        Event e;
        e.line = lineNo;
        e.text = raw;
        if (!eng::parseReal(w[0], e.time) || e.time < 0.0) return fail("the line must start with a time in game seconds >= 0");
        if (w.size() < 2) return fail("missing verb after the time");
        const std::string& verb = w[1];
        std::vector<std::string> args(w.begin() + 2, w.end());
        if (verb == "key") {
            if (args.size() != 2 || (args[0] != "down" && args[0] != "up"))
                return fail("expected \"key down <Key>\" or \"key up <Key>\"");
            eng::Key k;
            if (!eng::Input::keyFromName(args[1], k))
                return fail("unknown key \"" + args[1] + "\" (keys: Left Right Up Down A 1 2 3 Escape Ctrl Enter)");
            const bool down = args[0] == "down";
            e.action = [k, down](eng::Engine& en) { en.services().input.queueKey(k, down); };
        } else if (verb == "report") {
            if (!args.empty()) return fail("expected \"report\" alone");
            // An empty std::function would throw when called, so a report carries an action that
            // does nothing.
            e.report = true;
            e.action = [](eng::Engine&) {};
        } else if (verb == "show" || verb == "hide") {
            // For pictures and tests of a window in a given state.
            if (args.size() != 1) return fail("expected \"" + verb + " <Object>\"");
            // Setting objectName is what makes checkObjects cover this event.
            e.objectName = args[0];
            const std::string name = args[0];
            const bool show = verb == "show";
            // The name is captured by value, since the parsed words are gone when the action runs.
            // An object not found then is passed over.
            e.action = [name, show](eng::Engine& en) {
                if (eng::Object* o = findAny(en.scene(), name)) o->setActive(show);
            };
        } else if (verb == "press" || verb == "release" || verb == "click") {
            if (args.size() != 1) return fail("expected \"" + verb + " <ObjectName>\"");
            e.objectName = args[0];
            const std::string name = args[0];
            if (verb == "press") {
                e.action = [name](eng::Engine& en) {
                    auto& input = en.services().input;
                    // The new pointer's id is not kept; a later release asks the input which
                    // pointer is on the object.
                    input.queuePointerDown(input.newPointerId(), findAny(en.scene(), name));
                };
            } else if (verb == "release") {
                e.action = [name](eng::Engine& en) {
                    auto& input = en.services().input;
                    eng::Object* o = findAny(en.scene(), name);
                    const int id = input.pointerOn(o);
                    // A negative id means no pointer is on the object, and the release does
                    // nothing.
                    if (id >= 0) input.queuePointerUp(id, o);
                };
            } else {
                e.action = [name](eng::Engine& en) {
                    auto& input = en.services().input;
                    eng::Object* o = findAny(en.scene(), name);
                    // One id serves both halves, so the pair needs no pointerOn lookup between
                    // them.
                    const int id = input.newPointerId();
                    input.queuePointerDown(id, o);
                    input.queuePointerUp(id, o);
                };
            }
        } else {
            // Scene verbs are tried last, so a built-in verb hides a scene verb of the same name.
            const scene::ScriptVerb* found = nullptr;
            for (auto& v : scene::scriptVerbs())
                if (v.name == verb) found = &v;
            if (!found) {
                std::string known = "key, press, release, click, report, show, hide";
                for (auto& v : scene::scriptVerbs()) known += ", " + v.name;
                return fail("unknown verb \"" + verb + "\" (verbs: " + known + ")");
            }
            std::string why;
            if (!found->parse(args, why, e.action)) return fail(why + " (usage: <time> " + found->usage + ")");
        }
        events_.push_back(std::move(e));
    }
    // Lines may stand in any time order. The sort must be stable: a press and a release both at
    // 2.0 have to stay in file order.
    std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
    return true;
}

bool Script::checkObjects(eng::Engine& engine, std::string& error) const {
    for (auto& e : events_) {
        if (e.objectName.empty()) continue;
        if (!findAny(engine.scene(), e.objectName)) {
            error = fileName_ + ":" + std::to_string(e.line) + ": no object named or at \"" + e.objectName +
                    "\" in the scene, in \"" + e.text + "\"";
            return false;
        }
    }
    return true;
}

int Script::apply(eng::Engine& engine, double until) {
    // Summed frame times can fall just short of an event's time: with `until` at 0.9999999999 an
    // event at 1.0 still runs, not one frame later.
    constexpr double kEps = 1e-9;
    int reports = 0;
    while (next_ < events_.size() && events_[next_].time <= until + kEps) {
        events_[next_].action(engine);
        if (events_[next_].report) ++reports;
        ++next_;
    }
    return reports;
}

}  // namespace app
