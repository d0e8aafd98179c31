#pragma once
// The settings file: one JSON object read at start-up (see README,
// "Settings file"). A key that is missing keeps its default, with one log
// line; an unknown key is logged and ignored; a file that is not valid JSON
// or holds a value of the wrong kind is an error naming the file and line.

#include "scene/GameSettings.h"

#include <string>

namespace eng {
class Log;
}

namespace app {

// Where the program looks when no --settings flag is given: data/settings.json
// beside the program or one folder up (the source tree's data/ from build/).
std::string defaultSettingsPath();

// Parses a settings text; `fileName` is for messages. On an error returns
// false with "FILE:LINE: message" and leaves `out` as it was.
bool parseSettings(const std::string& text, const std::string& fileName, scene::GameSettings& out, eng::Log& log,
                   std::string& error);

// Reads `path`, or the default path when it is empty. An explicit path that
// cannot be read is an error; with no file at the default place the
// defaults stand and the log says so.
bool loadSettings(const std::string& path, scene::GameSettings& out, eng::Log& log, std::string& error);

}  // namespace app
