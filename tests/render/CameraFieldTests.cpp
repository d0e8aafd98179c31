// The game's cameras are framed for a wide screen; narrower screens widen the
// view vertically so that the road stays in view across its whole width.
#include "platform/core/Math.h"
#include "platform/core/Render.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Half the view's width at distance 1, for a vertical field in degrees.
double halfWidth(double verticalDegrees, double aspect) { return std::tan(0.5 * verticalDegrees * eng::kDegToRad) * aspect; }

struct FieldCase {
    const char* screen;
    double aspect;
    bool keepsWidth;  // the view is as wide as on the 16:9 screen
    bool capped;      // the vertical field stops at the widest allowed
};

TEST(CameraField, NarrowScreensKeepTheWidthOfTheWideOneUpToTheWidestField) {
    eng::Camera cam;
    cam.fieldOfView = 60.0;
    cam.narrowestAspect = 16.0 / 9.0;
    cam.widestFieldOfView = 120.0;
    const double wide = halfWidth(60.0, 16.0 / 9.0);
    const FieldCase cases[] = {
        {"21:9 monitor", 21.0 / 9.0, false, false},
        {"16:9 monitor", 16.0 / 9.0, true, false},
        {"4:3 tablet", 4.0 / 3.0, true, false},
        {"upright tablet 3:4", 3.0 / 4.0, true, false},
        {"upright phone 9:16", 9.0 / 16.0, false, true},
        {"upright phone 9:21", 9.0 / 21.0, false, true},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.screen);
        const double v = cam.verticalFieldOfView(c.aspect);
        EXPECT_GE(v, 60.0);
        EXPECT_LE(v, 120.0);
        if (c.keepsWidth) {
            EXPECT_NEAR(halfWidth(v, c.aspect), wide, 1e-9);
        }
        if (c.capped) {
            EXPECT_DOUBLE_EQ(v, 120.0);
        }
        if (c.aspect > 16.0 / 9.0) {
            EXPECT_DOUBLE_EQ(v, 60.0);
        }
    }
}

TEST(CameraField, WithoutANarrowestShapeTheVerticalFieldIsFixed) {
    eng::Camera cam;
    cam.fieldOfView = 55.0;
    for (double aspect : {0.5, 1.0, 16.0 / 9.0, 3.0}) EXPECT_DOUBLE_EQ(cam.verticalFieldOfView(aspect), 55.0);
    // A cap below the camera's own field never narrows it.
    cam.narrowestAspect = 16.0 / 9.0;
    cam.widestFieldOfView = 40.0;
    EXPECT_DOUBLE_EQ(cam.verticalFieldOfView(0.5), 55.0);
}

}  // namespace
