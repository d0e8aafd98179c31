// Every language the game offers must draw in its own script, with no
// missing glyph, right-to-left lines included.
#include "platform/ui/TextRaster.h"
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

}  // namespace
