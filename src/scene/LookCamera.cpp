#include "scene/Look.h"

namespace scene::look {

std::vector<eng::Camera::Framing> runCameraFraming(double rigBehind) {
    // Height, distance behind the car, pitch down and vertical field, by
    // screen shape. The road is 33 m across and the rig never moves sideways,
    // so at the car's distance the view must span the road and a car beyond
    // each edge line: on a wide screen that is a low camera well back; held
    // upright, a camera high above, looking down over the car, so that the
    // car stays low in the picture, clear of the sky.
    //
    // How large the car can be: it is 2.2 m wide, and centred on an edge
    // line (x = +-16) it reaches 17.1 m out on that side. With a margin of 3 %
    // of the screen's short side at each side, 94 % of an upright screen's
    // width is left for it, so at the car's depth the view spans at least
    // 2 x 17.1 / 0.94 = 36.4 m, and the car is at most 2.2 / 36.4 = 6 % of the
    // screen wide; a fifth would take a view only 11 m across, which a rig
    // that follows z only cannot give at both edge lines. These keys give
    // 5.7-5.8 % on every shape, upright and wide; a search over height,
    // distance, pitch and field finds at most 5.83 % upright under the same
    // rules (lower third, road width 30 m ahead, a quarter of sky).
    struct Key {
        double aspect, height, distance, pitch, fov;
    };
    static const Key keys[] = {
        {0.40, 36.0, 8.0, 42.0, 120.0}, {0.45, 34.0, 8.0, 44.0, 115.0}, {0.5625, 28.0, 8.0, 40.0, 115.0},
        {0.75, 24.0, 8.0, 42.0, 105.0}, {0.85, 23.0, 8.0, 42.0, 100.0}, {0.95, 19.0, 8.0, 38.0, 105.0},
        {1.00, 18.0, 8.0, 37.0, 105.0},
        // A square screen and wider: a camera behind and above the car, high
        // enough that traffic it has just passed does not hide it.
        {1.00, 19.0, 8.0, 42.0, 100.0}, {1.08, 19.0, 11.0, 38.0, 90.0}, {1.16, 18.0, 13.0, 32.0, 85.0},
        {4.0 / 3.0, 16.0, 11.0, 36.0, 85.0}, {1.45, 14.0, 13.0, 30.0, 80.0}, {1.60, 12.0, 14.0, 30.0, 75.0},
        {16.0 / 9.0, 12.0, 14.0, 28.0, 70.0}, {1.90, 11.0, 15.0, 26.0, 65.0}, {2.10, 10.0, 14.0, 26.0, 65.0},
        {2.40, 8.0, 13.0, 24.0, 65.0}, {2.70, 8.0, 14.0, 24.0, 60.0},
    };
    std::vector<eng::Camera::Framing> out;
    for (const Key& k : keys) out.push_back({k.aspect, eng::Vec3(0.0, k.height, rigBehind - k.distance), k.pitch, k.fov});
    return out;
}

}  // namespace scene::look
