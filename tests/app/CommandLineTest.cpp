// Flags and script lines: bad input gets a clear message naming it.
#include "app/Options.h"
#include "app/Script.h"

#include <gtest/gtest.h>

namespace {

// The seed is the largest unsigned 64-bit value, 2^64 - 1, so parsing through a signed integer or
// a double would fail here. The clock value is also too large for a double to hold every
// neighbouring integer.
TEST(Options, GoodFlagsParse) {
    app::Options o;
    std::string err;
    ASSERT_TRUE(app::parseOptions({"--headless", "--seconds", "2.5", "--seed", "18446744073709551615", "--data-dir",
                                   "/tmp/x", "--clock", "638000000000000000", "--quiet"},
                                  o, err))
        << err;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(*o.seconds, 2.5);
    EXPECT_EQ(*o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(*o.clock, 638000000000000000ull);
    EXPECT_TRUE(o.quiet);
}

// Each case pairs an argument list with a piece of text its error must contain: the refused value,
// the unknown flag, the flag that is missing, or the words for an absent value. A following flag
// does not count as a value, as the script case shows.
TEST(Options, BadFlagsAreRefusedWithTheReason) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--headless"}, "--seconds"},
        {{"--headless", "--seconds"}, "needs a value"},
        {{"--headless", "--seconds", "ten"}, "ten"},
        {{"--headless", "--seconds", "-1"}, "-1"},
        {{"--seed", "-3"}, "-3"},
        {{"--seed", "1e3"}, "1e3"},
        {{"--clock", "99999999999999999999"}, "99999999999999999999"},
        {{"--data-dir"}, "needs a value"},
        {{"--script", "--quiet"}, "needs a value"},
        {{"--headless", "--seconds", "1e18"}, "1e18"},
        {{"--headless", "--seconds", "1e300"}, "1e300"},
        {{"--at", "4e17", "--screenshot", "x.png"}, "4e17"},
    };
    for (auto& c : cases) {
        app::Options o;
        std::string err;
        EXPECT_FALSE(app::parseOptions(c.args, o, err)) << c.args[0];
        EXPECT_NE(err.find(c.mentions), std::string::npos) << err;
    }
}

// The 0.5 line comes after the 2.0 line in the text, yet must be event 0. Its line number stays 3,
// because the comment line above still counts although it makes no event. Seven lines, less one
// comment and one blank, leave five events.
TEST(Script, ParsesEventsInTimeOrderAndIgnoresComments) {
    app::Script s;
    std::string err;
    ASSERT_TRUE(s.parse("# steer right, then left\n"
                        "2.0 key up Right\n"
                        "0.5 key down Right   # hold it\n"
                        "\n"
                        "3 press ButtonLeft\n"
                        "4 release ButtonLeft\n"
                        "5 click ButtonMenu\n",
                        "run.txt", err))
        << err;
    ASSERT_EQ(s.events().size(), 5u);
    EXPECT_EQ(s.events()[0].time, 0.5);
    EXPECT_EQ(s.events()[0].line, 3);
    EXPECT_EQ(s.events()[2].objectName, "ButtonLeft");
}

TEST(Script, BadLinesNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* mentions;
    } cases[] = {
        {"1 key down Tab", "unknown key"},
        {"x key down Left", "time"},
        {"-1 key down Left", "time"},
        {"1 key sideways Left", "key down"},
        {"1 jump", "unknown verb"},
        {"1", "missing verb"},
        {"1 press", "press <ObjectName>"},
        {"1 click A B", "click <ObjectName>"},
    };
    for (auto& c : cases) {
        app::Script s;
        std::string err;
        EXPECT_FALSE(s.parse(std::string("# first\n") + c.text + "\n", "run.txt", err)) << c.text;
        EXPECT_NE(err.find("run.txt:2:"), std::string::npos) << err;
        EXPECT_NE(err.find(c.mentions), std::string::npos) << err;
    }
}

// The path is joined from two adjacent literals, so the macro must expand to a string literal.
TEST(Script, ADirectoryIsNoScriptFile) {
    app::Script s;
    std::string err;
    EXPECT_FALSE(s.load(TR_SOURCE_DIR "/tests", err));
    EXPECT_NE(err.find("cannot read the script file"), std::string::npos) << err;
}

// A huge line or one with terminal control bytes is quoted short and escaped.
TEST(Script, ErrorsQuoteAShortEscapedExcerptOfTheLine) {
    // The last text is split into two literals because a hex escape takes in all hex digits after
    // it, and would swallow the 3 and the 1.
    struct Case {
        std::string text;
        const char* mentions;
    } cases[] = {
        {"1 jump " + std::string(1 << 20, 'x'), "1 jump xxx"},
        {"1 key down \x1b[2J\x07", "\\x1b[2J\\x07"},
        {"1 \xc2\x9b" "31m", "\\xc2\\x9b31m"},
    };
    for (auto& c : cases) {
        app::Script s;
        std::string err;
        EXPECT_FALSE(s.parse(c.text + "\n", "run.txt", err));
        // The first case is over a million characters long, so this bound holds only if the line
        // is cut.
        EXPECT_LT(err.size(), 400u);
        EXPECT_NE(err.find(c.mentions), std::string::npos) << err;
        // The range is printable ASCII, so a newline in the message fails too. The unsigned type
        // makes high bytes print as 128 to 255 instead of negative numbers.
        for (unsigned char ch : err) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << "raw byte " << int(ch) << " in " << err;
    }
}

}  // namespace
