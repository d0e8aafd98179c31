#pragma once
// Text to pixels: SDL2_ttf shaping with HarfBuzz over Debian's Noto fonts.
//
// SDL2_ttf neither falls back between fonts nor reorders right-to-left text,
// so this layer does both: GNU FriBidi gives every character its embedding
// level by the Unicode bidirectional algorithm (numbers, brackets and
// direction marks included), a line is cut into runs of one script and one
// level each (spaces and punctuation join the run around them), every run
// gets the Noto font of its script with HarfBuzz's script set and the
// direction its level says, and the runs are laid side by side in display
// order (the algorithm's rule L2). Any language the game offers draws with
// no missing glyph.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace eng {

class Log;

enum class Script {
    Latin,  // also Cyrillic, Greek and the other alphabets Noto Sans covers
    Arabic, Hebrew, Devanagari, Bengali, Gurmukhi, Gujarati, Oriya, Tamil, Telugu, Kannada, Malayalam, Sinhala,
    Thai, Lao, Myanmar, Georgian, Armenian, Ethiopic, Khmer, Javanese,
    Japanese, Korean, Chinese,  // the one CJK font file, by face
    Count
};

// A line's own direction: Auto takes it from its first strong letter.
enum class TextDirection { Auto, LeftToRight, RightToLeft };

struct TextRun {
    Script script = Script::Latin;
    bool rightToLeft = false;  // the run's level is odd
    int level = 0;             // bidirectional embedding level
    std::string utf8;
    std::vector<char32_t> chars;
};

// One line's alpha coverage, rows top to bottom.
struct TextImage {
    int width = 0, height = 0;
    int baseline = 0;  // rows from the top to the baseline
    std::vector<std::uint8_t> alpha;
};

class TextRaster {
public:
    explicit TextRaster(Log* log = nullptr);
    ~TextRaster();
    TextRaster(const TextRaster&) = delete;
    TextRaster& operator=(const TextRaster&) = delete;

    // The text engine started and the base font was found.
    bool ready() const { return ready_; }

    // The runs of one line in reading order, and whether the line reads
    // right to left. Invisible direction marks steer the levels and are dropped.
    std::vector<TextRun> runs(const std::string& utf8, bool* rightToLeftLine = nullptr,
                              TextDirection direction = TextDirection::Auto);
    // The runs of one line in display order, left to right.
    std::vector<TextRun> displayRuns(const std::string& utf8, TextDirection direction = TextDirection::Auto);
    // The characters of one line as they stand on screen, left to right.
    std::u32string displayOrder(const std::string& utf8, TextDirection direction = TextDirection::Auto);
    // Characters that would be drawn with no glyph (an empty list: all draw).
    std::vector<char32_t> missingGlyphs(const std::string& utf8);

    // One line at `px` pixels. Empty when nothing can be drawn.
    TextImage renderLine(const std::string& utf8, int px, bool bold, TextDirection direction = TextDirection::Auto);
    // Several lines: '\n' breaks, and words wrap at `maxWidth` pixels (0: no
    // wrapping). Every paragraph takes `direction` (Auto: its own first strong letter's).
    TextImage render(const std::string& utf8, int px, bool bold, int maxWidth = 0,
                     TextDirection direction = TextDirection::Auto);
    int lineWidth(const std::string& utf8, int px, bool bold);
    int lineHeight(int px, bool bold);

    // The font file and face chosen for a script ("" when missing).
    std::string fontPath(Script s, bool bold, int* faceIndex = nullptr) const;

private:
    TTF_Font* font(Script s, int px, bool bold);
    TTF_Font* runFont(const TextRun& r, int px, bool bold);
    std::vector<std::string> wrap(const std::string& line, int px, bool bold, int maxWidth);

    Log* log_;
    bool ready_ = false;
    std::map<std::tuple<int, int, bool>, TTF_Font*> fonts_;
    std::map<std::pair<int, bool>, bool> warned_;
};

// UTF-8 to code points; invalid bytes become U+FFFD.
std::vector<char32_t> decodeUtf8(const std::string& s);
std::string encodeUtf8(const std::vector<char32_t>& cps);

}  // namespace eng
