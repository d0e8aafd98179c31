/*
 * Handles the application's requests to the desktop and tracks its focus. Links and shared texts
 * are recorded first, then handed to the callbacks if these are set. Language and model are looked
 * up on each call, with a fixed fallback when nothing usable is found. Window focus and covering
 * are stored separately and combined into one state, which is announced only when it changes. The
 * free functions at the end start the desktop's helper programs and wait for their exit status.
 */
#include "platform/core/AppServices.h"

#include "platform/core/Log.h"

#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

// Handed to the spawned programs so that they inherit this process's environment, including the
// desktop session's variables.
extern char** environ;

namespace eng {

namespace {

struct LangName {
    const char* code;
    const char* name;
};

// Two-letter codes of the interface languages and their English names.
constexpr LangName kLanguages[] = {
    {"af", "Afrikaans"}, {"am", "Amharic"},     {"ar", "Arabic"},      {"az", "Azerbaijani"}, {"be", "Belarusian"},
    {"bg", "Bulgarian"}, {"bn", "Bengali"},     {"bs", "Bosnian"},     {"ca", "Catalan"},     {"co", "Corsican"},
    {"cs", "Czech"},     {"cy", "Welsh"},       {"da", "Danish"},      {"de", "German"},      {"el", "Greek"},
    {"en", "English"},   {"eo", "Esperanto"},   {"es", "Spanish"},     {"et", "Estonian"},    {"eu", "Basque"},
    {"fa", "Persian"},   {"fi", "Finnish"},     {"fr", "French"},      {"fy", "WesternFrisian"}, {"ga", "Irish"},
    {"gd", "Gaelic"},    {"gl", "Galician"},    {"gu", "Gujarati"},    {"ha", "Hausa"},       {"he", "Hebrew"},
    {"iw", "Hebrew"},    {"hi", "Hindi"},       {"ho", "Hiri Motu"},   {"hr", "Croatian"},    {"ht", "Haitian"},
    {"hu", "Hungarian"}, {"hy", "Armenian"},    {"id", "Indonesian"},  {"ig", "Igbo"},        {"is", "Icelandic"},
    {"it", "Italian"},   {"ja", "Japanese"},    {"jv", "Javanese"},    {"ka", "Georgian"},    {"kk", "Kazakh"},
    {"km", "CentralKhmer"}, {"kn", "Kannada"},  {"ko", "Korean"},      {"ku", "Kurdish"},     {"ky", "Kirghiz"},
    {"la", "Latin"},     {"lb", "Luxembourgish"}, {"lo", "Lao"},       {"lt", "Lithuanian"},  {"lv", "Latvian"},
    {"mg", "Malagasy"},  {"mi", "Maori"},       {"mk", "Macedonian"},  {"ml", "Malayalam"},   {"mn", "Mongolian"},
    {"mr", "Marathi"},   {"ms", "Malay"},       {"mt", "Maltese"},     {"my", "Burmese"},     {"ne", "Nepali"},
    {"nl", "Dutch"},     {"no", "Norwegian"},   {"nb", "Norwegian"},   {"nn", "Norwegian"},   {"ny", "Chichewa"},
    {"pa", "Punjabi"},   {"pl", "Polish"},      {"ps", "Pashto"},      {"pt", "Portuguese"},  {"ro", "Romanian"},
    {"ru", "Russian"},   {"sd", "Sindhi"},      {"si", "SinhalaSinhalese"}, {"sk", "Slovak"}, {"sl", "Slovenian"},
    {"sm", "Samoan"},    {"sn", "Shona"},       {"so", "Somali"},      {"sq", "Albanian"},    {"sr", "Serbian"},
    {"st", "SouthernSotho"}, {"su", "Sundanese"}, {"sv", "Swedish"},   {"sw", "Swahili"},     {"ta", "Tamil"},
    {"te", "Telugu"},    {"tg", "Tajik"},       {"th", "Thai"},        {"tr", "Turkish"},     {"uk", "Ukrainian"},
    {"ur", "Urdu"},      {"uz", "Uzbek"},       {"vi", "Vietnamese"},  {"xh", "Xhosa"},       {"yi", "Yiddish"},
    {"zh", "Chinese"},
};

}  // namespace

// Only the first two characters count, in either case: "pt_BR.UTF-8" and "PT" both give
// "Portuguese". Text shorter than that, or an unlisted code, gives an empty string.
std::string AppServices::languageNameForLocale(const std::string& locale) {
    if (locale.size() < 2) return "";
    std::string code = locale.substr(0, 2);
    for (auto& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& l : kLanguages)
        if (code == l.code) return l.name;
    return "";
}

std::string AppServices::deviceLanguage() const {
    std::string loc = localeOverride;
    if (loc.empty()) {
        // The first variable that is set, not empty and not "C" or "POSIX" wins, even if its
        // language then proves unknown. "C.UTF-8" passes this test, but its code "c." is not in
        // the table, so the result is English.
        for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* v = std::getenv(var);
            if (v && *v && std::strcmp(v, "C") != 0 && std::strcmp(v, "POSIX") != 0) {
                loc = v;
                break;
            }
        }
    }
    const std::string name = languageNameForLocale(loc);
    return name.empty() ? "English" : name;
}

std::string AppServices::deviceModel() const {
    // The product name that Linux exposes from the firmware; where it can't be read or is empty,
    // the generic name is used.
    std::ifstream f("/sys/devices/virtual/dmi/id/product_name");
    std::string model;
    if (f && std::getline(f, model) && !model.empty()) return model;
    return "Desktop";
}

bool AppServices::openUrl(const std::string& url) {
    // `rfind` with position 0 can match only at the start, so this is a prefix test. It is
    // case-sensitive.
    const bool allowed = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 ||
                         url.rfind("market://", 0) == 0;
    if (!allowed) {
        log_.line("app: refused to open \"" + url + "\" (not a web or store link)");
        return false;
    }
    // Recorded before the opener is checked, so a run without one still shows what was asked,
    // although the call returns false. Refused links are not recorded.
    opened_.push_back(url);
    if (!urlOpener) return false;
    return urlOpener(url);
}

void AppServices::share(const std::string& text) {
    shared_.push_back(text);
    // Without a clipboard the text is only recorded and the event stays silent, so listeners don't
    // confirm a copy that never happened.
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
    // Losing window focus while already covered changes nothing, so listeners get no second
    // "false". The state is stored before the event fires, so a listener that calls `focused()`
    // sees the new value.
    if (f == focused_) return;
    focused_ = f;
    focusChanged.invoke(f);
}

bool desktopHandlesScheme(const std::string& scheme) {
    std::string what = "x-scheme-handler/" + scheme;
    char* argv[] = {const_cast<char*>("xdg-mime"), const_cast<char*>("query"), const_cast<char*>("default"), what.data(),
                    nullptr};
    int out[2];
    if (pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end, so its answer can be read here.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const bool spawned = posix_spawnp(&pid, "xdg-mime", &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end before reading; otherwise `read` would never see end
    // of file and the loop below would hang.
    close(out[1]);
    std::string answer;
    char buf[256];
    // Reads until end of file, since the answer may arrive in several pieces. If the spawn failed,
    // the loop is skipped.
    for (ssize_t n; spawned && (n = read(out[0], buf, sizeof buf)) > 0;) answer.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    if (!spawned) return false;
    int status = 0;
    // Collects the child so that it doesn't remain as a zombie, and gets its exit status for the
    // test below.
    waitpid(pid, &status, 0);
    // It names a .desktop file when there is a handler, and nothing otherwise.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && answer.find(".desktop") != std::string::npos;
}

bool openWithDesktop(const std::string& url) {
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
    // True means that the helper exited normally with code 0; death by a signal counts as failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace eng
