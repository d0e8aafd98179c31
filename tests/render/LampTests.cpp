// Each draw gets only the lamps that reach it. A lamp left out where it does
// shine would show as a dark patch in its beam, one handed over in the wrong
// slot as light of the wrong colour: both are checked here, the reach on its
// own and in a drawn frame (which needs a GL context, else it is skipped).
#include "platform/core/Engine.h"
#include "platform/device/Window.h"
#include "render/GlContext.h"
#include "platform/render/LampReach.h"
#include "platform/render/Renderer.h"
#include "scene/Look.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

eng::lamps::Lamp pointLamp(glm::vec3 at, float range) { return {glm::vec4(at, range), glm::vec4(0.0f, 0.0f, 1.0f, -2.0f)}; }

eng::lamps::Lamp spotLamp(glm::vec3 at, float range, glm::vec3 beam, float angleDeg) {
    const float cosHalf = std::cos(glm::radians(angleDeg * 0.5f));
    return {glm::vec4(at, range), glm::vec4(glm::normalize(beam), cosHalf)};
}

TEST(LampReach, ALampReachesWhatItsLightCanTouchAndNothingElse) {
    const eng::lamps::Lamp point = pointLamp({0, 0, 0}, 10.0f);
    // A beam 60 degrees wide along +z: 30 degrees each side of the axis.
    const eng::lamps::Lamp spot = spotLamp({0, 0, 0}, 40.0f, {0, 0, 1}, 60.0f);
    const eng::lamps::Lamp sun{glm::vec4(0, 0, 0, -1.0f), glm::vec4(0, -1, 0, -2.0f)};
    struct Case {
        const char* what;
        const eng::lamps::Lamp& lamp;
        glm::vec3 centre;
        float radius;
        bool reached;
    } cases[] = {
        {"inside a point lamp's range", point, {3, 0, 4}, 0.5f, true},
        {"centre beyond the range, near side within", point, {0, 0, 11}, 2.0f, true},
        {"wholly beyond the range", point, {0, 0, 13}, 2.0f, false},
        {"around the lamp itself", point, {0, 0, 0}, 1.0f, true},
        {"on the beam's axis", spot, {0, 0, 20}, 1.0f, true},
        {"behind the lamp, within its range", spot, {0, 0, -5}, 1.0f, false},
        {"beside the beam, clear of it", spot, {15, 0, 10}, 1.0f, false},
        {"centre outside the beam, its side inside", spot, {8, 0, 10}, 3.0f, true},
        {"in the beam beyond its range", spot, {0, 0, 45}, 2.0f, false},
        {"around a beam's lamp, mostly behind it", spot, {0, 0, -1}, 2.0f, true},
        {"a directional light, anywhere", sun, {500, -20, 900}, 0.1f, true},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::lamps::reaches(c.lamp, c.centre, c.radius), c.reached) << c.what;

    const eng::lamps::Lamp set[] = {point, spot, sun};
    EXPECT_EQ(eng::lamps::reachMask(set, 3, {0, 0, 20}, 1.0f), 0b110u) << "the beam and the sun, not the point lamp";
    EXPECT_EQ(eng::lamps::reachMask(set, 2, {0, 0, 20}, 1.0f), 0b010u) << "only the first `count` lamps count";
}

// Two beams in the dark, red on a box to the left and blue on a box to the
// right, and a third box in neither: each box shows only its own beam's
// colour, and the third stays as dark as with the lamps off.
class LampFrame : public rendertest::OffscreenTest {};

TEST_F(LampFrame, EachBoxShowsTheColourOfTheBeamOnItOnly) {
    constexpr int kW = kWidth, kH = kHeight;
    std::string error;
    eng::Engine engine;
    eng::Scene& s = engine.scene();
    eng::Object& cam = s.create("Camera");
    cam.setPosition({0.0, 3.0, 0.0});  // looking along +z
    cam.add<eng::Camera>().fieldOfView = 50.0;
    auto box = [&](const char* name, eng::Vec3 at) {
        eng::Object& o = s.create(name);
        o.setPosition(at);
        auto& mr = o.add<eng::MeshRenderer>();
        mr.mesh = scene::look::box({2.0, 2.0, 2.0}, eng::Color{0.8f, 0.8f, 0.8f, 1.0f});
        mr.material = std::make_shared<eng::Material>();
    };
    box("Left", {-4.0, 1.0, 20.0});
    box("Right", {4.0, 1.0, 20.0});
    box("Middle", {0.0, 7.0, 20.0});
    auto beam = [&](const char* name, eng::Vec3 from, eng::Color c) -> eng::Light& {
        eng::Object& o = s.create(name);
        o.setPosition(from);  // 4 m in front of its box, looking along +z at it
        auto& l = o.add<eng::Light>();
        l.type = eng::Light::Type::Spot;
        l.color = c;
        l.intensity = 2.0;
        l.range = 15.0;
        l.spotAngle = 90.0;
        return l;
    };
    eng::Light& red = beam("Red", {-4.0, 2.0, 15.0}, {1.0f, 0.0f, 0.0f, 1.0f});
    eng::Light& blue = beam("Blue", {4.0, 2.0, 15.0}, {0.0f, 0.0f, 1.0f, 1.0f});
    engine.begin();
    auto renderer = eng::Renderer::create(s, error);
    ASSERT_TRUE(renderer) << error;
    eng::RenderEnvironment env;
    env.sunColor = {0.0f, 0.0f, 0.0f, 1.0f};
    env.ambientSky = env.ambientGround = {0.1f, 0.1f, 0.1f, 1.0f};
    env.skyTop = env.skyHorizon = {0.0f, 0.0f, 0.0f, 1.0f};
    env.sunDiscSize = 0.0;
    env.fogStart = 500.0;
    env.fogEnd = 900.0;
    renderer->setEnvironment(env);
    struct Rgb {
        int r, g, b;
    };
    auto colourAt = [&](const std::vector<std::uint8_t>& px, eng::Vec3 world) {
        eng::Vec2 p;
        EXPECT_TRUE(renderer->worldToPixel(world, p));
        const std::size_t i = (static_cast<std::size_t>(p.y) * kW + static_cast<std::size_t>(p.x)) * 4;
        return Rgb{px[i], px[i + 1], px[i + 2]};
    };
    // The faces towards the camera, at z 19.
    const eng::Vec3 leftFace{-4.0, 2.0, 19.0}, rightFace{4.0, 2.0, 19.0}, middleFace{0.0, 8.0, 19.0};
    engine.frame(1.0 / 60.0);
    renderer->render(kW, kH, target->framebuffer());
    const auto lit = target->readPixels();
    const Rgb left = colourAt(lit, leftFace), right = colourAt(lit, rightFace), middle = colourAt(lit, middleFace);
    red.setEnabled(false);
    blue.setEnabled(false);
    engine.frame(1.0 / 60.0);
    renderer->render(kW, kH, target->framebuffer());
    const Rgb dark = colourAt(target->readPixels(), middleFace);

    EXPECT_GT(left.r, left.b + 60) << "the left box in the red beam";
    EXPECT_GT(right.b, right.r + 60) << "the right box in the blue beam";
    EXPECT_EQ(middle.r, dark.r) << "the middle box in neither beam";
    EXPECT_EQ(middle.b, dark.b);
}

}  // namespace
