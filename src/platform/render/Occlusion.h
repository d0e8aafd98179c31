#pragma once
// A coarse picture of how far off the solids of the frame lie, so that a
// piece of scenery wholly behind them can be left out before the GPU sees
// it: a software GL pays for every pixel it covers, hidden or not, and a
// city tower behind the row of shops along the road is mostly hidden.
//
// The map is a grid of cells over the screen. A cell holds the depth (clip
// w, the distance along the view) of the farthest point of the nearest
// solid that covers all of the cell, or nothing. It errs only one way: a
// cell holds a depth only where a solid is certainly in front, so a box it
// says is hidden is hidden. Positions are relative to the camera, whose eye
// is at the origin, as everything the renderer draws.

#include "platform/core/Math.h"

#include <vector>

namespace eng {

class OcclusionMap {
public:
    // A fresh map for the frame: `viewProj` takes camera-relative positions
    // to clip space; the grid is `columns` x `rows` cells.
    void reset(const glm::mat4& viewProj, int columns, int rows);

    // A solid: the box [lo, hi] of a mesh put in the picture by `toCamera`
    // (mesh space to camera-relative). Shrunk by a hair, so that what just
    // grazes its edge stays. A solid that reaches behind the eye's plane is
    // left out of the map, and so is one the solids added before it hide
    // (added nearest first, most of a street's are).
    void addBox(const glm::mat4& toCamera, glm::vec3 lo, glm::vec3 hi);

    // Whether all of the box [lo, hi] (mesh space, through `toCamera`) lies
    // behind the solids added so far, wherever it is on screen. A box that
    // reaches behind the eye's plane or off the screen entirely is not.
    bool hides(const glm::mat4& toCamera, glm::vec3 lo, glm::vec3 hi) const;

    // A box on screen: the bounds of its corners there, and its nearest clip
    // w (w is linear in position, so the nearest point of a box is a corner).
    struct OnScreen {
        float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f, nearest = 1e30f;
    };

private:
    bool covered(const OnScreen& box) const;  // every cell under it holds a solid nearer

    glm::mat4 viewProj_{1.0f};
    glm::vec4 wRow_{0.0f};  // clip w as a function of a position
    int cols_ = 0, rows_ = 0, solids_ = 0;
    // The ray through the grid's bottom left corner, and from one corner to
    // the next: the rays are linear across the screen.
    glm::vec3 rayBase_{0.0f}, rayDx_{0.0f}, rayDy_{0.0f};
    std::vector<float> depth_;     // per cell, row from the bottom; huge where no solid covers all of it
    std::vector<float> scratch_;   // a solid's depth at the grid corners of its rectangle
};

}  // namespace eng
