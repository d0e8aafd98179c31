// Which interface language the game picks at start and after a pick in the
// settings' drop-down list, and what it stores.
#include "platform/core/Engine.h"
#include "platform/core/Localization.h"
#include "platform/core/Ui.h"
#include "run/MenuSoundButtons.h"
#include "run/SoundListControl.h"
#include "scene/BuildScene.h"
#include "shell/LanguageManager.h"
#include "shell/LocalizationManager.h"
#include "ui/LanguageNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// The garage window takes the buttons over the same way.
class GarageButtons : public eng::Behaviour<GarageButtons, MenuSoundButtons> {};

// The language objects of the scene on a fresh store.
struct Launch {
    // Each Launch owns its engine and with it a store, so a test that tries several cases makes a
    // new Launch for each and nothing saved carries over.
    eng::Engine engine;
    scene::BuiltScene built;
    LocalizationManager* manager = nullptr;
    eng::Localization* service = nullptr;
    eng::Dropdown* dropdown = nullptr;

    // Builds only the language objects and does not start them, which leaves a test room to save
    // keys before launch(). Log capture is on because some tests search the log's text.
    Launch() {
        engine.services().log.setQuiet(true);
        engine.services().log.setCapture(true);
        scene::buildLanguages(engine, scene::SceneOptions{}, built);
        manager = engine.scene().find("LocalizationManager")->get<LocalizationManager>();
        service = engine.scene().find("Localization")->get<eng::Localization>();
        dropdown = manager->dropdownInterfaceLang_Settings;
    }
    eng::KeyValueStore& store() { return engine.services().store(); }
    // A launch on a device set to `locale` ("C": the platform cannot tell).
    void launch(const std::string& locale) {
        // The locale has to be set before begin(), as components read it when they start. Run() is
        // then called by hand to make the manager choose the language.
        engine.services().app.localeOverride = locale;
        engine.begin();
        manager->Run();
    }
};

class LanguageChoice : public ::testing::Test, public Launch {};

TEST_F(LanguageChoice, TheListHasItsNinetyNineEntriesInOrder) {
    const auto& list = LocalizationManager::languageList();
    ASSERT_EQ(list.size(), 99u);
    // The first two entries are the same text, which is why an Afrikaans device can match twice.
    EXPECT_EQ(list[0], list[1]);
    // An entry is four language codes, the English name and the native name, separated by dots.
    EXPECT_EQ(list[16], "en.eng.eng.eng.English.English");
    EXPECT_EQ(list[98], "zh.zho.chi.zho.Chinese.中文 (Zhōngwén), 汉语, 漢語");
    std::vector<int> marked;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The codes with their dots take 15 bytes (2 + 3 + 3 + 3 letters and 4 dots), so the first
        // 16 end on the first letter of the English name and must hold exactly four dots.
        EXPECT_EQ(std::count(list[i].begin(), list[i].begin() + 16, '.'), 4) << list[i];
        EXPECT_EQ(LocalizationManager::nativeName(list[i]), testdata::kNativeLanguageNames[i]) << i;
        // U+200E, the left-to-right mark, is three bytes in UTF-8, so the last three bytes are
        // compared. The mark is invisible in an editor and easily lost when the list is edited;
        // the indices below pin down which entries carry it.
        if (list[i].size() >= 3 && list[i].compare(list[i].size() - 3, 3, "\u200e") == 0) marked.push_back(int(i));
    }
    EXPECT_EQ(marked, (std::vector<int>{48, 61, 68, 74, 89, 94}));
    // An English name may contain a space, so only the dots may split an entry.
    EXPECT_EQ(LocalizationManager::englishName(list[32]), "Hiri Motu");
    EXPECT_EQ(LocalizationManager::englishName(list[29]), "Hausa");
}

TEST_F(LanguageChoice, AnEnglishDeviceMovesToEnglishAndStoresIt) {
    // Region and encoding do not matter: en_GB.UTF-8 ends up at entry 16 with the short code "en".
    launch("en_GB.UTF-8");
    EXPECT_EQ(manager->systemLangListPosition, 16);
    EXPECT_EQ(dropdown->value(), 16);
    ASSERT_TRUE(store().exists("systemLangListPosition"));
    EXPECT_EQ(store().getInt("systemLangListPosition"), 16);
    EXPECT_EQ(service->language(), "English");
    EXPECT_EQ(manager->systemLocale, "en");
    EXPECT_EQ(store().getString("Language"), "English");
}

TEST_F(LanguageChoice, AnAfrikaansDeviceTakesTheLastOfItsTwoEntries) {
    // Entries 0 and 1 both match and the later one wins. The 1 also shows that a match was made,
    // since 0 is the position of a device without one.
    launch("af_ZA");
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(store().getInt("systemLangListPosition"), 1);
    EXPECT_EQ(service->language(), "Afrikaans");
    EXPECT_FALSE(store().exists("Language"));  // neither English nor Russian
}

TEST_F(LanguageChoice, ADeviceLanguageWithNoEntryKeepsPositionZeroAndStoresNothing) {
    // Faroese, SerboCroatian, ChineseSimplified, ChineseTraditional.
    for (const char* locale : {"fo_FO", "sr_RS", "zh_CN.UTF-8", "zh_TW"}) {
        // A fresh Launch per locale, so that a position saved by one case could not decide the
        // next.
        Launch l;
        l.launch(locale);
        EXPECT_EQ(l.manager->systemLangListPosition, 0) << locale;
        EXPECT_EQ(l.dropdown->value(), 0) << locale;
        // Position 0 is also an Afrikaans entry, so the position alone cannot tell "no match" from
        // a choice. The missing key and the unchanged service language do.
        EXPECT_FALSE(l.store().exists("systemLangListPosition")) << locale;
        EXPECT_EQ(l.service->language(), "English") << locale;  // the service's own
    }
}

TEST_F(LanguageChoice, ADeviceThatCannotTellIsTakenAsEnglish) {
    launch("C");
    EXPECT_EQ(manager->systemLocaleTranslate, "English");
    EXPECT_EQ(store().getInt("systemLangListPosition"), 16);
    // The position is stored as for an English device, but the Language key is not: that one is
    // written only when the device itself reports the language.
    EXPECT_FALSE(store().exists("Language"));
}

TEST_F(LanguageChoice, ASavedPositionRulesOverTheDeviceLanguage) {
    // Saved after the constructor and before launch(), as if left by an earlier start. The device
    // says English, so a Russian result can only come from the saved position.
    store().setInt("systemLangListPosition", 73);
    launch("en_US");
    EXPECT_EQ(service->language(), "Russian");
    EXPECT_EQ(dropdown->value(), 73);
    EXPECT_EQ(manager->systemLocale, "ru");
    // The saved position is neither replaced by the device's 16 nor lost.
    EXPECT_EQ(store().getInt("systemLangListPosition"), 73);
    // Shown without calling the change handler: no new-choice line.
    EXPECT_FALSE(engine.services().log.contains("new language chosen"));
}

TEST_F(LanguageChoice, ASavedPositionOutsideTheListKeepsTheServiceLanguage) {
    // Valid positions run from 0 to 98, so 99 is the first one past the end. The device is Russian
    // and the result English, which shows that a bad position does not fall back on the device
    // language.
    for (int bad : {99, -1, 5000}) {
        Launch l;
        l.store().setInt("systemLangListPosition", bad);
        l.launch("ru_RU");
        EXPECT_EQ(l.service->language(), "English") << bad;
        EXPECT_EQ(l.store().getInt("systemLangListPosition"), bad) << bad;  // kept as it was
        EXPECT_TRUE(l.engine.services().log.contains("outside the list")) << bad;
    }
}

TEST_F(LanguageChoice, TheListShowsOwnNamesWhileTheServiceGetsEnglishNames) {
    launch("en_US");
    ASSERT_EQ(dropdown->options.size(), 99u);
    EXPECT_EQ(dropdown->options[3], "العربية");
    EXPECT_EQ(dropdown->options[41], "日本語 (にほんご)");
    // Unlike the display of a saved position, this goes through the change handler: it looks up
    // entry 41, hands the English name to the service, keeps the native name and code in the
    // manager and stores the position.
    dropdown->setValue(41);  // the player picks Japanese
    EXPECT_EQ(service->language(), "Japanese");
    EXPECT_EQ(manager->systemLocaleNative, "日本語 (にほんご)");
    EXPECT_EQ(manager->systemLocale, "ja");
    EXPECT_EQ(store().getInt("systemLangListPosition"), 41);
}

TEST_F(LanguageChoice, TheLanguageButtonsChangeOnlyTheLanguageKey) {
    launch("de_DE");
    // The position and service language are remembered so that each press can be shown to leave
    // them alone.
    const int position = store().getInt("systemLangListPosition");
    const std::string shown = service->language();
    auto* lm = engine.scene().find("LocalizationManager")->get<LanguageManager>();
    auto& buttons = engine.scene().create("Garage").add<GarageButtons>();
    struct Press {
        const char* name;
        std::function<void()> press;
        const char* stored;
    };
    // Russian and English alternate, so every press has to change the stored value and none can
    // pass on what the press before it left.
    const Press presses[] = {
        {"LanguageManager.Russian", [&] { lm->Russian(); }, "Russian"},
        {"LanguageManager.English", [&] { lm->English(); }, "English"},
        {"MenuSoundButtons.LanguageRU", [&] { buttons.LanguageRU(); }, "Russian"},
        {"MenuSoundButtons.LanguageEN", [&] { buttons.LanguageEN(); }, "English"},
    };
    for (const auto& p : presses) {
        // Counting writes catches a button that also touches some other key, which comparing the
        // known keys would miss.
        const std::uint64_t writes = store().writeCount();
        p.press();
        // One write, and it is the language key's.
        EXPECT_EQ(store().writeCount(), writes + 1) << p.name;
        EXPECT_EQ(store().getString("Language"), p.stored) << p.name;
        EXPECT_EQ(store().getInt("systemLangListPosition"), position) << p.name;
        EXPECT_EQ(service->language(), shown) << p.name;
    }
}

TEST_F(LanguageChoice, TheLanguageKeyIsWrittenAtFirstStartOnlyForEnglishOrRussian) {
    struct Case {
        const char* locale;
        const char* stored;  // "" absent
    };
    // Here a LanguageManager stands alone in a scene and nothing calls Run(), so the key must come
    // from the component's own start.
    for (const Case& c : {Case{"ru_RU.UTF-8", "Russian"}, Case{"en_AU", "English"}, Case{"de_DE", ""}, Case{"C", ""}}) {
        eng::Engine e;
        e.services().log.setQuiet(true);
        e.services().app.localeOverride = c.locale;
        e.scene().create("Keeper").add<LanguageManager>();
        e.begin();
        // An absent key is read as an empty string, so one comparison covers both the stored and
        // the unstored cases.
        EXPECT_EQ(e.services().store().exists("Language") ? e.services().store().getString("Language") : "", c.stored)
            << c.locale;
    }
    // A choice made before is left alone.
    eng::Engine e;
    e.services().log.setQuiet(true);
    e.services().store().setString("Language", "English");
    // The device is Russian and would write "Russian" on a store without the key.
    e.services().app.localeOverride = "ru_RU";
    e.scene().create("Keeper").add<LanguageManager>();
    e.begin();
    EXPECT_EQ(e.services().store().getString("Language"), "English");
}

}  // namespace
