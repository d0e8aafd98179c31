// Frames drawn offscreen and read back: what the player must see is there,
// the ghost look blends and comes back exactly, the picture is not mirrored
// and does not change far from the origin. They need a GL context; without
// one (no display, no EGL) they are skipped.
#include "pickups/CarRenderControl.h"
#include "platform/core/Engine.h"
#include "platform/core/Render.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderWorld.h"
#include "render/GlContext.h"
#include "scene/Look.h"
#include "scene/LookMeshBuilder.h"
#include "scene/LookPreview.h"

#include <glad/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using rendertest::glWindow;

constexpr int kW = 320, kH = 180;

struct Rgb {
    double r = 0, g = 0, b = 0;
    double distance(const Rgb& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

static_assert(kW == rendertest::OffscreenTest::kWidth && kH == rendertest::OffscreenTest::kHeight);

class Frame : public rendertest::OffscreenTest {
protected:
    // The preview with the car standing at z 40 on map 1 (city).
    void buildPreview(int car = 1) {
        scene::LookPreviewOptions o;
        o.map = 1;
        o.car = car;
        o.speedKmh = 0.0;
        o.seed = 5;
        preview = scene::buildLookPreview(engine, o);
        engine.begin();
        engine.frame(1.0 / 60.0);  // the camera rig takes its place
    }

    std::vector<std::uint8_t> draw() {
        if (!renderer) {
            std::string error;
            renderer = eng::Renderer::create(engine.scene(), error);
            EXPECT_TRUE(renderer) << error;
            renderer->setEnvironment(scene::look::renderEnvironment(1));
        }
        renderer->render(kW, kH, target->framebuffer());
        return target->readPixels();
    }

    static Rgb at(const std::vector<std::uint8_t>& px, int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * kW + x) * 4;
        return {static_cast<double>(px[i]), static_cast<double>(px[i + 1]), static_cast<double>(px[i + 2])};
    }
    static Rgb mean(const std::vector<std::uint8_t>& px, int x0, int y0, int x1, int y1) {
        Rgb m;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgb c = at(px, x, y);
                m.r += c.r;
                m.g += c.g;
                m.b += c.b;
                ++n;
            }
        if (n > 0) m = {m.r / n, m.g / n, m.b / n};
        return m;
    }

    // Where the car's body is on screen: its mesh bounds projected, shrunk
    // to the inside so that no edge pixel counts.
    struct Rect {
        int x0, y0, x1, y1;
    };
    Rect carRect(double shrink) {
        const auto& m = *scene::look::carBody(1);
        double lx = 1e9, ly = 1e9, hx = -1e9, hy = -1e9;
        for (int i = 0; i < 8; ++i) {
            const eng::Vec3 local((i & 1) ? m.boundsMax.x : m.boundsMin.x, (i & 2) ? m.boundsMax.y : m.boundsMin.y,
                                  (i & 4) ? m.boundsMax.z : m.boundsMin.z);
            eng::Vec2 p;
            EXPECT_TRUE(renderer->worldToPixel(preview.car->transformPoint(local), p));
            lx = std::min(lx, p.x);
            hx = std::max(hx, p.x);
            ly = std::min(ly, p.y);
            hy = std::max(hy, p.y);
        }
        const double w = hx - lx, h = hy - ly;
        return {static_cast<int>(lx + w * shrink), static_cast<int>(ly + h * shrink), static_cast<int>(hx - w * shrink),
                static_cast<int>(hy - h * shrink)};
    }
    eng::Vec2 pixelOf(const eng::Vec3& world) {
        eng::Vec2 p;
        EXPECT_TRUE(renderer->worldToPixel(world, p));
        return p;
    }

    eng::Engine engine;
    scene::LookPreview preview;
    std::unique_ptr<eng::Renderer> renderer;
};

TEST_F(Frame, TheCarStandsOutFromTheRoadAndTheSky) {
    buildPreview(1);
    const auto px = draw();
    const Rect r = carRect(0.3);
    ASSERT_LT(r.x0, r.x1);
    ASSERT_LT(r.y0, r.y1);
    ASSERT_GE(r.x0, 0);
    ASSERT_LE(r.x1, kW);
    const Rgb car = mean(px, r.x0, r.y0, r.x1, r.y1);

    // A patch of empty road beside the car, and the sky far above the road.
    const eng::Vec2 roadAt = pixelOf(preview.car->position() + eng::Vec3(-7.0, 0.0, 2.0));
    const Rgb road = mean(px, static_cast<int>(roadAt.x) - 3, static_cast<int>(roadAt.y) - 2, static_cast<int>(roadAt.x) + 3,
                          static_cast<int>(roadAt.y) + 2);
    const eng::Vec2 skyAt = pixelOf(preview.car->position() + eng::Vec3(0.0, 400.0, 900.0));
    const Rgb sky = at(px, static_cast<int>(skyAt.x), std::max(0, static_cast<int>(skyAt.y)));

    EXPECT_GT(car.distance(road), 60.0) << "car " << car.r << "," << car.g << "," << car.b;
    EXPECT_GT(car.distance(sky), 60.0);
    EXPECT_GT(road.distance(sky), 40.0);
    // Car 1 is red, the road grey, the sky blue.
    EXPECT_GT(car.r, car.g + 50.0);
    EXPECT_LT(std::abs(road.r - road.g), 20.0);
    EXPECT_GT(sky.b, sky.r + 20.0);
}

TEST_F(Frame, TheGhostLookShowsWhatIsBehindAndTheNormalLookComesBackExactly) {
    buildPreview(1);
    const auto normal = draw();
    const eng::MaterialPtr mat = scene::look::material("PlayerCar");

    mat->shading = eng::shading::kTransparent;
    const auto ghost = draw();
    mat->shading = eng::shading::kDiffuse;
    const auto back = draw();
    EXPECT_TRUE(back == normal) << "the normal look must be restored pixel for pixel";

    // What is behind the car, its shadow on the road included: the car
    // drawn see-through with nothing of its own colour.
    const double a = mat->color.a;
    mat->shading = eng::shading::kTransparent;
    mat->color.a = 0.0f;
    const auto behind = draw();
    mat->color.a = static_cast<float>(a);
    mat->shading = eng::shading::kDiffuse;
    preview.car->hide();
    const auto withoutCar = draw();
    preview.car->show();

    // The roof and the rear window.
    const Rect full = carRect(0.0);
    const Rect top{full.x0 + (full.x1 - full.x0) / 4, full.y0 + (full.y1 - full.y0) / 6, full.x1 - (full.x1 - full.x0) / 4,
                   full.y0 + (full.y1 - full.y0) / 2};
    int blended = 0, changed = 0, seeThrough = 0, total = 0;
    for (int y = top.y0; y < top.y1; ++y)
        for (int x = top.x0; x < top.x1; ++x) {
            const Rgb n = at(normal, x, y), g = at(ghost, x, y), b = at(behind, x, y);
            const Rgb want{a * n.r + (1 - a) * b.r, a * n.g + (1 - a) * b.g, a * n.b + (1 - a) * b.b};
            ++total;
            if (g.distance(n) > 15.0) ++changed;
            if (g.distance(want) <= 12.0) ++blended;
            // With nothing of its own colour the car shows what the frame
            // without it shows, at most darkened by the car's shadow.
            const Rgb w = at(withoutCar, x, y);
            const auto within = [](double v, double ref) { return v <= ref + 6.0 && v >= 0.4 * ref - 6.0; };
            if (within(b.r, w.r) && within(b.g, w.g) && within(b.b, w.b)) ++seeThrough;
        }
    ASSERT_GT(total, 20);
    EXPECT_GT(changed, total * 7 / 10) << "the ghost car must look different";
    EXPECT_GT(blended, total * 9 / 10) << "the ghost car must be the car blended over what is behind it";
    EXPECT_GT(seeThrough, total * 9 / 10) << "what shows through must be what is behind the car";
}

// Over a dark road a see-through car alone only looks darker: the ghost car
// glows a pale cyan of its own as well, and the normal look comes back.
TEST_F(Frame, TheGhostCarGlowsOverTheRoadAndTurnsBackIntoTheCarExactly) {
    buildPreview(1);
    const eng::MaterialPtr mat = scene::look::material("PlayerCar");
    auto& look = preview.car->add<CarRenderControl>();
    look.mat = mat;
    engine.frame(1.0 / 60.0);
    const auto normal = draw();
    look.GhostOn();
    const auto ghost = draw();
    // The plain see-through look, for comparison.
    const eng::Color glow = mat->emission;
    mat->emission = {0.0f, 0.0f, 0.0f, 0.0f};
    const auto plain = draw();
    mat->emission = glow;
    look.GhostOff();
    EXPECT_TRUE(draw() == normal) << "the normal look must be restored pixel for pixel";

    const Rect r = carRect(0.25);
    const Rgb g = mean(ghost, r.x0, r.y0, r.x1, r.y1), p = mean(plain, r.x0, r.y0, r.x1, r.y1);
    const Rgb n = mean(normal, r.x0, r.y0, r.x1, r.y1);
    EXPECT_GT(g.r + g.g + g.b, p.r + p.g + p.b + 90.0) << "brighter than the car merely see-through";
    EXPECT_GT(g.b, g.r + 20.0) << "a cyan glow, whatever the car's colour";
    EXPECT_GT(g.distance(n), 90.0) << "unlike the normal car";
}

TEST_F(Frame, FarFromTheOriginTheFrameIsTheSame) {
    buildPreview(1);
    const auto nearOrigin = draw();
    // Some 16,700 km down the road, where a float keeps only whole metres; a
    // whole number of dash periods (11.5 m), so the markings line up too.
    const double shift = 11.5 * 1458000.0;
    std::vector<eng::Object*> roots;
    engine.scene().forEachObject([&](eng::Object& o) {
        if (!o.parent()) roots.push_back(&o);
    });
    for (eng::Object* o : roots) o->setPosition(o->position() + eng::Vec3(0.0, 0.0, shift));
    const auto far = draw();
    int off = 0;
    for (std::size_t i = 0; i < far.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(far[i + c]) - int(nearOrigin[i + c])) > 3) {
                ++off;
                break;
            }
    EXPECT_LT(off, kW * kH / 2000) << off << " pixels changed far down the road";
}

// Software GL's rasterisers get the frame in pieces while it is being
// drawn, not only at the swap: the frame rate there relies on it (see
// bench/render_fps.sh). A GPU's driver is left to hand over on its own.
TEST_F(Frame, SoftwareGlGetsTheFrameInPiecesWhileItIsDrawn) {
    buildPreview(1);
    draw();
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string gl = name ? name : "";
    const bool software = eng::softwareGl(gl);
    const eng::RenderStats& st = renderer->stats();
    ASSERT_GT(st.triangles, 6000u) << "the city's full road";
    if (software)
        EXPECT_GE(st.handOvers, 3) << st.triangles << " triangles in " << gl;
    else
        EXPECT_EQ(st.handOvers, 0) << gl;
}

TEST(FrameAxes, WorldRightShowsOnTheRightOfTheScreen) {
    std::string why;
    if (!glWindow(why)) GTEST_SKIP() << "no GL context: " << why;
    eng::Engine engine;
    eng::Scene& s = engine.scene();
    s.create("Camera").add<eng::Camera>();  // at the origin, looking along +z
    eng::Object& marker = s.create("Marker");
    marker.setPosition({5.0, -1.0, 20.0});
    auto& mr = marker.add<eng::MeshRenderer>();
    mr.mesh = scene::look::box({2.0, 2.0, 2.0}, {0.0f, 1.0f, 0.0f, 1.0f});
    mr.material = std::make_shared<eng::Material>();
    mr.material->shading = eng::shading::kUnlit;
    engine.begin();
    std::string error;
    auto renderer = eng::Renderer::create(s, error);
    ASSERT_TRUE(renderer) << error;
    eng::RenderEnvironment env;
    env.fogStart = 500.0;
    env.fogEnd = 900.0;
    renderer->setEnvironment(env);
    auto target = eng::OffscreenTarget::create(kW, kH, 0, error);
    ASSERT_TRUE(target) << error;
    renderer->render(kW, kH, target->framebuffer());
    const auto px = target->readPixels();
    int left = 0, right = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * kW + x) * 4;
            if (px[i + 1] > 200 && px[i] < 60 && px[i + 2] < 60) (x < kW / 2 ? left : right)++;
        }
    EXPECT_GT(right, 100);
    EXPECT_EQ(left, 0);
}

}  // namespace

namespace {

// A camera looking down the road from z = 0 and red blocks to place before
// it, clear of the fog, drawn frame by frame as the game draws them.
struct FadeStage {
    FadeStage() {
        std::string why;
        if (!glWindow(why)) return;
        std::string error;
        target = eng::OffscreenTarget::create(kW, kH, 0, error);
        EXPECT_TRUE(target) << error;
        cam.setPosition({0.0, 2.0, 0.0});
        cam.add<eng::Camera>().fieldOfView = 50.0;
    }
    eng::Object& block(const char* name, double z) {
        eng::Object& b = engine.scene().create(name);
        b.setPosition({0.0, 0.0, z});
        auto& mr = b.add<eng::MeshRenderer>();
        mr.mesh = scene::look::box({6.0, 6.0, 6.0}, eng::Color{0.9f, 0.1f, 0.1f, 1.0f});
        mr.material = std::make_shared<eng::Material>();
        return b;
    }
    void begin() {
        engine.begin();
        std::string error;
        renderer = eng::Renderer::create(engine.scene(), error);
        ASSERT_TRUE(renderer) << error;
        env.fogStart = 200.0;  // a block 40 m ahead stands clear of the fog
        renderer->setEnvironment(env);
    }
    // The next frame's colour where a block 40 m ahead of the camera shows.
    Rgb frame() {
        engine.frame(1.0 / 60.0);
        renderer->render(kW, kH, target->framebuffer());
        const auto px = target->readPixels();
        const std::size_t i = (static_cast<std::size_t>(kH / 2 + 8) * kW + kW / 2) * 4;
        return Rgb{double(px[i]), double(px[i + 1]), double(px[i + 2])};
    }
    Rgb fog() const { return {env.skyHorizon.r * 255.0, env.skyHorizon.g * 255.0, env.skyHorizon.b * 255.0}; }

    eng::Engine engine;
    eng::Object& cam = engine.scene().create("Cam");
    std::unique_ptr<eng::OffscreenTarget> target;
    std::unique_ptr<eng::Renderer> renderer;
    eng::RenderEnvironment env;
};

// A pooled object put anew in full view fades in through the fog instead of
// appearing from one frame to the next; one that stays where it is does not.
TEST(FrameFade, AnObjectPlacedAnewFadesInThroughTheFog) {
    std::string why;
    if (!glWindow(why)) GTEST_SKIP() << "no GL context: " << why;
    FadeStage st;
    eng::Object& block = st.block("Block", -200.0);  // parked behind the camera
    st.begin();
    st.frame();
    block.setPosition({0.0, 0.0, 40.0});  // placed ahead, in full view
    std::vector<Rgb> seen;
    for (int f = 0; f < 70; ++f) seen.push_back(st.frame());
    const Rgb fog = st.fog();
    const double total = seen.back().distance(fog);
    ASSERT_GT(total, 150.0) << "the block shows in the end";
    EXPECT_LT(seen.front().distance(fog), 0.1 * total) << "the first frame shows little of it";
    for (std::size_t f = 1; f < seen.size(); ++f)
        EXPECT_LT(seen[f].distance(seen[f - 1]), 0.1 * total) << "frame " << f << ": no sudden appearance";
    // Standing still, it stays as it is.
    EXPECT_LT(st.frame().distance(seen.back()), 2.0);
}

// A new run puts the camera back at the start: the picture cuts to a part of
// the road that was there all along, and shows it at once, as the first
// frame of the game does. What is placed anew after the cut still fades in.
TEST(FrameFade, ACutOfTheCameraShowsWhatIsThereAtOnce) {
    std::string why;
    if (!glWindow(why)) GTEST_SKIP() << "no GL context: " << why;
    FadeStage st;
    st.block("AtTheStart", 40.0);
    st.block("FarAhead", 340.0);
    eng::Object& pooled = st.block("Pooled", -200.0);
    st.begin();
    st.cam.setPosition({0.0, 2.0, 300.0});
    st.frame();  // the first frame: no fade
    const Rgb shown = st.frame();
    ASSERT_GT(shown.distance(st.fog()), 150.0) << "the block ahead shows";

    st.cam.setPosition({0.0, 2.0, 0.0});  // back at the start
    EXPECT_LT(st.frame().distance(shown), 10.0) << "the block at the start is there at once";

    st.frame();
    st.engine.scene().find("AtTheStart")->hide();
    pooled.setPosition({0.0, 0.0, 40.0});
    EXPECT_LT(st.frame().distance(st.fog()), 0.1 * shown.distance(st.fog())) << "placed after the cut: it fades in";
}

// Another map's scenery comes back where its tile has gone while it was
// hidden: under another sky that is a new world, shown at once like the first
// frame; under the same sky it is an object placed anew, and fades in.
TEST(FrameFade, AWorldShownUnderAnotherSkyIsThereAtOnce) {
    std::string why;
    if (!glWindow(why)) GTEST_SKIP() << "no GL context: " << why;
    const struct {
        const char* name;
        bool newSky;
    } cases[] = {{"another map", true}, {"the same map", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FadeStage st;
        eng::Object& block = st.block("Scenery", 80.0);
        st.begin();
        st.frame();
        block.hide();
        for (double z = 15.0; z <= 300.0; z += 15.0) {  // driving on, no cut
            st.cam.setPosition({0.0, 2.0, z});
            st.frame();
        }
        block.setPosition({0.0, 0.0, 340.0});  // its tile has leapfrogged
        if (c.newSky) {
            eng::RenderEnvironment other = st.env;
            other.skyTop = {0.1f, 0.1f, 0.3f, 1.0f};
            st.renderer->setEnvironment(other);
        }
        block.show();
        const Rgb first = st.frame();
        for (int f = 0; f < 60; ++f) st.frame();
        const Rgb settled = st.frame();
        ASSERT_GT(settled.distance(st.fog()), 150.0) << "the block shows in the end";
        if (c.newSky)
            EXPECT_LT(first.distance(settled), 10.0) << "there at once";
        else
            EXPECT_LT(first.distance(st.fog()), 0.1 * settled.distance(st.fog())) << "it fades in";
    }
}

}  // namespace

namespace {

// A camera at `at` looking along +z, down by `pitchDeg` (up when negative),
// with the default field of view of 60 degrees unless given.
eng::Object& addCamera(eng::Scene& s, eng::Vec3 at, double pitchDeg = 0.0, double fovDeg = 60.0) {
    eng::Object& cam = s.create("Camera");
    cam.setPosition(at);
    cam.setRotation(eng::quatFromEuler({pitchDeg, 0.0, 0.0}));
    cam.add<eng::Camera>().fieldOfView = fovDeg;
    return cam;
}

// An unlit mesh in the scene, and a renderer for it with the fog far off.
eng::MeshRenderer& unlitMesh(eng::Object& o, const eng::MeshPtr& mesh) {
    auto& mr = o.add<eng::MeshRenderer>();
    mr.mesh = mesh;
    mr.material = std::make_shared<eng::Material>();
    mr.material->shading = eng::shading::kUnlit;
    return mr;
}

std::unique_ptr<eng::Renderer> farFogRenderer(eng::Scene& s, std::string& error) {
    auto renderer = eng::Renderer::create(s, error);
    if (!renderer) return renderer;
    eng::RenderEnvironment env;
    env.fogStart = 500.0;
    env.fogEnd = 900.0;
    renderer->setEnvironment(env);
    return renderer;
}

// A second of frames, past the fade of an object placed anew.
void settle(eng::Engine& engine, eng::Renderer& renderer, eng::OffscreenTarget& target) {
    for (int f = 0; f < 60; ++f) {
        engine.frame(1.0 / 60.0);
        renderer.render(kW, kH, target.framebuffer());
    }
}

// A mesh with a simpler look of its own shows that look once it is small on
// screen, and itself when near.
class FrameDistantLook : public rendertest::OffscreenTest {};

TEST_F(FrameDistantLook, TheSimplerLookShowsOnlyWhenSmallOnScreen) {
    std::string error;
    eng::Engine engine;
    eng::Scene& s = engine.scene();
    s.create("Cam").add<eng::Camera>().fieldOfView = 60.0;
    auto near = std::const_pointer_cast<eng::Mesh>(scene::look::box({4.0, 4.0, 4.0}, {1.0f, 0.0f, 0.0f, 1.0f}));
    auto full = std::make_shared<eng::Mesh>(*near);
    full->distant = scene::look::box({4.0, 4.0, 4.0}, {0.0f, 1.0f, 0.0f, 1.0f});
    full->distantPixels = 20.0f;  // the box's radius (3.5 m) at ~27 m in 180 rows
    eng::Object& block = s.create("Block");
    unlitMesh(block, full);
    engine.begin();
    auto renderer = farFogRenderer(s, error);
    ASSERT_TRUE(renderer) << error;
    struct Case {
        double z;
        bool red, green;
    };
    for (const Case& c : {Case{12.0, true, false}, Case{60.0, false, true}}) {
        SCOPED_TRACE(c.z);
        block.setPosition({0.0, -2.0, c.z});
        settle(engine, *renderer, *target);
        const auto px = target->readPixels();
        const std::size_t i = (static_cast<std::size_t>(kH / 2) * kW + kW / 2) * 4;
        EXPECT_EQ(px[i] > 200 && px[i + 1] < 60, c.red) << int(px[i]) << " " << int(px[i + 1]);
        EXPECT_EQ(px[i + 1] > 200 && px[i] < 60, c.green) << int(px[i]) << " " << int(px[i + 1]);
    }
}

// A sun low on the horizon: the part of its disc the ground covers is not
// drawn at all, and every part the ground leaves open still is, right down
// to the ground's far edge (which lies below the horizon when seen from
// above).
class FrameSky : public rendertest::OffscreenTest {};

TEST_F(FrameSky, ASunOnTheHorizonShowsDownToTheFarEdgeOfTheGround) {
    std::string error;
    eng::Engine engine;
    eng::Scene& s = engine.scene();
    addCamera(s, {0.0, 30.0, 0.0}, 0.0, 50.0);  // looking along +z from high up
    engine.begin();
    auto renderer = eng::Renderer::create(s, error);
    ASSERT_TRUE(renderer) << error;
    eng::RenderEnvironment env;
    env.skyTop = env.skyHorizon = {0.1f, 0.2f, 0.6f, 1.0f};
    env.ground = {0.1f, 0.5f, 0.1f, 1.0f};
    env.sunDisc = {1.0f, 1.0f, 1.0f, 1.0f};
    env.sunDiscSize = 5.0;                                          // degrees of radius
    env.sunDiscDirection = {0.0, std::tan(1.0 * 3.14159265 / 180.0), 1.0};  // 1 degree up
    renderer->setEnvironment(env);
    engine.frame(1.0 / 60.0);
    renderer->render(kW, kH, target->framebuffer());
    const auto px = target->readPixels();
    auto white = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)) * 4;
        return px[i] > 200 && px[i + 1] > 200 && px[i + 2] > 200;
    };
    // The ground's far edge, straight ahead: 0.85 of the far clip away.
    eng::Vec2 edge, horizon;
    ASSERT_TRUE(renderer->worldToPixel({0.0, 0.0, 850.0}, edge));
    ASSERT_TRUE(renderer->worldToPixel({0.0, 30.0, 850.0}, horizon));
    const int x = kW / 2, edgeRow = static_cast<int>(edge.y), horizonRow = static_cast<int>(horizon.y);
    ASSERT_GT(std::abs(edgeRow - horizonRow), 4) << "the edge lies well below the horizon";
    // Rows counted from the top or the bottom: whichever, the sun's lowest
    // white row is the one next to the ground's edge.
    const int down = edgeRow > horizonRow ? 1 : -1;
    int lowest = horizonRow;
    while (lowest + down >= 0 && lowest + down < kH && white(x, lowest + down)) lowest += down;
    EXPECT_TRUE(white(x, horizonRow)) << "the sun's disc at the horizon";
    EXPECT_LE(std::abs(lowest - edgeRow), 1) << "the disc shows down to the ground's edge at row " << edgeRow
                                              << ", not only to row " << lowest;
}

}  // namespace

namespace {

// A mesh's part behind one of its solids is left out while the solid hides
// all of it from the camera, and is drawn the moment any of it shows: over
// the solid from higher up, past its side, or sticking out of it where it
// runs into the solid. What the frame shows is the same as with no parts.
class FrameParts : public rendertest::OffscreenTest {};

TEST_F(FrameParts, APartIsLeftOutOnlyWhileASolidHidesAllOfIt) {
    std::string error;
    const eng::Color grey{0.5f, 0.5f, 0.5f, 1.0f}, red{1.0f, 0.0f, 0.0f, 1.0f};
    // A red quad facing the camera at z, from x = -3 to x1, behind or in a
    // block from z 20 to 30 and x -6 to 6.
    // The same with the block as a solid but no part shows what the solid
    // leaves out of the other pieces; with neither, what the frame must show.
    auto build = [&](bool withPart, bool withSolid, float z, float x1) {
        scene::look::MeshBuilder mb;
        mb.box({0.0f, -0.5f, 50.0f}, {10.0f, 1.0f, 100.0f}, grey);  // long enough to be cut into pieces
        mb.box({0.0f, 5.0f, 25.0f}, {12.0f, 10.0f, 10.0f}, grey);
        if (withSolid) mb.addSolid({-6.0f, 0.0f, 20.0f}, {6.0f, 10.0f, 30.0f});
        if (withPart) mb.usePart(mb.addPart());
        mb.quadToward({-3.0f, 0.5f, z}, {x1, 0.5f, z}, {x1, 8.0f, z}, {-3.0f, 8.0f, z}, {0, 0, -1}, red);
        return mb.build(withPart ? "parted" : "whole");
    };
    struct Case {
        const char* what;
        eng::Vec3 eye;
        double pitchDeg;
        float z, x1;
        bool shows;
    };
    const Case cases[] = {
        {"low, straight behind the solid", {0.0, 4.0, 0.0}, 0.0, 50.0f, 3.0f, false},
        {"high enough to see over it", {0.0, 30.0, 0.0}, 25.0, 50.0f, 3.0f, true},
        {"far enough aside to see past it", {14.0, 4.0, 0.0}, 0.0, 50.0f, 3.0f, true},
        {"in the solid's far end", {2.0, 4.0, 0.0}, 0.0, 29.0f, 5.5f, false},
        {"in its far end and out past its side", {2.0, 4.0, 0.0}, 0.0, 29.0f, 9.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const eng::MeshPtr meshes[3] = {build(true, true, c.z, c.x1), build(false, true, c.z, c.x1),
                                        build(false, false, c.z, c.x1)};
        ASSERT_EQ(meshes[0]->parts.size(), 1u);
        std::vector<std::uint8_t> frames[3];
        std::size_t triangles[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            eng::Engine engine;
            eng::Scene& s = engine.scene();
            addCamera(s, c.eye, c.pitchDeg);
            unlitMesh(s.create("Mesh"), meshes[k]);
            engine.begin();
            auto renderer = farFogRenderer(s, error);
            ASSERT_TRUE(renderer) << error;
            settle(engine, *renderer, *target);
            frames[k] = target->readPixels();
            triangles[k] = renderer->stats().triangles;
        }
        int redPixels = 0;
        for (std::size_t i = 0; i + 3 < frames[0].size(); i += 4) redPixels += frames[0][i] > 200 && frames[0][i + 1] < 60;
        EXPECT_EQ(redPixels > 0, c.shows) << redPixels << " red pixels";
        EXPECT_TRUE(frames[0] == frames[2]) << "the same picture as the mesh without parts or solids";
        EXPECT_EQ(triangles[0] + (c.shows ? 0 : 2), triangles[1]) << "the hidden part's two triangles are not drawn";
    }
}

}  // namespace

namespace {

// The ground and the sky dome the renderer makes each frame cover the whole
// picture between them: below the horizon every pixel is ground, high above
// it every pixel is the dome's, and the clear colour shows nowhere.
class FrameWorld : public rendertest::OffscreenTest {};

TEST_F(FrameWorld, TheGroundAndTheSkyLeaveNoGap) {
    std::string error;
    eng::Engine engine;
    eng::Scene& s = engine.scene();
    addCamera(s, {0.0, 2.0, 0.0});  // looking level along +z
    engine.begin();
    auto renderer = eng::Renderer::create(s, error);
    ASSERT_TRUE(renderer) << error;
    eng::RenderEnvironment env;
    env.skyHorizon = {1.0f, 0.0f, 0.0f, 1.0f};  // the clear colour: red
    env.skyTop = {0.0f, 0.0f, 1.0f, 1.0f};
    env.ground = {0.0f, 0.8f, 0.0f, 1.0f};
    env.fogStart = 5000.0;
    env.fogEnd = 6000.0;
    renderer->setEnvironment(env);
    engine.frame(1.0 / 60.0);
    renderer->render(kW, kH, target->framebuffer());
    const auto px = target->readPixels();
    int notGround = 0, cleared = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)) * 4;
            const bool high = y < kH * 15 / 100, low = y > kH * 65 / 100;  // rows from the top
            if (low && !(px[i + 1] > 150 && px[i] < 60)) ++notGround;
            if (high && px[i] > 200 && px[i + 2] < 60) ++cleared;
        }
    EXPECT_EQ(notGround, 0) << "pixels below the horizon that are not ground";
    EXPECT_EQ(cleared, 0) << "pixels high in the sky left in the clear colour";
}

}  // namespace

namespace {

// The parts and solids the maps' ground tiles declare never change what a
// camera on the road sees: three tiles end to end, drawn from low, high and
// the third view's height at points all along the middle tile, come out the
// same as the same tiles with no parts or solids.
class FrameScenery : public rendertest::OffscreenTest {};

TEST_F(FrameScenery, ThePartsLeftOutNeverShow) {
    std::string error;
    for (int map : {1, 5, 6, 7, 9}) {
        const eng::MeshPtr tile = scene::look::groundScenery(map);
        ASSERT_FALSE(tile->solids.empty()) << "map " << map;
        auto whole = std::make_shared<eng::Mesh>(*tile);
        whole->parts.clear();
        whole->solids.clear();
        struct View {
            double height, pitchDeg;
        };
        for (const View v : {View{3.2, 8.0}, View{8.0, 24.0}, View{24.0, 48.0}})
            for (double z = 0.0; z < scene::look::kTileLength; z += 37.0) {
                SCOPED_TRACE(testing::Message() << "map " << map << ", camera " << v.height << " m up at z " << z);
                std::vector<std::uint8_t> frames[2];
                for (int k = 0; k < 2; ++k) {
                    eng::Engine engine;
                    eng::Scene& s = engine.scene();
                    addCamera(s, {0.0, v.height, scene::look::kTileLength + z}, v.pitchDeg);
                    for (int t = 0; t < 3; ++t) {
                        eng::Object& o = s.create("Tile");
                        o.setPosition({0.0, 0.0, t * scene::look::kTileLength});
                        unlitMesh(o, k == 0 ? tile : eng::MeshPtr(whole));
                    }
                    engine.begin();
                    auto renderer = farFogRenderer(s, error);
                    ASSERT_TRUE(renderer) << error;
                    settle(engine, *renderer, *target);
                    frames[k] = target->readPixels();
                }
                EXPECT_TRUE(frames[0] == frames[1]);
            }
    }
}

}  // namespace

namespace {

// Stars are left out where no one can see them (out of view, behind the
// scenery's solids), and nowhere else: every star whose direction is in the
// picture shows there, and beside a wall that hides half the night sky
// every star shows as it does with no wall at all.
class FrameStars : public rendertest::OffscreenTest {};

// A wall over the left half of the picture of a camera at the origin looking
// up along +z, large enough to be cut into pieces, and its solid.
eng::MeshPtr leftHalfWall() {
    scene::look::MeshBuilder mb;
    mb.box({-100.0f, 150.0f, 41.0f}, {200.0f, 300.0f, 2.0f}, eng::Color{0.2f, 0.2f, 0.2f, 1.0f});
    mb.addSolid({-200.0f, 0.0f, 40.0f}, {0.0f, 300.0f, 42.0f});
    return mb.build("wall");
}

// A black sky and ground with the fog far beyond the wall.
eng::RenderEnvironment darkSky() {
    eng::RenderEnvironment env;
    env.skyHorizon = env.skyTop = env.ground = {0.0f, 0.0f, 0.0f, 1.0f};
    env.fogStart = 5000.0;
    env.fogEnd = 6000.0;
    return env;
}

TEST_F(FrameStars, EveryStarInSightStillShows) {
    std::string error;
    std::vector<std::uint8_t> frames[2];
    for (int k = 0; k < 2; ++k) {
        eng::Engine engine;
        eng::Scene& s = engine.scene();
        eng::Object& cam = addCamera(s, {0.0, 2.0, 0.0}, -35.0);  // looking up
        if (k == 1) unlitMesh(s.create("Wall"), leftHalfWall());
        engine.begin();
        auto renderer = eng::Renderer::create(s, error);
        ASSERT_TRUE(renderer) << error;
        eng::RenderEnvironment env = darkSky();
        env.stars = 1.0;
        renderer->setEnvironment(env);
        settle(engine, *renderer, *target);
        frames[k] = target->readPixels();
        if (k == 1) continue;
        int inView = 0, missing = 0;
        for (const glm::vec3& d : eng::world::starDirections()) {
            eng::Vec2 at;
            if (!renderer->worldToPixel(cam.position() + eng::Vec3(d) * 500.0, at)) continue;
            const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
            if (x < 2 || y < 2 || x >= kW - 2 || y >= kH - 2) continue;
            ++inView;
            bool lit = false;
            // Rows counted from the top or the bottom: either.
            for (int row : {y, kH - 1 - y})
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        lit = lit || frames[0][(static_cast<std::size_t>(row + dy) * kW + static_cast<std::size_t>(x + dx)) * 4] > 40;
            missing += !lit;
        }
        EXPECT_GT(inView, 3);
        EXPECT_EQ(missing, 0) << "of " << inView << " stars in view";
    }
    int starPixels = 0, differing = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = kW / 2 + 4; x < kW; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)) * 4;
            starPixels += frames[0][i] > 40;
            differing += frames[0][i] != frames[1][i] || frames[0][i + 1] != frames[1][i + 1] || frames[0][i + 2] != frames[1][i + 2];
        }
    EXPECT_GT(starPixels, 0) << "stars in the right half of the sky";
    EXPECT_EQ(differing, 0) << "pixels beside the wall that differ from the sky with no wall";
}

// The sky is left out only where the solids of the frame being drawn hide
// it: in the first frame after a wall has gone, all the sky it hid is back.
TEST_F(FrameStars, TheSkyAWallHidShowsTheFrameTheWallGoes) {
    std::string error;
    eng::Engine engine;
    eng::Scene& s = engine.scene();
    addCamera(s, {0.0, 2.0, 0.0}, -35.0);  // looking up
    eng::Object& wall = s.create("Wall");
    unlitMesh(wall, leftHalfWall());
    engine.begin();
    auto renderer = eng::Renderer::create(s, error);
    ASSERT_TRUE(renderer) << error;
    eng::RenderEnvironment env = darkSky();
    env.skyTop = {0.3f, 0.6f, 1.0f, 1.0f};
    renderer->setEnvironment(env);
    settle(engine, *renderer, *target);
    ASSERT_GT(renderer->stats().hiddenQuads, 0u) << "the wall hides some of the sky";
    wall.setPosition({0.0, 0.0, -3000.0});  // far behind the camera
    auto drawOnce = [&] {
        engine.frame(1.0 / 60.0);
        renderer->render(kW, kH, target->framebuffer());
        return target->readPixels();
    };
    const auto first = drawOnce();
    const auto later = drawOnce();
    int differing = 0;
    for (std::size_t i = 0; i < first.size(); i += 4)
        differing += first[i] != later[i] || first[i + 1] != later[i + 1] || first[i + 2] != later[i + 2];
    EXPECT_EQ(differing, 0) << "pixels of the first frame without the wall unlike the next";
}

}  // namespace
