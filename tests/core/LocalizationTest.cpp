// The localisation service: reading sheets, filling texts, falling back to English.
#include "platform/core/Engine.h"
#include "platform/core/Localization.h"
#include "platform/core/Ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// One sheet exercises the reader's normal input together: a header, comments, a Windows line end,
// strings split over lines, escapes and an entry without a translation.
TEST(Sheet, ReadsKeysTextsAndEscapes) {
    const std::string po = "# a comment\n"
                           "msgid \"\"\n"
                           "msgstr \"\"\n"
                           "\"Language: ru\\n\"\n"
                           "\n"
                           "#. where it shows\n"
                           "msgctxt \"a.title\"\n"
                           "msgid \"Title\"\n"
                           "msgstr \"Заголовок\"\n"
                           "msgctxt \"a.long\"\r\n"
                           "msgid \"\"\n"
                           "\"Two \"\n"
                           "\"lines\"\n"
                           "msgstr \"\"\n"
                           "\"Две\\n\"\n"
                           "\"строки \\\"в кавычках\\\"\"\n"
                           "\n"
                           "msgctxt \"a.todo\"\n"
                           "msgid \"Not yet\"\n"
                           "msgstr \"\"\n";
    eng::Sheet s;
    std::string error;
    ASSERT_TRUE(eng::parseSheet(po, "Russian.po", s, error)) << error;
    // Keys come in file order. The header entry has an empty msgid and no msgctxt; it is accepted
    // and adds no key, whereas the next test shows that a filled msgid without msgctxt is an
    // error.
    EXPECT_EQ(s.keys, (std::vector<std::string>{"a.title", "a.long", "a.todo"}));
    EXPECT_EQ(s.texts.at("a.title"), "Заголовок");
    // Neighbouring strings are joined with nothing between them, so the line break here comes only
    // from the \n escape. The key also has to come through without the carriage return that ends
    // its line.
    EXPECT_EQ(s.texts.at("a.long"), "Две\nстроки \"в кавычках\"");
    EXPECT_EQ(s.texts.count("a.todo"), 0u);  // listed, not translated yet
}

TEST(Sheet, AMalformedSheetNamesItsFileAndLine) {
    struct Case {
        const char* po;
        const char* error;
    };
    const Case cases[] = {
        {"msgctxt \"k\"\nmsgid \"K\"\nmsgstr \"open\n", "X.po:3: the string has no closing quote"},
        {"msgctxt \"k\"\nmsgid \"K\"\nmsgstr \"bad \\q\"\n", "X.po:3: unknown escape \\q"},
        {"msgctxt \"k\"\nmsgid \"K\"\nmsgstr \"x\" y\n", "X.po:3: text after the closing quote"},
        {"msgid \"K\"\nmsgstr \"x\"\n", "X.po:1: an entry without msgctxt"},
        {"msgctxt \"k\"\nmsgid \"K\"\n\n", "X.po:1: an entry without msgstr"},
        {"msgctxt \"k\"\nmsgstr \"x\"\n", "X.po:2: msgstr before its msgid"},
        {"msgctxt \"k\"\nmsgid \"K\"\nmsgstr \"x\"\n\nmsgctxt \"k\"\nmsgid \"K\"\nmsgstr \"y\"\n",
         "X.po:5: the key \"k\" stands twice (first at line 1)"},
        {"msgctxt \"k\"\nmsgid \"K\"\nmsgid_plural \"Ks\"\n", "X.po:3: plural forms are not used"},
        {"msgctxt \"k\"\nmsgid \"K\"\nmsgstr \"x\"\nmsgtxt \"j\"\n", "X.po:4: unknown keyword \"msgtxt\""},
        {"\"floating\"\n", "X.po:1: a string that continues nothing"},
        {"msgctxt \"k\"\nmsgid \"K\"\nmsgstr \"\xC3\x28\"\n", "X.po:3: not valid UTF-8"},
        {"msgctxt \"\"\nmsgid \"K\"\nmsgstr \"x\"\n", "X.po:1: an empty key"},
        {"msgctxt \"k\"\nmsgctxt \"j\"\n", "X.po:2: msgctxt inside an entry"},
    };
    for (const Case& c : cases) {
        eng::Sheet s;
        std::string error;
        EXPECT_FALSE(eng::parseSheet(c.po, "X.po", s, error)) << c.po;
        // rfind with position 0 matches only at the very start, so a message may go on after the
        // expected words.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error << "\nwanted: " << c.error;
    }
}

// Runs the service on a real engine with a folder of three small sheets: English is complete,
// Russian leaves "b" untranslated, and German breaks off inside a string. The log is captured so
// that tests can count its lines.
class Service : public ::testing::Test {
protected:
    eng::Engine engine;
    fs::path dir;
    eng::Localization* service = nullptr;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("tr-localization-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier run may have left a folder of the same name, so it is emptied before the
        // sheets are written.
        fs::remove_all(dir);
        fs::create_directories(dir);
        write("English.po", "msgctxt \"a\"\nmsgid \"Play\"\nmsgstr \"Play\"\n\n"
                            "msgctxt \"b\"\nmsgid \"Garage\"\nmsgstr \"Garage\"\n");
        write("Russian.po", "msgctxt \"a\"\nmsgid \"Play\"\nmsgstr \"Играть\"\n\n"
                            "msgctxt \"b\"\nmsgid \"Garage\"\nmsgstr \"\"\n");
        write("German.po", "msgctxt \"a\"\nmsgid \"Play\"\nmsgstr \"Spielen\n");
        engine.services().log.setQuiet(true);
        engine.services().log.setCapture(true);
        service = &engine.scene().create("Localization").add<eng::Localization>();
        // The folder is set before any test calls begin(), so the service starts with the test's
        // own sheets.
        service->folder = dir.string();
    }
    void TearDown() override { fs::remove_all(dir); }
    // Replaces a sheet that already exists. The temporary stream closes at the end of the
    // statement, so the file is complete before anything reads it.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    // The key is set after the text has joined the scene. Labels made before begin() are filled by
    // it; those made later have to wait for the end of a frame.
    eng::Text& label(const std::string& name, const std::string& key, eng::Object* parent = nullptr) {
        auto& t = engine.scene().create(name, parent).add<eng::Text>();
        t.localizationKey = key;
        return t;
    }
    // Counts over the whole log of the test, so an expected 1 also proves that the line was not
    // repeated.
    int logged(const std::string& part) {
        int n = 0;
        for (const auto& l : engine.services().log.captured()) n += l.find(part) != std::string::npos;
        return n;
    }
};

TEST_F(Service, FillsEveryKeyedTextAndRefreshesThemOnAChangeOfLanguage) {
    eng::Text& play = label("Play", "a");
    eng::Object& window = engine.scene().create("Window");
    eng::Text& hiddenPlay = label("HiddenPlay", "a", &window);
    // The language change has to reach this text while its window is hidden, because nothing here
    // shows the window before the text is checked.
    window.hide();
    auto& plain = engine.scene().create("Score").add<eng::Text>();
    plain.text = "120";
    engine.begin();
    EXPECT_EQ(service->language(), "English");
    EXPECT_EQ(play.text, "Play");
    service->setLanguage("Russian");
    EXPECT_EQ(play.text, "Играть");
    EXPECT_EQ(hiddenPlay.text, "Играть");  // shown later in the language of the moment
    EXPECT_EQ(plain.text, "120");          // no key: left alone
    service->setLanguage("English");
    EXPECT_EQ(hiddenPlay.text, "Play");
}

TEST_F(Service, TextsAddedLaterAreFilledByTheEndOfTheirFrame) {
    engine.begin();
    service->setLanguage("Russian");
    eng::Text& late = label("Late", "a");  // its key is set after it was added
    engine.frame(1.0 / 60.0);
    EXPECT_EQ(late.text, "Играть");
    eng::Object& tmpl = engine.scene().createTemplate("Row");
    tmpl.add<eng::Text>().localizationKey = std::string("a");  // not a literal: g++ 12 warns falsely (-Wrestrict)
    // The key travels from the template to the copy, which is then filled like any other late
    // text.
    eng::Object& copy = engine.scene().instantiate(tmpl, eng::Vec3{});
    engine.frame(1.0 / 60.0);
    EXPECT_EQ(copy.get<eng::Text>()->text, "Играть");
    // A text destroyed before its frame ends is forgotten, not filled.
    label("Gone", "a");
    // The text is waiting to be filled when its object is destroyed. No expectation follows the
    // next frame: the test is that the frame completes without the service reaching for the
    // destroyed text.
    engine.scene().destroy(*engine.scene().find("Gone"));
    engine.frame(1.0 / 60.0);
}

TEST_F(Service, AKeyTheLanguageLacksShowsEnglishWithOneLogLinePerKey) {
    eng::Text& garage = label("Garage", "b");
    eng::Text& garage2 = label("Garage2", "b");
    engine.begin();
    service->setLanguage("Russian");
    service->setLanguage("English");
    // Two labels and two switches to Russian make four uses of the missing "b", yet the log must
    // hold a single line for it.
    service->setLanguage("Russian");
    EXPECT_EQ(garage.text, "Garage");
    EXPECT_EQ(garage2.text, "Garage");
    EXPECT_EQ(logged("\"b\" has no Russian text"), 1);
    // A key no sheet has shows itself, so the gap is seen on screen too.
    eng::Text& unknown = label("Unknown", "nowhere");
    // The label was added after begin(), so it is filled only at the end of this frame. Russian is
    // still set; the log names English because that is the last sheet tried before the key itself
    // is shown.
    engine.frame(1.0 / 60.0);
    EXPECT_EQ(unknown.text, "nowhere");
    EXPECT_EQ(logged("\"nowhere\" has no English text"), 1);
}

TEST_F(Service, AMissingOrMalformedSheetShowsEnglishAndSaysWhy) {
    eng::Text& play = label("Play", "a");
    engine.begin();
    // One broken entry gives up the whole sheet: "Play" stays English.
    service->setLanguage("German");  // its sheet has an open string on line 3
    EXPECT_EQ(play.text, "Play");
    EXPECT_EQ(logged("German.po:3: the string has no closing quote"), 1);
    service->setLanguage("Afrikaans");  // no sheet at all
    EXPECT_EQ(play.text, "Play");
    // The chosen name is kept even though no sheet was found for it and the texts are English.
    EXPECT_EQ(service->language(), "Afrikaans");
    EXPECT_EQ(logged("no sheet for Afrikaans"), 1);
    service->setLanguage("../English");
    EXPECT_EQ(play.text, "Play");
    EXPECT_EQ(logged("is not a language name"), 1);
}

TEST_F(Service, PatternsTakeTheirValuesWhereEachLanguagePutsThemAndTheLanguagesDirection) {
    // Both sheets are written before begin(). This one replaces the fixture's English sheet, which
    // has no patterns.
    write("English.po", "msgctxt \"a\"\nmsgid \"Play\"\nmsgstr \"Play\"\n\n"
                        "msgctxt \"best\"\nmsgid \"BEST {0} M\"\nmsgstr \"BEST {0} M\"\n\n"
                        "msgctxt \"m\"\nmsgid \"{0}M\"\nmsgstr \"{0}M\"\n");
    write("Arabic.po", "msgctxt \"best\"\nmsgid \"BEST {0} M\"\nmsgstr \"\u0627\u0644\u0623\u0641\u0636\u0644 {0} \u0645\"\n\n"
                       "msgctxt \"m\"\nmsgid \"{0}M\"\nmsgstr \"{0} \u0645\"\n");
    eng::Text& best = label("Best", "best");
    // This label has a pattern of its own and metres has none, yet both follow the sheet of the
    // current language.
    best.pattern = "BEST {0} M";
    eng::Text& metres = label("Metres", "m");
    eng::Text& play = label("Play", "a");  // Arabic lacks it: English, read left to right
    engine.begin();
    best.setArgs({"120"});
    metres.setArgs({"7"});
    EXPECT_EQ(best.text, "BEST 120 M");
    EXPECT_EQ(metres.text, "7M");
    // The values given by setArgs are kept, so changing the language puts 120 and 7 into the
    // Arabic patterns without another call.
    service->setLanguage("Arabic");
    EXPECT_EQ(best.text, "\u0627\u0644\u0623\u0641\u0636\u0644 120 \u0645");
    EXPECT_EQ(metres.text, "7 \u0645");
    EXPECT_EQ(metres.direction, eng::ReadingDirection::RightToLeft);  // though it starts with a digit
    // Direction follows the sheet the text came from, not the chosen language, so this English
    // fallback stays left to right.
    EXPECT_EQ(play.direction, eng::ReadingDirection::LeftToRight);
    metres.setArgs({"8"});
    EXPECT_EQ(metres.text, "8 \u0645");
    // The latest value, 8, was set under Arabic and has to carry over into the English pattern,
    // and the direction has to turn back with it.
    service->setLanguage("English");
    EXPECT_EQ(metres.text, "8M");
    EXPECT_EQ(metres.direction, eng::ReadingDirection::LeftToRight);
    // A place with no value, or one that is no place, stays as written.
    EXPECT_EQ(eng::formatText("{0} of {1}, {x} {", {"3"}), "3 of {1}, {x} {");
}

}  // namespace
