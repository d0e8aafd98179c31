#pragma once
// Chooses the interface language: keeps the list of languages, fills the
// settings' language drop-down with their own names, picks the language at
// start (the one chosen before, else the device's) and hands its English
// name to the localisation service; a pick in the drop-down is stored and
// switches the service.
//
// Each list entry is six fields parted by full stops: the two-letter code,
// three three-letter codes (ISO 639-2/T, 639-2/B, 639-3), the English name
// and the name in the language itself (which has no full stop).
#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace eng {
class Dropdown;
class Localization;
}  // namespace eng

class LocalizationManager : public eng::Behaviour<LocalizationManager> {
public:
    std::vector<std::string> lang;             // the language list, rebuilt by MakeLangsList
    std::vector<std::string> languageOptions;  // the native names shown in the drop-down, in list order
    eng::Dropdown* dropdownInterfaceLang_Settings = nullptr;  // its change handler: SetNewSystemLangInSettings
    eng::Localization* localization = nullptr;               // the platform's localisation service
    int systemLangListPosition = 0;
    std::string langString;             // the list entry of the current language
    std::string systemLocale;           // its two-letter code (share texts and store pages read it)
    std::string systemLocaleTranslate;  // its English name: what the service is given
    std::string systemLocaleNative;     // its own name

    // Once at start, by the start-up shell.
    void Run();
    void MakeLangsList();
    void LoadSystemLang();
    // The drop-down's change handler.
    void SetNewSystemLangInSettings();

    void remapRefs(const eng::RefRemap& r) override;

    // The 99 entries, in list order.
    static const std::vector<std::string>& languageList();
    // The English name (between the last two full stops) and the native name (after the last).
    static std::string englishName(const std::string& entry);
    static std::string nativeName(const std::string& entry);

private:
    void setServiceLanguage(const std::string& englishName);
};
