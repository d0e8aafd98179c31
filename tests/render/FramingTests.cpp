// The run camera frames the road for the screen's shape: the car stays whole
// and clear of the steering circles at both edge lines on every shape, and a
// phone held upright sees the car low in the picture and as large as that
// allows, the road's width ahead and little sky.
#include "integration/PlayFixture.h"

#include "platform/core/Render.h"
#include "platform/core/UiLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Projects the car's corner points through the camera framing computed for six screen shapes and
// checks where they land in pixels. The corners are collected once from the car's meshes, then for
// each shape a View is built from the framing and the camera's parent, and the projected points
// are gathered in a Box. That Box is compared with the screen margins and with the steering
// circles, which are laid out again for each shape. Shapes taller than wide go through further
// checks on the car's height in the picture, the road ahead and the horizon.
struct Screen {
    const char* name;
    int w, h;
};

// Where world points land on the screen through a framed camera, as the
// renderer draws them: pixels from the top left.
struct View {
    eng::Vec3 pos;
    eng::Quat rot;
    double tanHalf, aspect;
    int w, h;
    // Pinhole projection with the vertical half angle. A point straight ahead lands at (w/2, h/2),
    // and one with d.x equal to d.z * tanHalf * aspect lands on the right border, x = w. The y
    // term is subtracted because pixels count downwards.
    bool toPixel(const eng::Vec3& p, eng::Vec2& px) const {
        const eng::Vec3 d = glm::inverse(rot) * (p - pos);  // x right, y up, z forward
        // At or behind the camera the division would blow up or mirror the point, so px is left
        // untouched and the caller must check the result.
        if (d.z <= 0.01) return false;
        px.x = (0.5 + 0.5 * d.x / (d.z * tanHalf * aspect)) * w;
        px.y = (0.5 - 0.5 * d.y / (d.z * tanHalf)) * h;
        return true;
    }
};

// Starts inside out, so the first added point sets all four sides. While empty it overlaps
// nothing, and rectangles that merely touch do not overlap either.
struct Box {
    double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
    void add(eng::Vec2 p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    bool overlaps(const eng::UiRect& r) const { return x0 < r.x + r.w && x1 > r.x && y0 < r.y + r.h && y1 > r.y; }
};

// The corners of every shown mesh of the car, in the world.
std::vector<eng::Vec3> carCorners(eng::Object& player) {
    std::vector<eng::Vec3> out;
    std::vector<eng::MeshRenderer*> meshes;
    player.getAllInChildren(meshes);
    for (auto* mr : meshes) {
        if (!mr->mesh) continue;
        const eng::Mat4 m = mr->object().localToWorld();
        const glm::vec3 lo = mr->mesh->boundsMin, hi = mr->mesh->boundsMax;
        // The three bits of i pick the high or low bound per axis: i = 5 gives hi.x, lo.y, hi.z.
        for (int i = 0; i < 8; ++i)
            out.emplace_back(m * glm::dvec4((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z, 1.0));
    }
    return out;
}

TEST(Framing, TheWholeCarStaysInViewAtBothEdgeLinesOnEveryScreenShape) {
    it::Play p({5, true, false}, "framing");
    ASSERT_TRUE(p.ok) << p.error;
    p.runFor(1.0);
    eng::Object* camObj = p.named("Camera_1_Main");
    ASSERT_NE(camObj, nullptr);
    const eng::Camera& cam = *camObj->get<eng::Camera>();
    const std::vector<eng::Vec3> corners = carCorners(*p.player);
    ASSERT_GE(corners.size(), 8u);
    const eng::Vec3 car = p.player->position();

    const Screen screens[] = {{"4:3", 1024, 768},   {"16:9", 1280, 720},  {"21:9", 2520, 1080},
                              {"3:4", 768, 1024},   {"9:16", 720, 1280},  {"9:20", 720, 1600}};
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        const double aspect = static_cast<double>(s.w) / s.h;
        eng::Camera::Framing f{};
        ASSERT_TRUE(cam.framedAt(aspect, f));
        const eng::Object& rig = *camObj->parent();
        const View v{eng::Vec3(rig.localToWorld() * glm::dvec4(f.localPosition, 1.0)),
                     rig.rotation() * eng::quatFromEuler(eng::Vec3(f.pitch, 0.0, 0.0)),
                     std::tan(0.5 * f.fieldOfView * eng::kDegToRad), aspect, s.w, s.h};

        p.devices->setScreen(s.w, s.h);
        eng::UiLayout& layout = p.devices->ui().layout();
        layout.update();
        eng::UiRect circles[2];
        ASSERT_TRUE(layout.rectOf(*p.named("ButtonLeftLook"), circles[0]));
        ASSERT_TRUE(layout.rectOf(*p.named("ButtonRightLook"), circles[1]));
        const double margin = 0.03 * std::min(s.w, s.h);

        for (double edge : {Car::kLeftEdge, Car::kRightEdge}) {
            Box b;
            for (const eng::Vec3& c : corners) {
                eng::Vec2 px;
                ASSERT_TRUE(v.toPixel(c + eng::Vec3(edge - car.x, 0.0, 0.0), px));
                b.add(px);
            }
            EXPECT_GE(b.x0, margin) << "edge " << edge;
            EXPECT_LE(b.x1, s.w - margin) << "edge " << edge;
            EXPECT_GE(b.y0, margin) << "edge " << edge;
            EXPECT_LE(b.y1, s.h - margin) << "edge " << edge;
            for (const eng::UiRect& r : circles) EXPECT_FALSE(b.overlaps(r)) << "under a steering circle at edge " << edge;
        }
        if (aspect >= 1.0) continue;

        // Held upright.
        Box mid;
        for (const eng::Vec3& c : corners) {
            eng::Vec2 px;
            ASSERT_TRUE(v.toPixel(c, px));
            mid.add(px);
        }
        EXPECT_GE(0.5 * (mid.y0 + mid.y1), s.h * 2.0 / 3.0) << "the car sits in the lower third";
        // As large as a view that keeps it whole at both edge lines allows
        // (about 6 %, see the framing keys).
        EXPECT_GE((mid.x1 - mid.x0) / s.w, 0.055) << "the car's share of the screen's width";
        eng::Vec2 left, right;
        ASSERT_TRUE(v.toPixel({Car::kLeftEdge, 0.0, car.z + 30.0}, left));
        ASSERT_TRUE(v.toPixel({Car::kRightEdge, 0.0, car.z + 30.0}, right));
        EXPECT_GE(left.x, 0.0) << "the road's left edge 30 m ahead";
        EXPECT_LE(right.x, s.w) << "the road's right edge 30 m ahead";
        eng::Vec2 horizon;
        ASSERT_TRUE(v.toPixel({v.pos.x, 0.0, v.pos.z + 1e6}, horizon));
        EXPECT_LE(horizon.y, 0.25 * s.h) << "sky above the horizon";
    }
}

}  // namespace
