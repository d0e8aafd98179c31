/*
 * Finds, reads and checks the JSON settings and merges them over the values the caller passes in.
 * The load step picks the file and hands its text to the parser, which walks tables of keys, each
 * entry pairing a name with a function that checks and stores its value. The raw text travels
 * beside the JSON tree because line numbers in messages come from searching it. Everything is
 * written to a copy, which replaces the caller's settings only after the last check passes.
 */
#include "app/SettingsFile.h"

#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

namespace app {

namespace {

using nlohmann::json;

// 1-based line of a byte offset into the text.
int lineAt(const std::string& text, std::size_t offset) {
    offset = std::min(offset, text.size());
    int line = 1;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') ++line;
    return line;
}

// The line where `"key":` first appears at or after `from`; nlohmann's tree
// keeps no positions, and a settings file names each key once.
std::size_t keyOffset(const std::string& text, const std::string& key, std::size_t from) {
    // The colon test tells a key from a string value with the same text: in `"a": "video",
    // "video": {` the first match is followed by a comma and skipped. A key spelled with JSON
    // escapes is not found this way, and the message then points at `from`.
    const std::string quoted = "\"" + key + "\"";
    for (std::size_t at = text.find(quoted, from); at != std::string::npos; at = text.find(quoted, at + 1)) {
        std::size_t k = at + quoted.size();
        while (k < text.size() && std::isspace(static_cast<unsigned char>(text[k]))) ++k;
        if (k < text.size() && text[k] == ':') return at;
    }
    return from;
}

// `name` is a bare pointer, so it must outlive the tables, which live until the program ends;
// string literals do.
struct Key {
    const char* name;
    // Reads the value into the settings; false with a message when it is the wrong kind.
    std::function<bool(const json&, scene::GameSettings&, std::string&)> read;
};

Key text(const char* name, std::string scene::GameSettings::*field) {
    return {name, [field](const json& v, scene::GameSettings& s, std::string& why) {
                // The type test must come first, as get<std::string>() throws on another kind of
                // value.
                if (!v.is_string() || v.get<std::string>().empty()) {
                    why = "wants a text that is not empty";
                    return false;
                }
                s.*field = v.get<std::string>();
                return true;
            }};
}

// Both bounds are allowed values, and whole numbers count: for a range of 0 to 1, `1` passes while
// `1.5` and `"1"` are refused.
Key number(const char* name, double eng::RewardedVideoSettings::*field, double lo, double hi) {
    return {name, [field, lo, hi](const json& v, scene::GameSettings& s, std::string& why) {
                if (!v.is_number() || v.get<double>() < lo || v.get<double>() > hi) {
                    std::ostringstream m;
                    m << "wants a number from " << lo << " to " << hi;
                    why = m.str();
                    return false;
                }
                s.video.*field = v.get<double>();
                return true;
            }};
}

const std::vector<Key>& topKeys() {
    static const std::vector<Key> keys = {
        text("appId", &scene::GameSettings::appId),
        text("adUnitIdRewarded", &scene::GameSettings::adUnitIdRewarded),
        text("packageId", &scene::GameSettings::packageId),
        text("storeAppLink", &scene::GameSettings::storeAppLink),
        text("storeWebAddress", &scene::GameSettings::storeWebAddress),
    };
    return keys;
}

const std::vector<Key>& videoKeys() {
    constexpr double kLongest = 600.0;  // s: anything longer is a typing slip
    static const std::vector<Key> keys = {
        number("loadSuccess", &eng::RewardedVideoSettings::loadSuccess, 0.0, 1.0),
        number("loadSecondsMin", &eng::RewardedVideoSettings::loadSecondsMin, 0.0, kLongest),
        number("loadSecondsMax", &eng::RewardedVideoSettings::loadSecondsMax, 0.0, kLongest),
        number("clipSecondsMin", &eng::RewardedVideoSettings::clipSecondsMin, 0.5, kLongest),
        number("clipSecondsMax", &eng::RewardedVideoSettings::clipSecondsMax, 0.5, kLongest),
        number("rewardAmount", &eng::RewardedVideoSettings::rewardAmount, 0.0, 1e9),
        {"rewardType",
         [](const json& v, scene::GameSettings& s, std::string& why) {
             // Unlike the keys made by text(), this one may be empty.
             if (!v.is_string()) {
                 why = "wants a text";
                 return false;
             }
             s.video.rewardType = v.get<std::string>();
             return true;
         }},
    };
    return keys;
}

// Reads one object's keys; `prefix` names the object in messages ("video.").
bool readObject(const json& obj, const std::vector<Key>& keys, const std::string& prefix, const std::string& text,
                std::size_t from, const std::string& fileName, scene::GameSettings& s, eng::Log& log,
                std::string& error, const std::vector<std::string>& nested) {
    // Goes in table order, not file order, so with two bad values the one earlier in the table is
    // reported. A key set to null counts as present and fails its type check instead of taking the
    // default.
    for (const Key& k : keys) {
        auto it = obj.find(k.name);
        if (it == obj.end()) {
            log.line("settings: " + fileName + ": no \"" + prefix + k.name + "\", using the default");
            continue;
        }
        std::string why;
        if (!k.read(*it, s, why)) {
            error = fileName + ":" + std::to_string(lineAt(text, keyOffset(text, k.name, from))) + ": \"" + prefix +
                    k.name + "\" " + why;
            return false;
        }
    }
    // A second pass over the file's own keys, reached only when the known values are good.
    // `nested` holds names the caller reads itself, so they are not logged as unknown.
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool known = false;
        for (const Key& k : keys) known = known || it.key() == k.name;
        for (const auto& n : nested) known = known || it.key() == n;
        if (!known)
            log.line("settings: " + fileName + ":" + std::to_string(lineAt(text, keyOffset(text, it.key(), from))) +
                     ": unknown key \"" + prefix + it.key() + "\" ignored");
    }
    return true;
}

}  // namespace

// /proc/self/exe is Linux's link to the running program; where it cannot be read the result is
// empty. For /src/build/run the places tried are /src/build/data/settings.json, then
// /src/data/settings.json. The error_code overloads keep a failed lookup from throwing.
std::string defaultSettingsPath() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (const auto& dir : {exe.parent_path(), exe.parent_path().parent_path()}) {
            const auto p = dir / "data" / "settings.json";
            if (std::filesystem::is_regular_file(p, ec)) return p.string();
        }
    }
    return "";
}

bool parseSettings(const std::string& text, const std::string& fileName, scene::GameSettings& out, eng::Log& log,
                   std::string& error) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        // e.byte is 1-based: the character where the parser gave up.
        std::string what = e.what();
        // Drops the library's prefix, up to the first ": " after "parse error", since the message
        // gives its own file and line. If the wording does not match, the whole text stays.
        const auto colon = what.find(": ", what.find("parse error"));
        if (colon != std::string::npos) what = what.substr(colon + 2);
        error = fileName + ":" + std::to_string(lineAt(text, e.byte > 0 ? e.byte - 1 : 0)) +
                ": not valid JSON: " + what;
        return false;
    }
    if (!root.is_object()) {
        error = fileName + ":1: the settings must be one JSON object { ... }";
        return false;
    }
    // Work goes into a copy that starts from the caller's values; these are the defaults a missing
    // key keeps.
    scene::GameSettings s = out;
    // Without a packageId in the file both links keep their defaults. With "a.b" and no links
    // given, each becomes its prefix followed by "a.b". This has to wait until readObject has
    // stored the new packageId.
    const bool packageGiven = root.contains("packageId");
    if (!readObject(root, topKeys(), "", text, 0, fileName, s, log, error, {"video"})) return false;
    // The store links follow the package identifier unless the file gives its own.
    if (packageGiven && !root.contains("storeAppLink")) s.storeAppLink = scene::GameSettings::kStoreAppPrefix + s.packageId;
    if (packageGiven && !root.contains("storeWebAddress"))
        s.storeWebAddress = scene::GameSettings::kStoreWebPrefix + s.packageId;
    auto video = root.find("video");
    if (video == root.end()) {
        log.line("settings: " + fileName + ": no \"video\", using the default video settings");
    } else {
        // Searches for the inner keys start here, so the same name earlier in the file does not
        // give the wrong line.
        const std::size_t from = keyOffset(text, "video", 0);
        if (!video->is_object()) {
            error = fileName + ":" + std::to_string(lineAt(text, from)) + ": \"video\" wants an object { ... }";
            return false;
        }
        if (!readObject(*video, videoKeys(), "video.", text, from, fileName, s, log, error, {})) return false;
    }
    // Checked after the merge, because a file may give only one end of a range and clash with the
    // default of the other. The key named in the message may then be absent from the text, and the
    // line falls back to 1. Equal ends pass.
    if (s.video.loadSecondsMin > s.video.loadSecondsMax) {
        error = fileName + ":" + std::to_string(lineAt(text, keyOffset(text, "loadSecondsMax", 0))) +
                ": \"video.loadSecondsMax\" is less than \"video.loadSecondsMin\"";
        return false;
    }
    if (s.video.clipSecondsMin > s.video.clipSecondsMax) {
        error = fileName + ":" + std::to_string(lineAt(text, keyOffset(text, "clipSecondsMax", 0))) +
                ": \"video.clipSecondsMax\" is less than \"video.clipSecondsMin\"";
        return false;
    }
    // The only write to `out`; each error return above leaves it untouched.
    out = s;
    return true;
}

bool loadSettings(const std::string& path, scene::GameSettings& out, eng::Log& log, std::string& error) {
    // Only an empty `path` leads to the search. Finding nothing there is a success that leaves
    // `out` alone, while a file that was found or named but cannot be opened is an error.
    const std::string file = path.empty() ? defaultSettingsPath() : path;
    if (file.empty()) {
        log.line("settings: no data/settings.json beside the program; using the default settings");
        return true;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot read the settings file";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parseSettings(ss.str(), file, out, log, error);
}

}  // namespace app
