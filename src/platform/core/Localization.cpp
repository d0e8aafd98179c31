/*
 * Reads PO sheets and puts their texts into the scene's Text components. A sheet is parsed on
 * first use, line by line into entries, and kept by language; a language that fails is remembered,
 * so it is neither read nor logged again. Each fill goes through lookup, which tries the current
 * language and then English. Texts are filled all together on waking and on a change of language,
 * while those added in between wait in pending_ for lateUpdate. The observer calls keep that list
 * free of removed components.
 */
#include "platform/core/Localization.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Services.h"
#include "platform/core/Ui.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace eng {

namespace {

bool isDir(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Well-formed UTF-8 with no overlong forms or surrogates.
bool validUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or
        // an impossible lead.
        const int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) return false;
        char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k < len; ++k) {
            const auto cb = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cb >> 6) != 2) return false;
            c = (c << 6) | (cb & 0x3F);
        }
        // Indexed by length, the smallest code point that needs that many bytes. The bytes C0 AF
        // decode to 0x2F, below 0x80 for length 2, so this overlong form is refused.
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < least[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(len);
    }
    return true;
}

// One quoted PO string starting at `s[pos]` (the opening quote), unescaped.
bool quoted(const std::string& s, std::size_t pos, std::string& out, std::string& why) {
    if (pos >= s.size() || s[pos] != '"') {
        why = "a quoted string was expected";
        return false;
    }
    std::size_t i = pos + 1;
    for (; i < s.size() && s[i] != '"'; ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        // A backslash as the last character leaves `i` at the end, so it is reported below as a
        // missing closing quote.
        if (++i >= s.size()) break;
        switch (s[i]) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            default:
                why = std::string("unknown escape \\") + s[i];
                return false;
        }
    }
    if (i >= s.size()) {
        why = "the string has no closing quote";
        return false;
    }
    for (std::size_t k = i + 1; k < s.size(); ++k)
        if (s[k] != ' ' && s[k] != '\t') {
            why = "text after the closing quote";
            return false;
        }
    return true;
}

}  // namespace

// Gathers one entry at a time in `e` and hands it to `finish` at a blank line, at the next entry's
// first keyword or at the end of the content. The first fault stops the parse with false, and
// `out` then holds only the entries finished so far.
bool parseSheet(const std::string& content, const std::string& name, Sheet& out, std::string& error) {
    out = Sheet{};
    out.name = name;
    struct Entry {
        int line = 0;  // where it starts
        bool hasCtxt = false, hasId = false, hasStr = false;
        std::string ctxt, id, str;
    };
    Entry e;
    // Points into `e`, which is reset by assignment and never moved, so the address stays good
    // from entry to entry.
    std::string* last = nullptr;  // the string a continuation line extends
    std::map<std::string, int> seenAt;
    int lineNo = 0;
    auto fail = [&](int line, const std::string& what) {
        error = name + ":" + std::to_string(line) + ": " + what;
        return false;
    };
    // Checks and stores the gathered entry, then empties `e` for the next. With nothing gathered
    // it succeeds, so runs of blank lines do no harm. Faults are reported at the line where the
    // entry began.
    auto finish = [&]() -> bool {
        if (!e.hasCtxt && !e.hasId && !e.hasStr) return true;
        if (!e.hasId) return fail(e.line, "an entry without msgid");
        if (!e.hasStr) return fail(e.line, "an entry without msgstr");
        if (!e.hasCtxt) {
            // The header (msgid "") carries no key; any other entry must.
            if (e.id.empty()) {
                e = Entry{};
                return true;
            }
            return fail(e.line, "an entry without msgctxt: the key of a text goes there");
        }
        if (e.ctxt.empty()) return fail(e.line, "an empty key (msgctxt \"\")");
        if (auto it = seenAt.find(e.ctxt); it != seenAt.end())
            return fail(e.line, "the key \"" + e.ctxt + "\" stands twice (first at line " + std::to_string(it->second) + ")");
        seenAt[e.ctxt] = e.line;
        // An untranslated entry is listed in `keys` but left out of `texts`, and that absence is
        // what makes lookup fall back to English.
        out.keys.push_back(e.ctxt);
        if (!e.str.empty()) out.texts[e.ctxt] = e.str;
        e = Entry{};
        return true;
    };

    std::istringstream in(content);
    std::string line;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A byte order mark is valid UTF-8, so it would pass the check below and then spoil the
        // first keyword.
        if (lineNo == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        if (!validUtf8(line)) return fail(lineNo, "not valid UTF-8");
        const std::size_t b = line.find_first_not_of(" \t");
        if (b == std::string::npos) {
            if (!finish()) return false;
            // A blank line ends the entry, so a quoted string after it has nothing to continue and
            // is a fault.
            last = nullptr;
            continue;
        }
        // Skipped without touching `e` or `last`, so a comment may stand between a string and its
        // continuation.
        if (line[b] == '#') continue;  // comments, references, flags, obsolete entries
        std::string why;
        if (line[b] == '"') {
            if (!last) return fail(lineNo, "a string that continues nothing");
            if (!quoted(line, b, *last, why)) return fail(lineNo, why);
            continue;
        }
        const std::size_t sp = line.find_first_of(" \t", b);
        const std::string word = line.substr(b, sp == std::string::npos ? std::string::npos : sp - b);
        // For msgctxt "crash.title" the blank is at 7 and the opening quote at 8. A keyword with
        // nothing after it gets the line's length, which `quoted` refuses as a missing string.
        const std::size_t q = sp == std::string::npos ? line.size() : line.find_first_not_of(" \t", sp);
        if (word == "msgctxt" || word == "msgid") {
            // Entries need not be parted by blank lines: a finished one ends here.
            if (e.hasStr && !finish()) return false;
            // Within an entry the order is fixed: msgctxt, msgid, msgstr. A finished entry was
            // closed just above, so flags still set here belong to an incomplete one.
            if (word == "msgctxt" && (e.hasCtxt || e.hasId)) return fail(lineNo, "msgctxt inside an entry that has no msgstr yet");
            if (word == "msgid" && e.hasId) return fail(lineNo, "a second msgid in one entry");
            if (!e.hasCtxt && !e.hasId) e.line = lineNo;
        }
        if (word == "msgctxt") {
            e.hasCtxt = true;
            last = &e.ctxt;
        } else if (word == "msgid") {
            e.hasId = true;
            last = &e.id;
        } else if (word == "msgstr") {
            if (!e.hasId) return fail(lineNo, "msgstr before its msgid");
            if (e.hasStr) return fail(lineNo, "a second msgstr in one entry");
            e.hasStr = true;
            last = &e.str;
        } else if (word == "msgid_plural" || word.rfind("msgstr[", 0) == 0) {
            return fail(lineNo, "plural forms are not used in these sheets: write one text per key");
        } else {
            return fail(lineNo, "unknown keyword \"" + word + "\"");
        }
        if (!quoted(line, q == std::string::npos ? line.size() : q, *last, why)) return fail(lineNo, why);
    }
    // The last entry needs no blank line after it.
    if (!finish()) return false;
    return true;
}

// The path serves as the sheet's name, so parse faults read "path:line: what". Binary mode hands
// the bytes over unchanged; parseSheet drops the carriage returns itself.
bool readSheet(const std::string& path, Sheet& out, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream ss;
    ss << f.rdbuf();
    return parseSheet(ss.str(), path, out, error);
}

// A non-empty environment value wins and is returned without checking that the folder exists. When
// neither candidate beside the program is a folder, the result is "data", relative to the working
// directory.
std::string resourcesFolder() {
    if (const char* env = std::getenv("TR_RESOURCES_DIR"); env && *env) return env;
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) {
        // readlink adds no terminating zero, so the string is built from the returned length.
        std::string dir(buf, static_cast<std::size_t>(n));
        dir = dir.substr(0, dir.find_last_of('/'));
        // The program sits beside its data; a test program one folder down.
        for (const std::string& cand : {dir + "/data", dir + "/../data"})
            if (isDir(cand)) return cand;
    }
    return "data";
}

// ----- the service -----

std::string Localization::sheetFolder() const { return folder.empty() ? resourcesFolder() + "/Localization" : folder; }

// Returns a pointer into sheets_, a std::map, whose elements stay in place when other languages
// are added. A failure is kept in unreadable_, so a sheet file put in place later is not noticed
// by this object.
const Sheet* Localization::sheet(const std::string& lang) {
    if (auto it = sheets_.find(lang); it != sheets_.end()) return &it->second;
    if (unreadable_.count(lang)) return nullptr;
    // Names come from the game's own list, but a path is a path.
    if (lang.empty() || lang.find('/') != std::string::npos || lang[0] == '.') {
        unreadable_.insert(lang);
        log("Localization: \"" + lang + "\" is not a language name");
        return nullptr;
    }
    const std::string path = sheetFolder() + "/" + lang + ".po";
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        unreadable_.insert(lang);
        log("Localization: no sheet for " + lang + " (" + path + ")" +
            (lang == "English" ? "; texts keep the scene's own words" : "; its texts are shown in English"));
        return nullptr;
    }
    Sheet s;
    std::string error;
    if (!readSheet(path, s, error)) {
        unreadable_.insert(lang);
        log("Localization: " + error + (lang == "English" ? "; texts keep the scene's own words" : "; the texts are shown in English"));
        return nullptr;
    }
    return &sheets_.emplace(lang, std::move(s)).first->second;
}

bool rightToLeft(const std::string& englishName) {
    // The languages of the list whose script reads from the right.
    static const char* const kNames[] = {"Arabic", "Hebrew", "Persian", "Urdu", "Yiddish"};
    for (const char* n : kNames)
        if (englishName == n) return true;
    return false;
}

// Returns false, with `out` untouched, only when neither sheet has the key. `inLanguage` stays
// false for text from the English sheet, even when English is the current language.
bool Localization::lookup(const std::string& key, std::string& out, bool* inLanguage) {
    if (inLanguage) *inLanguage = false;
    if (language_ != "English") {
        // A null sheet was already logged by sheet(), so the search goes on to English without a
        // line for each key.
        if (const Sheet* s = sheet(language_)) {
            if (auto it = s->texts.find(key); it != s->texts.end()) {
                out = it->second;
                if (inLanguage) *inLanguage = true;
                return true;
            }
            // The insertion succeeds only the first time for a language and key, which limits the
            // log to one line for the pair.
            if (warned_.insert({language_, key}).second)
                log("Localization: \"" + key + "\" has no " + language_ + " text; English shown");
        }
    }
    if (const Sheet* en = sheet("English"))
        if (auto it = en->texts.find(key); it != en->texts.end()) {
            out = it->second;
            return true;
        }
    // With no English sheet at all its one log line has said enough.
    if (!unreadable_.count("English") && warned_.insert({"English", key}).second)
        log("Localization: \"" + key + "\" has no English text");
    return false;
}

std::string Localization::text(const std::string& key) {
    std::string out;
    return lookup(key, out) ? out : key;
}

void Localization::fill(Text& t) {
    if (t.localizationKey.empty()) return;
    // With no sheet to go by (the resources not found), the scene's own
    // words beat showing a key.
    std::string s;
    bool inLanguage = false;
    if (lookup(t.localizationKey, s, &inLanguage)) {
        // English words shown in place of a missing Arabic text still read left to right, because
        // the direction follows the sheet the words came from.
        t.direction = inLanguage && rightToLeft(language_) ? ReadingDirection::RightToLeft : ReadingDirection::LeftToRight;
        // A text that already has a pattern keeps using one even if the new words have no brace;
        // otherwise the old language's pattern would stay behind. The stored args are put into the
        // new pattern, so values survive a change of language.
        if (s.find('{') != std::string::npos || !t.pattern.empty()) {
            t.pattern = std::move(s);
            t.text = formatText(t.pattern, t.args);
        } else {
            t.text = std::move(s);
        }
    } else if (t.text.empty()) {
        t.text = t.localizationKey;
    }
}

void Localization::refresh() {
    // Every Text of the scene is filled below, so those waiting need no second turn.
    pending_.clear();
    for (Component* c : scene().allComponents())
        if (auto* t = dynamic_cast<Text*>(c)) fill(*t);
}

// The name is kept even if it has no sheet; the texts then show English.
void Localization::setLanguage(const std::string& englishName) {
    language_ = englishName;
    refresh();
}

void Localization::awake() {
    // Waking again must not register a second time; onDestroy clears the flag when it unregisters.
    if (!watching_) {
        scene().addObserver(this);
        watching_ = true;
    }
    refresh();
}

void Localization::lateUpdate() {
    if (pending_.empty()) return;
    std::vector<Text*> now;
    // Swapping first leaves pending_ empty, so a Text added during the fills is kept for the next
    // call and does not disturb the loop.
    now.swap(pending_);
    for (Text* t : now) fill(*t);
}

void Localization::onDestroy() {
    if (watching_) scene().removeObserver(this);
    watching_ = false;
    pending_.clear();
}

// Only noted here and filled in lateUpdate, so a key set after the component is added, but before
// then, still counts.
void Localization::componentAdded(Component& c) {
    if (auto* t = dynamic_cast<Text*>(&c)) pending_.push_back(t);
}

// The list holds plain pointers, so a Text removed before lateUpdate has to leave it, or the fill
// would reach a component that is gone.
void Localization::componentRemoved(Component& c) {
    if (auto* t = dynamic_cast<Text*>(&c)) pending_.erase(std::remove(pending_.begin(), pending_.end(), t), pending_.end());
}

}  // namespace eng
