// Every language that has a sheet, on every screen shape: each localised
// text of the windows fits its box as the interface draws it (wrapped or
// shrunk, never spilling), at a size still worth reading, and every letter
// has a glyph.
#include "platform/core/Engine.h"
#include "platform/core/Localization.h"
#include "platform/core/UiLayout.h"
#include "platform/ui/TextRaster.h"
#include "platform/ui/UiRenderer.h"
#include "scene/BuildScene.h"
#include "scene/WindowStyle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

namespace fs = std::filesystem;

struct Screen {
    const char* name;
    int w, h;
};
// The run screen's shapes, and the two the pictures of the windows use.
const Screen kScreens[] = {{"4:3", 1024, 768},          {"16:9", 1920, 1080},         {"21:9", 2520, 1080},
                           {"3:4 upright", 768, 1024}, {"9:16 upright", 1080, 1920}, {"9:20 upright", 1080, 2400},
                           {"1280x720", 1280, 720},    {"720x1600", 720, 1600}};
const char* const kWindows[] = {"WindowMenu",     "WindowNoMoney",   "WindowCrash",      "WindowReward", "WindowSettings",
                                "WindowShop",     "WindowBonusTime", "WindowMysteryBox", "WindowLobby",  "WindowVideo",
                                "VideoCaptionDone"};
// Words the code puts into another text (hidden, so the service keeps them
// in the current language), and the text that shows them.
const std::pair<const char*, const char*> kWordsShownElsewhere[] = {
    {"SettingsWordOn", "WindowSettings/ButtonPalette/ButtonPaletteText"},
    {"SettingsWordOff", "WindowSettings/ButtonPalette/ButtonPaletteText"},
    {"SettingsWordListening", "WindowSettings/ButtonKeyLeft/ButtonKeyLeftText"},
    {"SettingsWordArrowLeft", "WindowSettings/ButtonKeyLeft/ButtonKeyLeftText"},
    {"SettingsWordArrowRight", "WindowSettings/ButtonKeyLeft/ButtonKeyLeftText"},
    {"SettingsWordArrowUp", "WindowSettings/ButtonKeyLeft/ButtonKeyLeftText"},
    {"SettingsWordArrowDown", "WindowSettings/ButtonKeyLeft/ButtonKeyLeftText"},
    {"MysteryBoxWordClose", "WindowMysteryBox/ButtonClose/ButtonCloseText"},
    {"MapWord1", "WindowMenu/MapName"},  {"MapWord2", "WindowMenu/MapName"}, {"MapWord3", "WindowMenu/MapName"},
    {"MapWord4", "WindowMenu/MapName"},  {"MapWord5", "WindowMenu/MapName"}, {"MapWord6", "WindowMenu/MapName"},
    {"MapWord7", "WindowMenu/MapName"},  {"MapWord8", "WindowMenu/MapName"}, {"MapWord9", "WindowMenu/MapName"},
    {"MapWord10", "WindowMenu/MapName"},
};
// What a text built around numbers is checked with: wide digits, more of
// them than a player is likely to see.
const std::vector<std::string> kWideArgs{"88888", "88888"};
// Shrunk below this share of its size a text no longer reads as the window meant it.
constexpr double kSmallest = 0.4;

std::vector<std::string> languagesWithSheets() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(fs::path(TR_SOURCE_DIR) / "data" / "Localization"))
        if (e.path().extension() == ".po") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(SheetsFit, EveryTextFitsItsBoxInEveryLanguageOnEveryScreen) {
    eng::TextRaster raster;
    ASSERT_TRUE(raster.ready());
    eng::Engine engine;
    engine.services().log.setQuiet(true);
    scene::BuiltScene built;
    scene::buildScene(engine, scene::SceneOptions{}, built);
    eng::Scene& s = engine.scene();
    auto* service = s.findComponent<eng::Localization>();
    ASSERT_NE(service, nullptr);
    service->folder = (fs::path(TR_SOURCE_DIR) / "data" / "Localization").string();
    for (const char* w : kWindows) {
        eng::Object* o = scene::style::findAny(s, w);
        ASSERT_NE(o, nullptr) << w;
        o->show();
    }
    eng::UiLayout layout(s);
    const auto languages = languagesWithSheets();
    EXPECT_GE(languages.size(), 30u);
    int checked = 0;
    for (const std::string& lang : languages) {
        service->setLanguage(lang);
        ASSERT_NE(service->sheet(lang), nullptr) << lang << " does not read";
        for (eng::Component* c : s.allComponents())
            if (auto* t = dynamic_cast<eng::Text*>(c); t && !t->pattern.empty()) t->setArgs(kWideArgs);
        for (const auto& sc : kScreens) {
            layout.setScreen(sc.w, sc.h);
            auto check = [&](const eng::Text& t, const eng::UiElement& e, const std::string& key) {
                const eng::TextFit fit = eng::fitText(raster, t, e.screen, e.scale);
                const double asked = std::max(6.0, t.fontSize * e.scale);
                EXPECT_TRUE(fit.drawn) << lang << " " << key;
                EXPECT_TRUE(e.screen.x >= -1.0 && e.screen.y >= -1.0 && e.screen.x + e.screen.w <= sc.w + 1.0 &&
                            e.screen.y + e.screen.h <= sc.h + 1.0)
                    << lang << ", " << sc.name << ": the box of \"" << t.text << "\" leaves the screen (" << e.screen.x << ", "
                    << e.screen.y << ", " << e.screen.w << "x" << e.screen.h << ")";
                EXPECT_TRUE(eng::fitsBox(fit, e.screen))
                    << lang << ", " << sc.name << ": \"" << t.text << "\" (" << key << ") is " << fit.width << "x" << fit.height
                    << " in a box of " << e.screen.w << "x" << e.screen.h;
                EXPECT_GE(fit.px, asked * kSmallest)
                    << lang << ", " << sc.name << ": \"" << t.text << "\" shrinks to " << fit.px << " px of " << asked;
                if (sc.w == 1280) {
                    EXPECT_TRUE(raster.missingGlyphs(t.text).empty()) << lang << ": \"" << t.text << "\"";
                }
                ++checked;
            };
            const std::vector<eng::UiElement> elements = layout.update();
            for (const eng::UiElement& e : elements) {
                const auto* t = e.object->get<eng::Text>();
                if (!t || t->localizationKey.empty() || !e.object->activeInHierarchy()) continue;
                check(*t, e, t->localizationKey);
            }
            // Words kept hidden and shown inside another text, measured in that text's box.
            for (const auto& [word, shownIn] : kWordsShownElsewhere) {
                const eng::Object* w = scene::style::findAny(s, word);
                const eng::Object* target = scene::style::findPath(s, shownIn);
                ASSERT_TRUE(w && target) << word << " / " << shownIn;
                for (const eng::UiElement& e : elements)
                    if (e.object == target) {
                        eng::Text t = *target->get<eng::Text>();
                        t.text = w->get<eng::Text>()->text;
                        check(t, e, w->get<eng::Text>()->localizationKey);
                    }
            }
        }
    }
    EXPECT_GT(checked, 1000);
}

}  // namespace
