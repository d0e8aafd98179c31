// The interface language: the localisation service, the language choice
// (LocalizationManager, LanguageManager) and the settings' language row, a
// title over the drop-down list of the languages' own names.
//
// The row is built as its own hidden screen ("LanguageSettings"); a settings
// panel adopts it by re-parenting "LanguagePanel" into itself.
#include "scene/BuildScene.h"

#include "platform/core/Engine.h"
#include "platform/core/Localization.h"
#include "platform/core/Ui.h"
#include "scene/WindowStyle.h"
#include "shell/LanguageManager.h"
#include "shell/LocalizationManager.h"

namespace scene {

void buildLanguages(eng::Engine& engine, const SceneOptions&, BuiltScene& out) {
    eng::Scene& s = engine.scene();
    auto& service = s.create("Localization").add<eng::Localization>();

    eng::Object& screen = s.create("LanguageSettings");
    style::placeOn(screen, {{0.0, 0.0}, {1.0, 1.0}, {0.5, 0.5}, {0.0, 0.0}, {0.0, 0.0}});
    auto& canvas = screen.add<eng::Canvas>();
    canvas.referenceResolution = {1280.0, 720.0};
    canvas.matchWidthOrHeight = 0.5;
    canvas.sortOrder = 5;

    eng::Object& panel = s.create("LanguagePanel", &screen);
    style::placeOn(panel, {{0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}, {0.0, 0.0}, {560.0, 190.0}});
    auto& back = panel.add<eng::Image>();
    back.color = eng::Color{0.05f, 0.07f, 0.12f, 0.85f};
    back.cornerRadius = 24.0;

    eng::Object& title = s.create("LanguageTitle", &panel);
    style::placeOn(title, {{0.0, 1.0}, {1.0, 1.0}, {0.5, 1.0}, {0.0, -18.0}, {-48.0, 56.0}});
    auto& tt = title.add<eng::Text>();
    tt.localizationKey = "settings.language";
    tt.fontSize = 40.0;
    tt.bold = true;

    eng::Object& list = s.create("dropdownInterfaceLang_Settings", &panel);
    style::placeOn(list, {{0.0, 0.0}, {1.0, 0.0}, {0.5, 0.0}, {0.0, 28.0}, {-48.0, 72.0}});
    auto& dropdown = list.add<eng::Dropdown>();

    eng::Object& keeper = s.create("LocalizationManager");
    auto& manager = keeper.add<LocalizationManager>();
    manager.localization = &service;
    manager.dropdownInterfaceLang_Settings = &dropdown;
    dropdown.onValueChanged.add([&manager](int) { manager.SetNewSystemLangInSettings(); });
    keeper.add<LanguageManager>();

    screen.hide();
    out.report.add("language", [&service]() -> ReportValue { return service.language(); });
}

// "language <English name>": the player picks that language in the settings' list.
std::vector<ScriptVerb> languageScriptVerbs() {
    return {
        {"language", "language <English name, e.g. Russian>",
         [](const std::vector<std::string>& args, std::string& error, std::function<void(eng::Engine&)>& action) {
             std::string name;
             for (const auto& a : args) name += (name.empty() ? "" : " ") + a;
             int position = -1;
             const auto& list = LocalizationManager::languageList();
             for (std::size_t i = 0; i < list.size(); ++i)
                 if (LocalizationManager::englishName(list[i]) == name) position = static_cast<int>(i);
             if (position < 0) {
                 error = "\"" + name + "\" is not a language of the list (English names: German, Japanese, ...)";
                 return false;
             }
             action = [position](eng::Engine& e) {
                 auto* m = e.scene().findComponent<LocalizationManager>();
                 if (!m || !m->dropdownInterfaceLang_Settings) return;
                 if (m->lang.empty()) m->Run();  // the start-up shell has not run it yet
                 m->dropdownInterfaceLang_Settings->setValue(position);
             };
             return true;
         }},
    };
}

}  // namespace scene
