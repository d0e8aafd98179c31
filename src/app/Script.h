#pragma once
// Timed input for headless runs, tests and benchmarks. One event a line:
//   <game seconds> key down <Key>      Key: Left Right Up Down A 1 2 3 Escape Ctrl Enter
//   <game seconds> key up <Key>
//   <game seconds> press <Object>      a pointer goes down on the object
//   <game seconds> release <Object>    ... and comes up again
//   <game seconds> click <Object>      press and release in one frame
//   <game seconds> show <Object>       shows the object (a window, for a picture)
//   <game seconds> hide <Object>       hides it
//   <game seconds> report              the headless runner prints its JSON line
//                                      after that frame
// <Object> is a name or a path of names, "WindowCrash/ButtonOk": each part
// after the first is a descendant of the one before. A hidden object takes
// no presses, as on screen.
// plus the verbs the scene adds (scene::scriptVerbs). '#' starts a comment.
// An event takes effect in the first frame whose game time reaches its time.

#include <functional>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace app {

class Script {
public:
    struct Event {
        double time = 0.0;
        int line = 0;
        std::string text;
        std::string objectName;  // for the pointer verbs: checked against the scene
        bool report = false;     // the runner prints its line here
        std::function<void(eng::Engine&)> action;
    };

    // Parses a whole script; on the first bad line returns false with
    // "FILE:LINE: message".
    bool parse(const std::string& text, const std::string& fileName, std::string& error);
    bool load(const std::string& path, std::string& error);

    // Every object a pointer verb names must be in the scene.
    bool checkObjects(eng::Engine& engine, std::string& error) const;

    // Applies the events due by game time `until` (call before the frame);
    // returns how many of them ask for a report line.
    int apply(eng::Engine& engine, double until);
    bool done() const { return next_ >= events_.size(); }
    const std::vector<Event>& events() const { return events_; }

private:
    std::vector<Event> events_;
    std::string fileName_;
    std::size_t next_ = 0;
};

}  // namespace app
