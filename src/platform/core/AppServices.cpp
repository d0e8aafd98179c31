#include "platform/core/AppServices.h"

#include "platform/core/Log.h"

#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>

extern char** environ;

namespace eng {

namespace {

struct LangName {
    const char* code;  // ISO 639-1, and the older codes some systems still use
    const char* name;
};

constexpr LangName kLanguages[] = {
    {"af", "Afrikaans"},  {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},    {"zh", "Chinese"},    {"cs", "Czech"},      {"da", "Danish"},     {"nl", "Dutch"},
    {"en", "English"},    {"et", "Estonian"},   {"fo", "Faroese"},    {"fi", "Finnish"},    {"fr", "French"},
    {"de", "German"},     {"el", "Greek"},      {"he", "Hebrew"},     {"iw", "Hebrew"},     {"hu", "Hungarian"},
    {"is", "Icelandic"},  {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"},    {"ja", "Japanese"},
    {"ko", "Korean"},     {"lv", "Latvian"},    {"lt", "Lithuanian"}, {"no", "Norwegian"},  {"nb", "Norwegian"},
    {"nn", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},
    {"sh", "SerboCroatian"}, {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"},
    {"sk", "Slovak"},     {"sl", "Slovenian"},  {"es", "Spanish"},    {"sv", "Swedish"},    {"th", "Thai"},
    {"tr", "Turkish"},    {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
};

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool isCLocale(const std::string& loc) {
    return loc == "C" || loc == "POSIX" || loc.rfind("C.", 0) == 0 || loc.rfind("C@", 0) == 0;
}

}  // namespace

const std::vector<std::string> kPlatformLanguages = {
    "Afrikaans", "Arabic",     "Basque",    "Belarusian", "Bulgarian",     "Catalan", "Chinese",   "Czech",
    "Danish",    "Dutch",      "English",   "Estonian",   "Faroese",       "Finnish", "French",    "German",
    "Greek",     "Hebrew",     "Hungarian", "Icelandic",  "Indonesian",    "Italian", "Japanese",  "Korean",
    "Latvian",   "Lithuanian", "Norwegian", "Polish",     "Portuguese",    "Romanian", "Russian",  "SerboCroatian",
    "Slovak",    "Slovenian",  "Spanish",   "Swedish",    "Thai",          "Turkish", "Ukrainian", "Vietnamese",
    "ChineseSimplified", "ChineseTraditional",
};

std::string AppServices::languageNameForLocale(const std::string& locale) {
    // language[_territory][.codeset][@modifier]
    const std::string loc = lower(locale);
    const std::size_t end = loc.find_first_of("_-.@");
    const std::string code = loc.substr(0, end);
    const char* name = nullptr;
    for (const auto& l : kLanguages)
        if (code == l.code) name = l.name;
    if (!name) return "";
    if (code != "zh") return name;
    // Chinese: the script, from the modifier or the territory.
    if (loc.find("hant") != std::string::npos) return "ChineseTraditional";
    if (loc.find("hans") != std::string::npos) return "ChineseSimplified";
    const std::string territory = end != std::string::npos && (loc[end] == '_' || loc[end] == '-')
                                      ? loc.substr(end + 1, loc.find_first_of(".@", end) - end - 1)
                                      : std::string();
    if (territory == "tw" || territory == "hk" || territory == "mo") return "ChineseTraditional";
    if (territory == "cn" || territory == "sg") return "ChineseSimplified";
    return name;
}

std::string AppServices::languageFromLocaleVariables(const std::function<const char*(const char*)>& var) {
    std::string locale;
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = var(v);
        if (value && *value) {
            locale = value;
            break;
        }
    }
    if (locale.empty() || isCLocale(locale)) return "";
    if (const char* list = var("LANGUAGE"); list && *list) {
        std::string l = list;
        for (std::size_t start = 0; start <= l.size();) {
            std::size_t colon = l.find(':', start);
            if (colon == std::string::npos) colon = l.size();
            const std::string name = languageNameForLocale(l.substr(start, colon - start));
            if (!name.empty()) return name;
            start = colon + 1;
        }
    }
    return languageNameForLocale(locale);
}

std::string AppServices::deviceLanguage() const {
    if (!localeOverride.empty()) return languageNameForLocale(localeOverride);
    return languageFromLocaleVariables([](const char* v) { return std::getenv(v); });
}

std::string AppServices::deviceModel() const {
    std::ifstream f("/sys/devices/virtual/dmi/id/product_name");
    std::string model;
    if (f && std::getline(f, model) && !model.empty()) return model;
    return "Desktop";
}

bool AppServices::openUrl(const std::string& url) {
    const bool allowed = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 ||
                         url.rfind("market://", 0) == 0;
    if (!allowed) {
        log_.line("app: refused to open \"" + url + "\" (not a web or store link)");
        return false;
    }
    opened_.push_back(url);
    if (!urlOpener) return false;
    return urlOpener(url);
}

void AppServices::share(const std::string& text) {
    shared_.push_back(text);
    if (!clipboard) return;
    clipboard(text);
    sharedToClipboard.invoke(text);
}

void AppServices::setFocused(bool f) {
    windowFocused_ = f;
    refreshFocus();
}

void AppServices::setCovered(bool c) {
    covered_ = c;
    refreshFocus();
}

void AppServices::refreshFocus() {
    const bool f = windowFocused_ && !covered_;
    if (f == focused_) return;
    focused_ = f;
    focusChanged.invoke(f);
}

bool desktopHandlesScheme(const std::string& scheme) {
#ifdef __EMSCRIPTEN__
    (void)scheme;
    return false;
#else
    std::string what = "x-scheme-handler/" + scheme;
    char* argv[] = {const_cast<char*>("xdg-mime"), const_cast<char*>("query"), const_cast<char*>("default"), what.data(),
                    nullptr};
    int out[2];
    if (pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const bool spawned = posix_spawnp(&pid, "xdg-mime", &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string answer;
    char buf[256];
    for (ssize_t n; spawned && (n = read(out[0], buf, sizeof buf)) > 0;) answer.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    if (!spawned) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    // It names a .desktop file when there is a handler, and nothing otherwise.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && answer.find(".desktop") != std::string::npos;
#endif
}

bool openWithDesktop(const std::string& url) {
#ifdef __EMSCRIPTEN__
    // A page starts no programs; the browser build opens links itself.
    (void)url;
    return false;
#else
    const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!web) {
        const auto colon = url.find(':');
        if (colon == std::string::npos || !desktopHandlesScheme(url.substr(0, colon))) return false;
    }
    std::string arg = url;
    char* argv[] = {const_cast<char*>("xdg-open"), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    // xdg-open returns quickly after handing the link to the browser.
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#endif
}

}  // namespace eng
