#pragma once
// The localisation service: keeps the current interface language (by its
// English name, "English" at first) and fills every Text that names a
// `localizationKey` with that key's text in the language, refreshing them
// all when the language changes.
//
// Sheets are gettext PO files, one a language, named after the language's
// English name ("English.po", "Russian.po") in the folder "Localization" of
// the game's resources. PO is what translators' tools (Poedit, Weblate,
// Crowdin, Lokalise) open as they are, with the English source beside each
// translation. An entry's msgctxt is the key, msgid the English source text
// and msgstr the translation; an empty msgstr is not translated yet:
//
//   msgctxt "crash.title"
//   msgid "CRASHED"
//   msgstr "АВАРИЯ"
//
// A key the language lacks shows its English text (one log line per key);
// a language with no sheet, or a malformed one, shows English throughout.
// A text takes the reading direction of the language it is shown in, and
// a text with places for values ("BEST {0} M") keeps its pattern, so the
// values go where each language puts them (see Text::setArgs).
//
// Put the service on an object of the scene; it fills the texts there when
// it wakes, texts added later at the end of the frame they come in, and all
// of them on every change of language.

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Text;

// One language's texts as read from its sheet.
struct Sheet {
    std::string name;                                      // for messages: the file
    std::vector<std::string> keys;                         // every entry's key, in file order
    std::unordered_map<std::string, std::string> texts;    // translated entries only
};

// Reads a sheet. On a fault returns false with "file:line: what is wrong".
bool readSheet(const std::string& path, Sheet& out, std::string& error);
bool parseSheet(const std::string& content, const std::string& name, Sheet& out, std::string& error);

// Whether a language of the list (by its English name) reads right to left.
bool rightToLeft(const std::string& englishName);

// The folder of the game's resources: $TR_RESOURCES_DIR when set, else the
// "data" folder beside the program (where the build puts it).
std::string resourcesFolder();

class Localization : public Behaviour<Localization>, public SceneObserver {
public:
    Localization() = default;
    // A copy starts fresh: it watches nothing until it wakes.
    Localization(const Localization& o) : Behaviour<Localization>(o), SceneObserver(), folder(o.folder) {}

    // The folder of the sheets; empty: resourcesFolder() + "/Localization".
    std::string folder;

    const std::string& language() const { return language_; }
    // Switches the language by its English name and refreshes every text.
    void setLanguage(const std::string& englishName);
    // A key's text in the current language (English when the language lacks
    // it; the key itself when English lacks it too). A Text with such a key
    // keeps the words it has, or shows the key when it has none.
    std::string text(const std::string& key);
    // Fills every text of the scene that names a key, hidden ones included.
    void refresh();
    // The sheet of a language, read on first use; null when it has none or
    // it is malformed (the log says which).
    const Sheet* sheet(const std::string& englishName);

    void awake() override;
    void lateUpdate() override;
    void onDestroy() override;
    void componentAdded(Component& c) override;
    void componentRemoved(Component& c) override;

private:
    void fill(Text& t);
    // `inLanguage`, when given, is told whether the text came from the
    // current language's sheet rather than the English one.
    bool lookup(const std::string& key, std::string& out, bool* inLanguage = nullptr);
    std::string sheetFolder() const;

    std::string language_ = "English";
    std::map<std::string, Sheet> sheets_;
    std::set<std::string> unreadable_;             // languages whose sheet is missing or malformed
    std::set<std::pair<std::string, std::string>> warned_;  // (language, key) already logged
    std::vector<Text*> pending_;                   // added since the last fill
    bool watching_ = false;
};

}  // namespace eng
