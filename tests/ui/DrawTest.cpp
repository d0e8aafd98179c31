// The interface drawn for real with OpenGL in an off-screen window: the
// language list (saved as a picture for the language window to come) and
// the run screen with bonus bars part full.
//
// Pictures go to $TR_UI_PICTURES (a folder) when it is set, else to the
// system's temporary folder.
#include "platform/core/Engine.h"
#include "platform/ui/UiOverlay.h"
#include "scene/BuildScene.h"
#include "ui/LanguageNames.h"

#include <SDL.h>
#include <glad/gl.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Never the folder the test was started in: that may be the source tree.
std::string picturePath(const std::string& name) {
    // Just an unset variable leads to the temporary folder. The folder is not created here, so one
    // named in the variable has to exist already.
    const char* dir = std::getenv("TR_UI_PICTURES");
    const std::filesystem::path base = dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
    return (base / name).string();
}

// An off-screen GL context and a framebuffer of the asked size.
class GlSurface {
public:
    // Each step that fails returns early and leaves ok_ false, which the tests turn into a skip.
    // ok_ becomes true on the last line alone, once the framebuffer is complete.
    GlSurface(int w, int h) : w_(w), h_(h) {
        // SDL picks its video driver during initialisation, so this must come first. A driver
        // chosen in the environment is kept.
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        // The context attributes take effect when the window and context are created, so they are
        // set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        // The hidden window is there to carry the context. Drawing goes to the framebuffer below,
        // because the pixels of a window that is not visible need not be kept.
        window_ = SDL_CreateWindow("ui", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) return;
        context_ = SDL_GL_CreateContext(window_);
        // Loading the GL functions needs a current context, which SDL_GL_CreateContext provides.
        // No gl call may come before this line.
        if (!context_ || !gladLoadGL(reinterpret_cast<GLADloadfunc>(SDL_GL_GetProcAddress))) return;
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        // Colour is the one attachment: there is no depth or stencil buffer for drawing to rely
        // on.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        ok_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    // The GL objects are deleted while their context still exists, then the context goes, then the
    // window it was made for.
    ~GlSurface() {
        if (context_) {
            glDeleteRenderbuffers(1, &color_);
            glDeleteFramebuffers(1, &fbo_);
            SDL_GL_DeleteContext(context_);
        }
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool ok() const { return ok_; }
    // Call this before drawing: besides filling the picture it leaves this framebuffer bound and
    // the viewport set, and the overlay's drawing and read() then work on that framebuffer.
    void clear(float r, float g, float b) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glViewport(0, 0, w_, h_);
        glClearColor(r, g, b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Rows top to bottom, RGBA.
    std::vector<unsigned char> read() const {
        std::vector<unsigned char> px(static_cast<std::size_t>(w_) * h_ * 4), out(px.size());
        // Four bytes a pixel keep every row a multiple of four, so GL's default row alignment adds
        // no padding.
        glReadPixels(0, 0, w_, h_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        const std::size_t row = static_cast<std::size_t>(w_) * 4;
        // GL hands over the bottom row first. With a height of 720, output row 0 is copied from
        // row 719.
        for (int y = 0; y < h_; ++y)
            std::copy_n(&px[static_cast<std::size_t>(h_ - 1 - y) * row], row, &out[static_cast<std::size_t>(y) * row]);
        return out;
    }
    void save(const std::string& path) const {
        const auto px = read();
        stbi_write_png(path.c_str(), w_, h_, 4, px.data(), w_ * 4);
    }

private:
    int w_, h_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GLuint fbo_ = 0, color_ = 0;
    bool ok_ = false;
};

// Pixels inside a rectangle given bottom-left, in a top-to-bottom image.
template <class F>
int countPixels(const std::vector<unsigned char>& px, int w, int h, const eng::UiRect& r, F&& pred) {
    // The bounds are cut to the picture, so a rectangle wholly outside counts 0 pixels. Fractions
    // are dropped at both ends: x from 10.6 to 20.6 visits columns 10 to 19.
    int n = 0;
    for (int y = std::max(0, int(r.y)); y < std::min(h, int(r.y + r.h)); ++y)
        for (int x = std::max(0, int(r.x)); x < std::min(w, int(r.x + r.w)); ++x) {
            // y counts up from the bottom while the rows run down from the top, so in a picture
            // 720 high y = 0 is row 719.
            const unsigned char* p = &px[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4];
            n += pred(p[0], p[1], p[2]) ? 1 : 0;
        }
    return n;
}

TEST(Draw, LanguageListDrawsEveryNameToAPicture) {
    constexpr int W = 1800, H = 1260;
    GlSurface gl(W, H);
    if (!gl.ok()) GTEST_SKIP() << "no off-screen OpenGL here";
    eng::Engine engine;
    eng::Scene& s = engine.scene();
    eng::Object& root = s.create("Languages");
    root.add<eng::RectTransform>();
    auto& canvas = root.add<eng::Canvas>();
    // The reference size equals the surface size, so the layout numbers below can be read as
    // pixels.
    canvas.referenceResolution = {double(W), double(H)};
    auto& panel = root.add<eng::Image>();
    panel.color = eng::Color{0.09f, 0.11f, 0.16f, 1.0f};
    std::vector<eng::Object*> rows;
    // The last of 33 rows ends at 18 + 32 * 37 + 36 = 1238, inside the 1260. The third column ends
    // at 24 + 2 * 590 + 570 = 1774, inside the 1800, so up to 99 names fit.
    constexpr int kPerColumn = 33;
    for (std::size_t i = 0; i < testdata::kNativeLanguageNames.size(); ++i) {
        const int col = static_cast<int>(i) / kPerColumn, row = static_cast<int>(i) % kPerColumn;
        eng::Object& o = s.create("Name" + std::to_string(i), &root);
        auto& rt = o.add<eng::RectTransform>();
        // Anchors and pivot sit at the parent's top left corner, so y is negative going down.
        // Entry 40 is column 1, row 7, at x 614 and y -277.
        rt.anchorMin = rt.anchorMax = rt.pivot = {0.0, 1.0};
        rt.anchoredPosition = {24.0 + col * 590.0, -18.0 - row * 37.0};
        rt.sizeDelta = {570.0, 36.0};
        auto& t = o.add<eng::Text>();
        t.text = std::to_string(i) + "  " + testdata::kNativeLanguageNames[i];
        t.fontSize = 25.0;
        t.alignment = eng::TextAnchor::MiddleLeft;
        rows.push_back(&o);
    }
    eng::UiOverlay ui(s, engine.services().input, engine.services().log);
    gl.clear(0, 0, 0);
    ui.draw(W, H);
    ASSERT_TRUE(ui.renderer() && ui.renderer()->ready());
    const auto px = gl.read();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        eng::UiRect r;
        ASSERT_TRUE(ui.layout().rectOf(*rows[i], r));
        // Ink beyond the number: the name itself was drawn.
        r.x += 60.0;
        // Narrowing by the same 60 keeps the right edge in place. Otherwise a first-column row
        // would reach x 654, past the 614 where the next column's numbers start, and count their
        // ink.
        r.w -= 60.0;
        // The panel colour adds up to about 92 of 765, so a sum above 450 is text and not
        // background.
        EXPECT_GT(countPixels(px, W, H, r, [](int R, int G, int B) { return R + G + B > 450; }), 15)
            << i << " " << testdata::kNativeLanguageNames[i];
    }
    // The counts above use EXPECT, so the picture is saved even when a name is missing from it.
    gl.save(picturePath("languages.png"));
}

TEST(Draw, RunScreenShowsBarsFilledToTheirAmount) {
    constexpr int W = 1280, H = 720;
    GlSurface gl(W, H);
    if (!gl.ok()) GTEST_SKIP() << "no off-screen OpenGL here";
    eng::Engine engine;
    eng::Scene& s = engine.scene();
    // The steering zones are made by hand under their holder before buildInterface, since this
    // test builds the interface and not the rest of the scene.
    eng::Object& holder = s.create("CarButtonPosition");
    s.create("ButtonLeft", &holder);
    s.create("ButtonRight", &holder);
    scene::BuiltScene built;
    scene::buildInterface(engine, scene::SceneOptions{}, built);
    engine.begin();
    engine.frame(1.0 / 60.0);
    // Finds the first object of that name; `!f` keeps later ones from replacing it. The result is
    // null when there is none, and the callers below use it directly, so the names must exist.
    auto named = [&](const char* n) {
        eng::Object* f = nullptr;
        s.forEachObject([&](eng::Object& o) {
            if (!f && o.name() == n) f = &o;
        });
        return f;
    };
    named("DistanceText")->get<eng::Text>()->text = std::string("1284M");
    named("CoinText")->get<eng::Text>()->text = std::string("12450");
    named("IndicatorMagnet")->show();
    named("BarMagnet")->get<eng::Image>()->setFillAmount(0.5);
    named("IndicatorX5")->show();
    named("BarX5")->get<eng::Image>()->setFillAmount(0.25);
    // A finger on the right zone lights it up.
    engine.services().input.queuePointerDown(7, named("ButtonRight"));
    // The queued press is taken up by a frame, so one has to run before the drawing.
    engine.frame(1.0 / 60.0);

    eng::UiOverlay ui(s, engine.services().input, engine.services().log);
    gl.clear(0.45f, 0.62f, 0.85f);
    ui.draw(W, H);
    const auto px = gl.read();
    eng::UiRect bar;
    ASSERT_TRUE(ui.layout().rectOf(*named("BarMagnet"), bar));
    // The clear colour is about 115, 158, 217, which fails this test, so the sky behind the bar is
    // not counted as red.
    auto red = [](int R, int G, int B) { return R > 180 && G < 120 && B < 120; };
    eng::UiRect firstHalf = bar, secondHalf = bar;
    // The tenth of the bar around its middle is left out, so a soft or rounded edge at the fill's
    // end cannot upset the counts. On a bar 200 wide, 0 to 90 and 110 to 200 are checked.
    firstHalf.w = bar.w * 0.45;
    secondHalf.x = bar.x + bar.w * 0.55;
    secondHalf.w = bar.w * 0.45;
    EXPECT_GT(countPixels(px, W, H, firstHalf, red), int(firstHalf.w * firstHalf.h * 0.5));
    EXPECT_EQ(countPixels(px, W, H, secondHalf, red), 0);
    eng::UiRect ghostBar;
    EXPECT_FALSE(ui.layout().rectOf(*named("BarGhost"), ghostBar));  // its indicator is hidden
    gl.save(picturePath("hud.png"));
}

}  // namespace
