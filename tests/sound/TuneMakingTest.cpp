// Music is never made inside one frame: a tune made a slice at a time is the
// same tune, a kept tune is used only when it matches, and a device waits
// for a clip still being made instead of stalling for it.
#include "scene/SoundCache.h"
#include "scene/SoundSynth.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

// No test here writes into the user's own cache.
const bool kNoCache = [] {
    scene::sounds::setCacheDirectory("");
    return true;
}();

TEST(TuneMaking, SlicesGiveExactlyTheSamplesOfOneCall) {
    ASSERT_TRUE(kNoCache);
    const std::vector<float> whole = scene::sounds::detail::makeTune("music_menu");
    scene::sounds::detail::TuneSlices slices("music_menu");
    int n = 1;
    while (!slices.run(0.002)) ++n;
    EXPECT_GT(n, 20) << "a 2 ms slice is a small part of the work";
    EXPECT_EQ(slices.take(), whole);
}

TEST(TuneMaking, AKeptTuneIsUsedOnlyWhenItMatchesInEveryRespect) {
    const fs::path dir = fs::temp_directory_path() / ("tr-tune-cache-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    scene::sounds::setCacheDirectory(dir.string());
    namespace cache = scene::sounds::cache;
    const std::vector<float> tune = {0.0f, 0.25f, -0.5f, 0.75f, 1.0f};
    std::vector<float> got;
    EXPECT_FALSE(cache::load("t", 42, tune.size(), got)) << "nothing kept yet";
    cache::save("t", 42, tune);
    ASSERT_TRUE(cache::load("t", 42, tune.size(), got));
    EXPECT_EQ(got, tune);
    {
        // A piece a frame, as the game reads it: the same samples, checked as a whole.
        cache::Reader reader("t", 42, tune.size());
        int steps = 1;
        while (!reader.step(2)) ++steps;
        EXPECT_EQ(steps, 3);
        got.clear();
        ASSERT_TRUE(reader.take(got));
        EXPECT_EQ(got, tune);
    }
    EXPECT_FALSE(cache::load("t", 43, tune.size(), got)) << "made by another score or synthesiser";
    EXPECT_FALSE(cache::load("t", 42, tune.size() + 1, got)) << "another length";

    const std::string path = cache::pathOf("t");
    const auto size = fs::file_size(path);
    struct Damage {
        const char* what;
        void (*apply)(const std::string&, std::uintmax_t);
    } damages[] = {
        {"a flipped byte in the samples",
         [](const std::string& p, std::uintmax_t n) {
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(static_cast<std::streamoff>(n - 3));
             f.put('\x55');
         }},
        {"cut short", [](const std::string& p, std::uintmax_t n) { fs::resize_file(p, n - 4); }},
        {"grown", [](const std::string& p, std::uintmax_t) { std::ofstream(p, std::ios::app | std::ios::binary) << 'x'; }},
        {"not a tune at all", [](const std::string& p, std::uintmax_t) { std::ofstream(p, std::ios::binary) << "hello"; }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        cache::save("t", 42, tune);
        d.apply(path, size);
        got.clear();
        EXPECT_FALSE(cache::load("t", 42, tune.size(), got));
        EXPECT_TRUE(got.empty());
    }
    scene::sounds::setCacheDirectory("");
    fs::remove_all(dir);
}

// What the game does with whatever it finds in the cache: a copy that
// matches is played as it is; anything else is passed over, the tune made
// and the copy replaced by a good one.
TEST(TuneMaking, TheGamePlaysAGoodKeptTuneAndRemakesAnyOther) {
    const fs::path dir = fs::temp_directory_path() / ("tr-tune-remake-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    scene::sounds::setCacheDirectory(dir.string());
    namespace cache = scene::sounds::cache;
    namespace detail = scene::sounds::detail;
    const std::string name = "music_menu";
    const std::uint64_t fingerprint = detail::tuneFingerprint(name);
    const std::vector<float> made = detail::makeTune(name);
    // Not what the making gives: hearing it shows the copy was played.
    const std::vector<float> kept(made.size(), 0.125f);
    const std::string path = cache::pathOf(name);

    struct Case {
        const char* what;
        std::function<void()> plant;
        bool played;
    } cases[] = {
        {"nothing kept", [&] { fs::remove(path); }, false},
        {"a good copy", [&] { cache::save(name, fingerprint, kept); }, true},
        {"made by another score or synthesiser", [&] { cache::save(name, fingerprint + 1, kept); }, false},
        {"another length", [&] { cache::save(name, fingerprint, std::vector<float>(kept.begin() + 1, kept.end())); }, false},
        {"a flipped byte",
         [&] {
             cache::save(name, fingerprint, kept);
             std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(-9, std::ios::end);
             f.put('\x55');
         },
         false},
        {"not a tune at all", [&] { std::ofstream(path, std::ios::binary) << "hello"; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(dir);
        c.plant();
        auto ready = scene::sounds::keptOrMadeTune(name);
        std::vector<float> out;
        int calls = 1;
        while (!ready(out)) ++calls;
        EXPECT_GT(calls, 1) << "read or made over several frames, never in one";
        std::vector<float> now;
        if (c.played) {
            EXPECT_EQ(out, kept);
            ASSERT_TRUE(cache::load(name, fingerprint, made.size(), now));
            EXPECT_EQ(now, kept) << "a good copy is left as it is";
        } else {
            EXPECT_EQ(out, made);
            ASSERT_TRUE(cache::load(name, fingerprint, made.size(), now)) << "the copy is made again";
            EXPECT_EQ(now, made);
        }
    }
    scene::sounds::setCacheDirectory("");
    fs::remove_all(dir);
}

}  // namespace
