/*
 * Turns UTF-8 text into alpha images. A line is decoded to code points, each is classified by
 * script and given a bidirectional level, and the line is cut into runs that share both. The runs
 * are then put in display order, rendered with the font of their script and joined on a common
 * baseline; multi-line text is wrapped first and its line images are stacked. Measuring and
 * drawing go through the same run cutting and the same font cache, which holds one opened font per
 * script, size and weight.
 */
#include "platform/ui/TextRaster.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fribidi.h>

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>

namespace eng {

namespace {

// How a character takes part in run cutting: Strong and Digit bring their own script, Neutral
// borrows one from its surroundings, Mark copies the character before it, and Invisible is left
// out of the runs.
enum class Kind { Strong, Digit, Neutral, Mark, Invisible };

struct Class {
    Kind kind;
    Script script;
};

bool in(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

// The order of the tests matters, because later ranges contain earlier characters. U+200F and
// U+200D both lie in 0x2000 to 0x206F, which is otherwise neutral, and U+FEFF lies in the last
// Arabic block, so they must be caught first.
Class classify(char32_t c) {
    // Marks that only steer direction: the runs already say it.
    if (c == 0x200B || c == 0x200E || c == 0x200F || in(c, 0x202A, 0x202E) || in(c, 0x2066, 0x2069) ||
        c == 0xFEFF || c == '\r')
        return {Kind::Invisible, Script::Latin};
    if (c == 0x200C || c == 0x200D) return {Kind::Mark, Script::Latin};  // joiners shape with their run
    if (in(c, 0x0300, 0x036F) || in(c, 0x1AB0, 0x1AFF) || in(c, 0x1DC0, 0x1DFF) || in(c, 0x20D0, 0x20FF) ||
        in(c, 0xFE20, 0xFE2F))
        return {Kind::Mark, Script::Latin};
    // Only the ASCII digits count as Digit. Arabic-Indic digits such as U+0661 fall through to the
    // Arabic block and come out Strong with that script.
    if (in(c, '0', '9')) return {Kind::Digit, Script::Latin};
    if (c < 0x80) {
        const bool letter = in(c, 'A', 'Z') || in(c, 'a', 'z');
        return {letter ? Kind::Strong : Kind::Neutral, Script::Latin};
    }
    if (in(c, 0x00A0, 0x00BF) || c == 0x00D7 || c == 0x00F7 || in(c, 0x2000, 0x206F) || in(c, 0x20A0, 0x20CF))
        return {Kind::Neutral, Script::Latin};
    struct Block {
        char32_t lo, hi;
        Script s;
    };
    // The blocks do not overlap, so their order is free. Punctuation inside a block is Strong too:
    // the ideographic comma U+3001 counts as Chinese and is drawn from the CJK font, not treated
    // as a neutral.
    static const Block blocks[] = {
        {0x0530, 0x058F, Script::Armenian},   {0x0590, 0x05FF, Script::Hebrew},     {0x0600, 0x06FF, Script::Arabic},
        {0x0750, 0x077F, Script::Arabic},     {0x08A0, 0x08FF, Script::Arabic},     {0x0900, 0x097F, Script::Devanagari},
        {0x0980, 0x09FF, Script::Bengali},    {0x0A00, 0x0A7F, Script::Gurmukhi},   {0x0A80, 0x0AFF, Script::Gujarati},
        {0x0B00, 0x0B7F, Script::Oriya},      {0x0B80, 0x0BFF, Script::Tamil},      {0x0C00, 0x0C7F, Script::Telugu},
        {0x0C80, 0x0CFF, Script::Kannada},    {0x0D00, 0x0D7F, Script::Malayalam},  {0x0D80, 0x0DFF, Script::Sinhala},
        {0x0E00, 0x0E7F, Script::Thai},       {0x0E80, 0x0EFF, Script::Lao},        {0x1000, 0x109F, Script::Myanmar},
        {0x10A0, 0x10FF, Script::Georgian},   {0x1100, 0x11FF, Script::Korean},     {0x1200, 0x139F, Script::Ethiopic},
        {0x1780, 0x17FF, Script::Khmer},      {0x2E80, 0x2FFF, Script::Chinese},    {0x3000, 0x303F, Script::Chinese},
        {0x3040, 0x30FF, Script::Japanese},   {0x3130, 0x318F, Script::Korean},     {0x31F0, 0x31FF, Script::Japanese},
        {0x3400, 0x4DBF, Script::Chinese},    {0x4E00, 0x9FFF, Script::Chinese},    {0xA8E0, 0xA8FF, Script::Devanagari},
        {0xA980, 0xA9DF, Script::Javanese},   {0xAC00, 0xD7AF, Script::Korean},     {0xF900, 0xFAFF, Script::Chinese},
        {0xFB1D, 0xFB4F, Script::Hebrew},     {0xFB50, 0xFDFF, Script::Arabic},     {0xFE70, 0xFEFF, Script::Arabic},
        {0xFF00, 0xFFEF, Script::Chinese},    {0x20000, 0x3FFFF, Script::Chinese},
    };
    for (const auto& b : blocks)
        if (in(c, b.lo, b.hi)) return {Kind::Strong, b.s};
    // Whatever no block claims, Cyrillic U+0416 for instance, goes to the base font.
    return {Kind::Strong, Script::Latin};
}

bool isCjk(Script s) { return s == Script::Japanese || s == Script::Korean || s == Script::Chinese; }

// The font files of one script. The face is the index inside a collection file and is 0 for a
// plain .ttf.
struct FontFile {
    const char* regular;
    const char* bold;
    int face;
    const char* hbScript;  // ISO 15924 tag for HarfBuzz; nullptr: let it guess
};

// The table is indexed by the enum value, so its rows must stand in the order of Script. A script
// added without a row would shift the rows after it or leave null file names at the end, and
// Script::Count itself must not be passed.
const FontFile& fileFor(Script s) {
    static const FontFile files[static_cast<int>(Script::Count)] = {
        {"NotoSans-Regular.ttf", "NotoSans-Bold.ttf", 0, nullptr},
        {"NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf", 0, "Arab"},
        {"NotoSansHebrew-Regular.ttf", "NotoSansHebrew-Bold.ttf", 0, "Hebr"},
        {"NotoSansDevanagari-Regular.ttf", "NotoSansDevanagari-Bold.ttf", 0, "Deva"},
        {"NotoSansBengali-Regular.ttf", "NotoSansBengali-Bold.ttf", 0, "Beng"},
        {"NotoSansGurmukhi-Regular.ttf", "NotoSansGurmukhi-Bold.ttf", 0, "Guru"},
        {"NotoSansGujarati-Regular.ttf", "NotoSansGujarati-Bold.ttf", 0, "Gujr"},
        {"NotoSansOriya-Regular.ttf", "NotoSansOriya-Bold.ttf", 0, "Orya"},
        {"NotoSansTamil-Regular.ttf", "NotoSansTamil-Bold.ttf", 0, "Taml"},
        {"NotoSansTelugu-Regular.ttf", "NotoSansTelugu-Bold.ttf", 0, "Telu"},
        {"NotoSansKannada-Regular.ttf", "NotoSansKannada-Bold.ttf", 0, "Knda"},
        {"NotoSansMalayalam-Regular.ttf", "NotoSansMalayalam-Bold.ttf", 0, "Mlym"},
        {"NotoSansSinhala-Regular.ttf", "NotoSansSinhala-Bold.ttf", 0, "Sinh"},
        {"NotoSansThai-Regular.ttf", "NotoSansThai-Bold.ttf", 0, "Thai"},
        {"NotoSansLao-Regular.ttf", "NotoSansLao-Bold.ttf", 0, "Laoo"},
        {"NotoSansMyanmar-Regular.ttf", "NotoSansMyanmar-Bold.ttf", 0, "Mymr"},
        {"NotoSansGeorgian-Regular.ttf", "NotoSansGeorgian-Bold.ttf", 0, "Geor"},
        {"NotoSansArmenian-Regular.ttf", "NotoSansArmenian-Bold.ttf", 0, "Armn"},
        {"NotoSansEthiopic-Regular.ttf", "NotoSansEthiopic-Bold.ttf", 0, "Ethi"},
        {"NotoSansKhmer-Regular.ttf", "NotoSansKhmer-Bold.ttf", 0, "Khmr"},
        {"NotoSansJavanese-Regular.ttf", "NotoSansJavanese-Bold.ttf", 0, "Java"},
        {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", 0, nullptr},  // JP face
        {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", 1, nullptr},  // KR face
        {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", 2, nullptr},  // SC face
    };
    return files[static_cast<int>(s)];
}

bool fileExists(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

std::string findFile(const std::string& name) {
    // Built on the first call and kept, so a later change of TR_FONT_DIR has no effect. Its
    // directory comes first and therefore wins over the system ones.
    static const std::vector<std::string> dirs = [] {
        std::vector<std::string> d;
        if (const char* env = std::getenv("TR_FONT_DIR")) d.emplace_back(env);  // a bundled copy, if any
        d.emplace_back("/usr/share/fonts/truetype/noto");
        d.emplace_back("/usr/share/fonts/opentype/noto");
        d.emplace_back("/usr/share/fonts/truetype/dejavu");
        return d;
    }();
    for (const auto& d : dirs) {
        std::string p = d + "/" + name;
        if (fileExists(p)) return p;
    }
    // An empty string means not found, and the callers test for it.
    return {};
}

}  // namespace

// Reads a lead byte, takes the sequence length from its top bits and folds in six bits per
// continuation byte. Malformed input never stops the loop, since each round moves on by at least
// one byte.
std::vector<char32_t> decodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the length: 0xE2 >> 4 is 14, so three bytes. A stray
        // continuation byte such as 0x82 matches no pattern and gives 0.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the payload of the lead byte. For E2 82 AC that is 2, then (2 << 6) |
        // 0x02 = 0x82, then (0x82 << 6) | 0x2C = 0x20AC.
        char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cb = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cb >> 6) != 2) ok = false;
            c = (c << 6) | (cb & 0x3F);
        }
        out.push_back(ok ? c : 0xFFFD);
        // After a broken sequence only the lead byte is skipped, so the bytes behind it are read
        // afresh: C3 41 gives U+FFFD and then "A".
        i += ok ? static_cast<std::size_t>(len) : 1;
    }
    return out;
}

// Picks the shortest form for each code point. U+05D0 takes two bytes: 0xC0 | 0x17 = D7, then 0x80
// | 0x10 = 90.
std::string encodeUtf8(const std::vector<char32_t>& cps) {
    std::string out;
    for (char32_t c : cps) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// If the engine does not start, ready_ stays false and renderLine returns empty images.
TextRaster::TextRaster(Log* log) : log_(log) {
    if (TTF_Init() != 0) {
        if (log_) log_->line(std::string("UI: the text engine did not start: ") + TTF_GetError());
        return;
    }
    // Only the base font decides readiness. A missing font of another script is reported by font()
    // when that script is first needed.
    ready_ = !fontPath(Script::Latin, false).empty();
    if (!ready_ && log_) log_->line("UI: no Noto Sans font found; texts are not drawn");
}

// The fonts must be closed before the engine shuts down. The cache also holds null entries for
// fonts that were not found.
TextRaster::~TextRaster() {
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
    TTF_Quit();
}

// Tries the wanted weight, then the regular file, then DejaVu Sans for Latin alone. The face index
// is written before the search, so it is set even when the result is empty.
std::string TextRaster::fontPath(Script s, bool bold, int* faceIndex) const {
    const FontFile& f = fileFor(s);
    if (faceIndex) *faceIndex = f.face;
    std::string p = findFile(bold ? f.bold : f.regular);
    if (p.empty() && bold) p = findFile(f.regular);
    if (p.empty() && s == Script::Latin) {
        if (faceIndex) *faceIndex = 0;
        p = findFile(bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    }
    return p;
}

// Opens a font on first use and caches the result, failures included, so a missing file is not
// searched for again at the same size. The cache owns the fonts; callers must not close them.
TTF_Font* TextRaster::font(Script s, int px, bool bold) {
    // Clamped before the key is built, so sizes 2 and 4 share one cache entry.
    px = std::clamp(px, 4, 512);
    const auto key = std::make_tuple(static_cast<int>(s), px, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    int face = 0;
    const std::string path = fontPath(s, bold, &face);
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFontIndex(path.c_str(), px, face);
    if (f) {
        const FontFile& ff = fileFor(s);
        if (ff.hbScript) TTF_SetFontScriptName(f, ff.hbScript);
        // A bold request that was answered with a regular file gets its weight from SDL2_ttf's
        // synthetic style.
        if (bold && path.find("Bold") == std::string::npos) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    } else if (log_ && !warned_[{static_cast<int>(s), bold}]) {
        // Remembered per script and weight, because each new size misses the cache and would log
        // the same line again.
        warned_[{static_cast<int>(s), bold}] = true;
        log_->line("UI: no font for script " + std::to_string(static_cast<int>(s)) + "; its text falls back");
    }
    fonts_[key] = f;
    return f;
}

// The direction is state on the shared cached font, and another run of the same script may need
// the other one. So it is set anew for each run, and the caller must measure or render before
// asking for the next font.
TTF_Font* TextRaster::runFont(const TextRun& r, int px, bool bold) {
    TTF_Font* f = font(r.script, px, bold);
    // The level, not the script, says which way a run reads: digits in an
    // Arabic line read left to right, a bracket between Hebrew words right to left.
    if (f) TTF_SetFontDirection(f, r.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    return f;
}

// Works in passes over parallel arrays with one entry per code point: classify, compute levels,
// settle the script of neutrals and marks, then cut wherever script or level changes. An empty
// string gives no runs.
std::vector<TextRun> TextRaster::runs(const std::string& utf8, bool* rightToLeftLine, TextDirection direction) {
    const std::vector<char32_t> cps = decodeUtf8(utf8);
    const std::size_t n = cps.size();
    std::vector<Class> cls(n);
    bool hasKana = false, hasHangul = false;
    for (std::size_t i = 0; i < n; ++i) {
        cls[i] = classify(cps[i]);
        hasKana = hasKana || (cls[i].kind == Kind::Strong && cls[i].script == Script::Japanese);
        hasHangul = hasHangul || (cls[i].kind == Kind::Strong && cls[i].script == Script::Korean);
    }
    // Han characters take the face of the language around them.
    const Script han = hasKana ? Script::Japanese : hasHangul ? Script::Korean : Script::Chinese;
    // Kana and Hangul are mapped as well as Han, so a line uses one CJK face. Two Han characters
    // followed by two kana all become Japanese and stay in one run instead of two; with both kana
    // and Hangul present, kana wins.
    for (auto& c : cls)
        if (isCjk(c.script)) c.script = han;

    // Embedding levels by the bidirectional algorithm, marks and all.
    std::vector<FriBidiChar> chars(cps.begin(), cps.end());
    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiBracketType> brackets(n);
    std::vector<FriBidiLevel> levels(n, 0);
    // FRIBIDI_PAR_ON leaves the direction open. The level computation writes the resolved one back
    // into base, so base may be read for the result only after that call.
    FriBidiParType base = direction == TextDirection::LeftToRight   ? FRIBIDI_PAR_LTR
                          : direction == TextDirection::RightToLeft ? FRIBIDI_PAR_RTL
                                                                    : FRIBIDI_PAR_ON;
    const auto len = static_cast<FriBidiStrIndex>(n);
    if (n > 0) {
        fribidi_get_bidi_types(chars.data(), len, types.data());
        fribidi_get_bracket_types(chars.data(), len, types.data(), brackets.data());
        // The call returns the highest level plus one, so 0 means failure. The levels are then all
        // set to 0 and the text is cut by script alone.
        if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base, levels.data()) == 0)
            std::fill(levels.begin(), levels.end(), FriBidiLevel(0));
    }
    const bool rtl = FRIBIDI_IS_RTL(base);
    if (rightToLeftLine) *rightToLeftLine = rtl;

    // Neutrals take the script of a neighbour at their own level (the run
    // they read with), else the one before them.
    std::vector<Script> script(n, Script::Latin);
    for (std::size_t i = 0; i < n;) {
        if (cls[i].kind == Kind::Strong || cls[i].kind == Kind::Digit) {
            script[i] = cls[i].script;
            ++i;
            continue;
        }
        // A combining mark has to be shaped with its base character, so it copies the script
        // already settled for the character before it.
        if (cls[i].kind == Kind::Mark) {
            script[i] = i > 0 ? script[i - 1] : Script::Latin;
            ++i;
            continue;
        }
        // Neutrals are settled as a whole stretch from i up to j, with the characters on both
        // sides as candidates. The one before is already settled, as the loop runs forward.
        std::size_t j = i;
        while (j < n && (cls[j].kind == Kind::Neutral || cls[j].kind == Kind::Invisible)) ++j;
        const bool hasPrev = i > 0, hasNext = j < n && cls[j].kind != Kind::Mark;
        const Script prev = hasPrev ? script[i - 1] : Script::Latin;
        const Script next = hasNext ? cls[j].script : prev;
        for (std::size_t k = i; k < j; ++k) {
            // The level decides between the two sides. In a right-to-left line with a Latin word,
            // a space and an Arabic word, the levels are 2, 1 and 1: the space differs from the
            // Latin side and matches the Arabic one, so it becomes Arabic.
            Script pick = hasPrev ? prev : next;
            if (hasPrev && levels[i - 1] == levels[k]) pick = prev;
            else if (hasNext && levels[j] == levels[k]) pick = next;
            script[k] = pick;
        }
        i = j;
    }

    std::vector<TextRun> out;
    for (std::size_t i = 0; i < n; ++i) {
        // Dropped only now, because the direction marks had to be present while the levels were
        // computed.
        if (cls[i].kind == Kind::Invisible) continue;
        Script s = script[i];
        // A neutral the chosen font lacks (a bracket in a script font) comes from the base font.
        if (cls[i].kind == Kind::Neutral && s != Script::Latin) {
            // Which glyphs a font has does not depend on its size, so one fixed size serves the
            // lookup.
            TTF_Font* f = font(s, 32, false);
            if (!f || !TTF_GlyphIsProvided32(f, cps[i])) s = Script::Latin;
        }
        const int level = levels[i];
        if (out.empty() || out.back().script != s || out.back().level != level) {
            TextRun r;
            r.script = s;
            r.level = level;
            // Odd embedding levels read right to left, even ones left to right.
            r.rightToLeft = (level & 1) != 0;
            out.push_back(r);
        }
        out.back().chars.push_back(cps[i]);
    }
    for (auto& r : out) r.utf8 = encodeUtf8(r.chars);
    return out;
}

// Reorders whole runs only; the characters inside each stay in reading order, and the font
// direction or displayOrder turns them.
std::vector<TextRun> TextRaster::displayRuns(const std::string& utf8, TextDirection direction) {
    std::vector<TextRun> rs = runs(utf8, nullptr, direction);
    if (rs.empty()) return rs;
    // L2: from the highest level down to the lowest odd one, reverse every
    // stretch of runs at that level or above.
    int highest = 0, lowestOdd = 255;
    for (const auto& r : rs) {
        highest = std::max(highest, r.level);
        if (r.level & 1) lowestOdd = std::min(lowestOdd, r.level);
    }
    // With levels 0, 1, 2, 1 for runs A B C D, level 2 reverses C alone and level 1 reverses B C
    // D, giving A D C B. Without an odd level lowestOdd stays 255 and the loop does not run.
    for (int level = highest; level >= lowestOdd; --level) {
        for (std::size_t i = 0; i < rs.size();) {
            if (rs[i].level < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < rs.size() && rs[j].level >= level) ++j;
            std::reverse(rs.begin() + static_cast<std::ptrdiff_t>(i), rs.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }
    return rs;
}

// Walks the display runs and reads the right-to-left ones backwards, which gives the order on
// screen without rendering.
std::u32string TextRaster::displayOrder(const std::string& utf8, TextDirection direction) {
    std::u32string out;
    for (const auto& r : displayRuns(utf8, direction)) {
        if (!r.rightToLeft) {
            out.append(r.chars.begin(), r.chars.end());
            continue;
        }
        // Shaping mirrors brackets in a right-to-left run: "(" reads as ")".
        for (auto it = r.chars.rbegin(); it != r.chars.rend(); ++it) {
            FriBidiChar m = *it;
            fribidi_get_mirror_char(*it, &m);
            out += static_cast<char32_t>(m);
        }
    }
    return out;
}

// Checks each character against the font its run would use, after neutrals have fallen back to the
// base font. Without a font the whole run is missing, and a character that occurs twice is listed
// twice.
std::vector<char32_t> TextRaster::missingGlyphs(const std::string& utf8) {
    std::vector<char32_t> missing;
    for (const auto& r : runs(utf8)) {
        TTF_Font* f = font(r.script, 32, false);
        for (char32_t c : r.chars) {
            if (c == 0x200C || c == 0x200D) continue;  // joiners are not drawn
            if (!f || !TTF_GlyphIsProvided32(f, c)) missing.push_back(c);
        }
    }
    return missing;
}

// Taken from the base font whatever scripts the text holds, so line spacing does not vary with the
// content. Without that font the pixel size stands in.
int TextRaster::lineHeight(int px, bool bold) {
    TTF_Font* f = font(Script::Latin, px, bold);
    return f ? TTF_FontLineSkip(f) : px;
}

// A sum does not depend on order, so the runs are taken as they read. A run without a font adds
// nothing, just as renderLine skips it.
int TextRaster::lineWidth(const std::string& utf8, int px, bool bold) {
    int w = 0;
    for (const auto& r : runs(utf8)) {
        TTF_Font* f = runFont(r, px, bold);
        int rw = 0, rh = 0;
        if (f && TTF_SizeUTF8(f, r.utf8.c_str(), &rw, &rh) == 0) w += rw;
    }
    return w;
}

// Works in two passes, since the image size is known only after every run is rendered: the first
// collects surfaces and the largest extent above and below the baseline, the second copies their
// alpha side by side.
TextImage TextRaster::renderLine(const std::string& utf8, int px, bool bold, TextDirection direction) {
    TextImage img;
    if (!ready_) return img;
    const std::vector<TextRun> rs = displayRuns(utf8, direction);

    struct Piece {
        SDL_Surface* s;
        int ascent;
    };
    std::vector<Piece> pieces;
    int ascent = 0, descent = 0, width = 0;
    // The base font sets the least ascent and descent, so a line keeps at least that height even
    // when it has no Latin text.
    TTF_Font* base = font(Script::Latin, px, bold);
    if (base) {
        ascent = TTF_FontAscent(base);
        // SDL2_ttf reports the descent as a negative number, so -5 becomes 5 rows below the
        // baseline.
        descent = -TTF_FontDescent(base);
    }
    for (const auto& r : rs) {
        TTF_Font* f = runFont(r, px, bold);
        if (!f || r.utf8.empty()) continue;
        // The colour does not matter, as only the alpha channel, which carries the coverage, is
        // kept.
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, r.utf8.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) continue;
        // The copy below reads alpha from the top eight bits of each 32-bit pixel, which holds for
        // this format.
        if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
            SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            s = c;
            if (!s) continue;
        }
        const int a = TTF_FontAscent(f);
        ascent = std::max(ascent, a);
        descent = std::max(descent, s->h - a);
        width += s->w;
        pieces.push_back({s, a});
    }
    if (pieces.empty() || width <= 0) {
        for (auto& p : pieces) SDL_FreeSurface(p.s);
        return img;
    }
    img.width = width;
    img.height = ascent + descent;
    img.baseline = ascent;
    img.alpha.assign(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height), 0);
    int x0 = 0;
    for (auto& p : pieces) {
        // Shifts the piece down until its baseline meets the common one. With ascents 20 and 24
        // the line's baseline is at row 24 and the first piece starts at row 4.
        const int y0 = ascent - p.ascent;
        SDL_LockSurface(p.s);
        for (int y = 0; y < p.s->h; ++y) {
            const int ty = y0 + y;
            if (ty < 0 || ty >= img.height) continue;
            // The pitch counts bytes and may include padding, so the row is found in bytes before
            // the cast to pixels.
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(p.s->pixels) + y * p.s->pitch);
            std::uint8_t* dst = &img.alpha[static_cast<std::size_t>(ty) * static_cast<std::size_t>(img.width)];
            for (int x = 0; x < p.s->w && x0 + x < img.width; ++x) {
                const auto a = static_cast<std::uint8_t>(row[x] >> 24);
                dst[x0 + x] = std::max(dst[x0 + x], a);
            }
        }
        SDL_UnlockSurface(p.s);
        x0 += p.s->w;
        SDL_FreeSurface(p.s);
    }
    return img;
}

// Fills lines greedily, measuring the whole candidate each time, since an added word can change
// how the text is cut into runs. With a limit of 60, "aa bb" at 50 fits; if "aa bb cc" measures
// 75, "aa bb" is stored and "cc" starts the next line.
std::vector<std::string> TextRaster::wrap(const std::string& line, int px, bool bold, int maxWidth) {
    if (maxWidth <= 0 || lineWidth(line, px, bold) <= maxWidth) return {line};
    std::vector<std::string> out;
    std::string current;
    std::size_t start = 0;
    while (start <= line.size()) {
        std::size_t sp = line.find(' ', start);
        if (sp == std::string::npos) sp = line.size();
        const std::string word = line.substr(start, sp - start);
        const std::string candidate = current.empty() ? word : current + " " + word;
        // A word that stands alone on its line is accepted at any width, so a long word sticks out
        // over maxWidth and is not broken.
        if (!current.empty() && lineWidth(candidate, px, bold) > maxWidth) {
            out.push_back(current);
            current = word;
        } else {
            current = candidate;
        }
        // With no space left, sp is the line's length and start ends up one past it, which ends
        // the loop.
        start = sp + 1;
    }
    if (!current.empty()) out.push_back(current);
    return out;
}

// Splits at line breaks, wraps each paragraph, renders the lines one by one and stacks them so
// that their baselines are one line height apart.
TextImage TextRaster::render(const std::string& utf8, int px, bool bold, int maxWidth, TextDirection direction) {
    // Lines wrapped from one paragraph keep its direction, whatever word each starts with.
    std::vector<std::string> lines;
    std::vector<TextDirection> dirs;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = utf8.find('\n', start);
        const std::string para = utf8.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        bool rtl = direction == TextDirection::RightToLeft;
        // Called just for the direction; the runs themselves are discarded. An empty paragraph
        // counts as left to right and still yields one empty line, so blank lines keep their
        // place.
        if (direction == TextDirection::Auto) runs(para, &rtl);
        for (auto& l : wrap(para, px, bold, maxWidth)) {
            lines.push_back(l);
            dirs.push_back(rtl ? TextDirection::RightToLeft : TextDirection::LeftToRight);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    // A single line keeps its own tight height and is not padded to the line spacing.
    if (lines.size() == 1) return renderLine(lines[0], px, bold, dirs[0]);

    const int skip = lineHeight(px, bold);
    std::vector<TextImage> imgs;
    int width = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        imgs.push_back(renderLine(lines[i], px, bold, dirs[i]));
        width = std::max(width, imgs.back().width);
    }
    TextImage out;
    // Returning here also covers an empty list of lines, so front() and back() below have an
    // element to read.
    if (width == 0) return out;
    out.width = width;
    // An empty first line has no baseline of its own, so one line height stands in.
    out.baseline = imgs.front().height > 0 ? imgs.front().baseline : skip;
    // Every line but the last takes one line height. Three lines with a height of 30 and a last
    // image of 34 rows give 30 * 2 + 34 = 94.
    out.height = skip * static_cast<int>(lines.size() - 1) + std::max(skip, imgs.back().height);
    out.alpha.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    // Each line centred; the element's alignment places the block as a whole.
    for (std::size_t i = 0; i < imgs.size(); ++i) {
        const TextImage& im = imgs[i];
        const int x0 = (width - im.width) / 2;
        // Aligns baselines, not image tops. With a spacing of 30, a block baseline of 24 and a
        // second line whose baseline is 26, its image starts at 28, so its baseline falls on row
        // 54, 30 below the first.
        const int y0 = static_cast<int>(i) * skip + (out.baseline - im.baseline);
        for (int y = 0; y < im.height; ++y) {
            const int ty = y0 + y;
            if (ty < 0 || ty >= out.height) continue;
            for (int x = 0; x < im.width; ++x)
                out.alpha[static_cast<std::size_t>(ty) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x0 + x)] =
                    im.alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(im.width) + static_cast<std::size_t>(x)];
        }
    }
    return out;
}

}  // namespace eng
