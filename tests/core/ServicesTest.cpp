// Random source, local clock and input: the small services with sharp edges.
#include "platform/core/Engine.h"
#include "platform/core/Ui.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Checks small engine services at their edges: seeded random numbers, tick clock, input, two UI
// widgets and the link and language helpers. Most are built on their own, but the advancing clock
// and the input tests need an engine whose frames are stepped by hand. Input is queued first and
// takes effect in the next frame call, so those tests queue, step, then read.
TEST(Random, SameSeedSameSequenceAndRangesHold) {
    eng::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const double x = a.range(-16.0, 16.0);
        EXPECT_EQ(x, b.range(-16.0, 16.0));
        // Gathered over the whole run, since two seeds may agree on a single draw. The third
        // source draws once per pass to stay in step with the others.
        differs |= x != c.range(-16.0, 16.0);
        EXPECT_GE(x, -16.0);
        EXPECT_LE(x, 16.0);
    }
    EXPECT_TRUE(differs);
}

TEST(Random, IntegerRangeIncludesBothEnds) {
    eng::Random r(7);
    std::set<int> seen;
    // With ten even chances, one value stays unseen with a probability of about 0.9^2000, and the
    // fixed seed makes the outcome repeatable.
    for (int i = 0; i < 2000; ++i) {
        const int v = r.rangeInt(1, 10);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 10);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(r.rangeInt(5, 5), 5);
}

TEST(Clock, TicksCountFromYearOneAndParseStrictly) {
    // 1970-01-01 is 621355968000000000 ticks after 0001-01-01.
    EXPECT_EQ(eng::Clock::kUnixEpochTicks, 621355968000000000ull);
    // The largest accepted text is 2^64 - 1. A sign, a leading space or a trailing letter rejects
    // the whole text rather than yielding the digits that do parse.
    struct Case {
        const char* text;
        bool ok;
        std::uint64_t value;
    } cases[] = {
        {"638712345678901234", true, 638712345678901234ull},
        {"18446744073709551615", true, 18446744073709551615ull},
        {"18446744073709551616", false, 0},  // one past the largest
        {"", false, 0},
        {"-1", false, 0},
        {" 5", false, 0},
        {"12a", false, 0},
    };
    for (auto& c : cases) {
        std::uint64_t v = 0;
        EXPECT_EQ(eng::Clock::parse(c.text, v), c.ok) << c.text;
        // The output is compared on success alone; what a failed parse leaves in it is not pinned
        // down.
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }
}

TEST(Clock, FixedStartAdvancesWithTheEnginesTime) {
    eng::Engine engine;
    engine.services().clock.startAt(engine.services().time, 638000000000000000ull);
    engine.begin();
    // 120 frames of 1/60 s make 2 s, or 20000000 ticks, as the expected text shows. 1/60 has no
    // exact double, so the equality also demands that rounding in the sum costs no tick.
    for (int i = 0; i < 120; ++i) engine.frame(1.0 / 60.0);
    EXPECT_EQ(engine.services().clock.nowTicks(), 638000000000000000ull + 2 * eng::Clock::kTicksPerSecond);
    EXPECT_EQ(engine.services().clock.nowText(), "638000000020000000");
}

class PointerProbe : public eng::Behaviour<PointerProbe> {
public:
    int downs = 0, ups = 0, upsOver = 0;
    void onPointerDown(const eng::PointerEvent&) override { ++downs; }
    void onPointerUp(const eng::PointerEvent& e) override {
        ++ups;
        // Adds 0 or 1, so upsOver counts the releases that ended on the pressed object and cannot
        // exceed ups.
        upsOver += e.overTarget;
    }
};

TEST(Input, KeyTransitionsLastOneFrame) {
    eng::Engine engine;
    engine.begin();
    auto& in = engine.services().input;
    in.queueKey(eng::Key::Left, true);
    engine.frame(0.02);
    EXPECT_TRUE(in.keyDown(eng::Key::Left));
    EXPECT_TRUE(in.key(eng::Key::Left));
    EXPECT_EQ(in.axis("Horizontal"), -1.0);
    // Nothing is queued for this frame: the held state carries over while the transition is
    // cleared.
    engine.frame(0.02);
    EXPECT_FALSE(in.keyDown(eng::Key::Left));
    EXPECT_TRUE(in.key(eng::Key::Left));
    // Down and up within one frame: both seen, key not held after.
    in.queueKey(eng::Key::Left, false);
    in.queueKey(eng::Key::A, true);
    in.queueKey(eng::Key::A, false);
    engine.frame(0.02);
    EXPECT_TRUE(in.keyUp(eng::Key::Left));
    EXPECT_TRUE(in.keyDown(eng::Key::A));
    EXPECT_TRUE(in.keyUp(eng::Key::A));
    EXPECT_FALSE(in.key(eng::Key::A));
}

TEST(Input, EachFingerReleasesOnTheObjectItPressed) {
    eng::Engine engine;
    auto& left = engine.scene().create("ButtonLeft");
    auto& right = engine.scene().create("ButtonRight");
    auto& pl = left.add<PointerProbe>();
    auto& pr = right.add<PointerProbe>();
    engine.begin();
    auto& in = engine.services().input;
    const int f1 = in.newPointerId(), f2 = in.newPointerId();
    in.queuePointerDown(f1, &left);
    in.queuePointerDown(f2, &right);
    engine.frame(0.02);
    EXPECT_EQ(in.pointersDown(), 2);
    EXPECT_EQ(in.pointerOn(&left), f1);
    in.queuePointerUp(f1, &right);  // slid off the left button onto the right one
    engine.frame(0.02);
    EXPECT_EQ(pl.ups, 1);
    // The release goes to the object that was pressed, with overTarget false because the finger
    // ended elsewhere. A handler can tell a click from a slide-off this way.
    EXPECT_EQ(pl.upsOver, 0);
    EXPECT_EQ(pr.ups, 0) << "the other finger still holds the right button";
    in.queuePointerUp(f1, &left);  // a second release of a finger already up
    engine.frame(0.02);
    // The first release ended the finger's hold on its object, so the repeat reaches no handler.
    EXPECT_EQ(pl.ups, 1);
}

TEST(Ui, FillAmountStoresTheNearestEnd) {
    eng::Image img;
    for (auto [set, want] : {std::pair{1.5, 1.0}, {-0.2, 0.0}, {0.25, 0.25}}) {
        img.setFillAmount(set);
        // Exact comparison works because 0, 0.25 and 1 have exact binary forms.
        EXPECT_EQ(img.fillAmount(), want);
    }
}

TEST(Ui, DropdownSetsValueWithOrWithoutItsHandler) {
    eng::Dropdown d;
    d.addOptions({"English", "Русский", "Deutsch"});
    int calls = 0;
    d.onValueChanged.add([&](int) { ++calls; });
    d.setValue(2);
    d.setValueWithoutNotify(1);
    d.setValue(1);  // unchanged: no call
    d.setValue(9);  // clamped to the last option
    EXPECT_EQ(d.value(), 2);
    // setValue(2) makes the first call and the clamped 9 the second, since the silent change to 1
    // lies between them and 2 is a change again.
    EXPECT_EQ(calls, 2);
}

}  // namespace

namespace {

TEST(AppServices, LinksOpenOnlyForWebAndStoreAddresses) {
    eng::Log log;
    log.setQuiet(true);
    eng::AppServices app(log);
    std::vector<std::string> opened;
    // Stands in for the real launcher. It accepts every address, so a false result below comes
    // from the check made before it, and the list shows what got through.
    app.urlOpener = [&](const std::string& u) {
        opened.push_back(u);
        return true;
    };
    EXPECT_TRUE(app.openUrl("market://details?id=" + app.packageId));
    EXPECT_TRUE(app.openUrl("https://example.org/page"));
    EXPECT_FALSE(app.openUrl("file:///etc/passwd"));
    EXPECT_FALSE(app.openUrl("--help"));
    EXPECT_EQ(opened.size(), 2u);
}

TEST(AppServices, DeviceLanguageFromTheLocale) {
    eng::Log log;
    eng::AppServices app(log);
    // The language part decides: it works with a region and encoding, with a region alone or bare,
    // and an unknown language gives English.
    for (auto [loc, name] : {std::pair{"ru_RU.UTF-8", "Russian"}, {"en_GB", "English"}, {"de", "German"},
                             {"xx_YY", "English"}, {"", "English"}}) {
        app.localeOverride = loc;
        if (*loc == '\0') continue;  // an empty override falls back to the environment
        EXPECT_EQ(app.deviceLanguage(), name) << loc;
    }
}

}  // namespace
