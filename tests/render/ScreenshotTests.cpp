// The screenshot mode from the command line, and its flags. Where there is
// GL, a screenshot that fails or prints nothing is a failure.
#include "app/Options.h"
#include "render/GlContext.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Width and height from a PNG file's header, 0 when it is not a PNG.
std::pair<int, int> pngSize(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    // A PNG opens with an 8-byte signature and the first chunk's length and type, so width and
    // height sit at bytes 16 and 20 and 24 bytes are enough.
    unsigned char h[24] = {0};
    f.read(reinterpret_cast<char*>(h), sizeof h);
    // A missing file, or one shorter than 24 bytes, leaves the stream failed and so also gives 0
    // by 0.
    if (!f || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
    // PNG numbers have the highest byte first: 0, 0, 0, 200 reads as 200.
    auto be = [&](int o) { return (h[o] << 24) | (h[o + 1] << 16) | (h[o + 2] << 8) | h[o + 3]; };
    return {be(16), be(20)};
}

TEST(Screenshot, WritesThePictureOfTheAskedTimeMapAndCar) {
    std::string why;
    if (!rendertest::glWindow(why)) GTEST_SKIP() << "no GL context: " << why;
    const auto dir = std::filesystem::temp_directory_path() / "tr-render-shot";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "shot.png").string();
    // A picture left by an earlier run would pass the size check even if this run wrote none.
    std::filesystem::remove(file);
    // The shell fills in the driver: one already set in the environment is kept, otherwise it is
    // offscreen.
    const std::string cmd = std::string("SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} ") + TR_PROGRAM +
                            " --look-preview --screenshot " + file + " --at 0.5 --map 7 --car 3 --size 200x120 --seed 2 --quiet";
    std::FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    // Waits for the program to end, so the picture is read only after it has exited; 0 means a
    // normal exit with code 0.
    const int rc = pclose(p);
    ASSERT_EQ(rc, 0) << out;
    ASSERT_FALSE(out.empty()) << "the screenshot printed nothing";
    EXPECT_NE(out.find("\"map\":7"), std::string::npos) << out;
    EXPECT_NE(out.find("\"game_seconds\":0.5"), std::string::npos) << out;
    EXPECT_EQ(pngSize(file), std::make_pair(200, 120));
}

TEST(Screenshot, FlagsThatBelongTogether) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        // A piece the message must contain when the flags are refused; for an accepted case it is
        // not looked at.
        const char* errorPart;
    };
    const Case cases[] = {
        {{"--screenshot", "a.png", "--at", "2"}, true, ""},
        {{"--screenshot", "a.png"}, false, "--at"},
        {{"--at", "2"}, false, "--screenshot"},
        {{"--map", "3"}, false, "--screenshot"},
        {{"--screenshot", "a.png", "--at", "1", "--map", "11"}, false, "--map"},
        {{"--screenshot", "a.png", "--at", "1", "--car", "0"}, false, "--car"},
        {{"--screenshot", "a.png", "--at", "1", "--headless", "--seconds", "1"}, false, "--headless"},
        {{"--size", "1920x1080"}, true, ""},
        {{"--size", "1920"}, false, "--size"},
        {{"--render-scale", "0.1"}, false, "--render-scale"},
        {{"--max-fps", "0", "--no-vsync", "--fullscreen", "--look-preview", "--gl-es"}, true, ""},
    };
    for (const Case& c : cases) {
        // New options for each case, so no flag carries over from the one before.
        app::Options o;
        std::string error;
        const bool ok = app::parseOptions(c.args, o, error);
        EXPECT_EQ(ok, c.ok) << c.args[0] << " ... " << error;
        if (!c.ok) {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        }
    }
}

}  // namespace
