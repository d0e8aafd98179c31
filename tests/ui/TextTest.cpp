// Every language the game offers must draw in its own script, with no
// missing glyph, right-to-left lines included.
#include "platform/core/Ui.h"
#include "platform/ui/TextRaster.h"
#include "platform/ui/UiRenderer.h"
#include "ui/LanguageNames.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Checks a text rasteriser through one shared instance: the tests ask it for missing glyphs,
// rendered images, script runs and wrapping, and compare the answers. The instance is made once
// for the whole suite and deleted after its last test, so no test may rely on a fresh one. The
// helper below spells code points out, so that a failed comparison with the empty string prints
// the characters that have no glyph.
std::string hex(const std::vector<char32_t>& cps) {
    std::string s;
    // Room for the longest result: "U+", eight hex digits, a space and the terminator take twelve
    // bytes.
    char buf[16];
    for (char32_t c : cps) {
        std::snprintf(buf, sizeof buf, "U+%04X ", static_cast<unsigned>(c));
        s += buf;
    }
    return s;
}

class Text : public ::testing::Test {
protected:
    static void SetUpTestSuite() { raster = new eng::TextRaster(); }
    static void TearDownTestSuite() {
        delete raster;
        raster = nullptr;
    }
    static eng::TextRaster* raster;
};
eng::TextRaster* Text::raster = nullptr;

TEST_F(Text, EveryNativeLanguageNameHasAGlyphForEachCharacter) {
    ASSERT_TRUE(raster->ready());
    for (std::size_t i = 0; i < testdata::kNativeLanguageNames.size(); ++i) {
        const std::string name = testdata::kNativeLanguageNames[i];
        EXPECT_EQ(hex(raster->missingGlyphs(name)), "") << i << " " << name;
        const eng::TextImage img = raster->renderLine(name, 28, false);
        EXPECT_GT(img.width, 10) << i << " " << name;
        int ink = 0;
        // Counts pixels more than about half opaque, so an image that is wide enough but blank or
        // very faint still fails.
        for (auto a : img.alpha) ink += a > 128;
        EXPECT_GT(ink, 20) << i << " " << name;
    }
}

TEST_F(Text, LinesSplitIntoScriptRunsWithTheirDirection) {
    struct Case {
        const char* text;
        bool rtlLine;
        std::vector<std::pair<eng::Script, bool>> runs;  // script, right to left
    };
    using S = eng::Script;
    const Case cases[] = {
        {"English", false, {{S::Latin, false}}},
        {"العربية", true, {{S::Arabic, true}}},
        {"ייִדיש", true, {{S::Hebrew, true}}},
        // The comma and space between two scripts stay with the line's direction.
        {"Kurdî, کوردی\u200e", false, {{S::Latin, false}, {S::Arabic, true}}},
        {"ਪੰਜਾਬੀ, پنجابی\u200e", false, {{S::Gurmukhi, false}, {S::Arabic, true}}},
        {"日本語 (にほんご)", false, {{S::Japanese, false}}},
        {"한국어", false, {{S::Korean, false}}},
        {"中文 (Zhōngwén), 汉语, 漢語", false,
         {{S::Chinese, false}, {S::Latin, false}, {S::Chinese, false}}},
        {"ไทย", false, {{S::Thai, false}}},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so the check fails if runs() leaves the
        // flag untouched.
        bool rtl = !c.rtlLine;
        const auto runs = raster->runs(c.text, &rtl);
        EXPECT_EQ(rtl, c.rtlLine) << c.text;
        std::vector<std::pair<eng::Script, bool>> got;
        for (const auto& r : runs) got.emplace_back(r.script, r.rightToLeft);
        EXPECT_EQ(got, c.runs) << c.text;
        for (const auto& r : runs)
            for (char32_t ch : r.chars) EXPECT_NE(ch, char32_t(0x200E)) << c.text;  // marks are not drawn
    }
}

TEST_F(Text, MixedDirectionLinesStandInTheOrderOfTheBidirectionalAlgorithm) {
    struct Case {
        const char* text;
        const char32_t* shown;  // left to right on screen
    };
    const Case cases[] = {
        // A Hebrew phrase with a number inside an English line: the phrase
        // reads right to left around its number.
        {"Best 120 שיא 45 ימים", U"Best 120 םימי 45 איש"},
        // A Hebrew line: numbers keep reading left to right.
        {"המרחק 1200 מטר", U"רטמ 1200 קחרמה"},
        {"عملات 25 من 300", U"300 نم 25 تالمع"},
        // Brackets around a number in a right-to-left line, mirrored.
        {"שיא (45)", U"(45) איש"},
        // Arabic-Indic digits read left to right too.
        {"المسافة ١٢٠", U"١٢٠ ةفاسملا"},
        // A trailing left-to-right mark keeps an English-first line left to right.
        {"Kurdî, کوردی\u200e", U"Kurdî, یدروک"},
    };
    auto utf8 = [](const std::u32string& s) { return eng::encodeUtf8(std::vector<char32_t>(s.begin(), s.end())); };
    for (const Case& c : cases) EXPECT_EQ(utf8(raster->displayOrder(c.text)), utf8(c.shown)) << c.text;
}

TEST_F(Text, LongTextWrapsAtTheWidthItIsGiven) {
    const std::string s = "Take half of the coins and drive again at once";
    // The limit comes from the measured width of the unwrapped line, so the test holds for
    // whatever font is loaded: half that width cannot hold the text, which forces at least two
    // lines.
    const eng::TextImage one = raster->render(s, 24, false);
    const eng::TextImage wrapped = raster->render(s, 24, false, one.width / 2);
    EXPECT_LE(wrapped.width, one.width / 2);
    EXPECT_GE(wrapped.height, 2 * raster->lineHeight(24, false));
}

// An Arabic line that starts with a number and a Latin token ("X5", a
// bonus's name) would read left to right by its first strong letter: the
// language it is shown in gives its direction, and the text is drawn and
// aligned as that language reads.
TEST_F(Text, ALineTakesTheDirectionItsLanguageGivesIt) {
    const std::string line = "2 X5 \u0645\u0643\u0627\u0641\u0623\u0629";  // "2 X5 bonuses"
    eng::Text t;
    t.text = line;
    t.alignment = eng::TextAnchor::MiddleLeft;
    struct Case {
        eng::ReadingDirection direction;
        eng::TextAnchor aligned;
        eng::TextDirection drawn;  // the line as renderLine draws it
    };
    const Case cases[] = {
        {eng::ReadingDirection::Auto, eng::TextAnchor::MiddleLeft, eng::TextDirection::LeftToRight},
        {eng::ReadingDirection::RightToLeft, eng::TextAnchor::MiddleRight, eng::TextDirection::RightToLeft},
        {eng::ReadingDirection::LeftToRight, eng::TextAnchor::MiddleLeft, eng::TextDirection::LeftToRight},
    };
    const eng::TextImage ltr = raster->renderLine(line, 32, true, eng::TextDirection::LeftToRight);
    const eng::TextImage rtl = raster->renderLine(line, 32, true, eng::TextDirection::RightToLeft);
    ASSERT_NE(ltr.alpha, rtl.alpha);  // the two orders look different
    for (const Case& c : cases) {
        t.direction = c.direction;
        EXPECT_EQ(eng::readingAlignment(*raster, t), c.aligned) << static_cast<int>(c.direction);
        const eng::TextImage img = raster->render(t.text, 32, true, 0, eng::paragraphDirection(t));
        EXPECT_EQ(img.alpha, (c.drawn == eng::TextDirection::RightToLeft ? rtl : ltr).alpha) << static_cast<int>(c.direction);
    }
}

}  // namespace
