#pragma once
// The world a map shows around its objects: sky, fog, sun, the endless
// ground and road, far scenery. The scene builds one a map; the renderer
// draws it. It lives beside the scene's other state so the scene can
// describe a map without linking the renderer.

#include "platform/core/Math.h"
#include "platform/core/Render.h"
#include "platform/core/Ui.h"

#include <vector>

namespace eng {

struct RenderEnvironment {
    Color skyTop{0.32f, 0.52f, 0.86f, 1.0f};
    Color skyHorizon{0.72f, 0.80f, 0.90f, 1.0f};  // also the colour of the fog
    double fogStart = 60.0;                        // m from the camera
    double fogEnd = 260.0;                         // fully fogged beyond, and not drawn
    Vec3 sunDirection{-0.35, 0.8, 0.5};            // towards the sun
    Color sunColor{1.0f, 0.96f, 0.88f, 1.0f};
    Color ambientSky{0.42f, 0.46f, 0.55f, 1.0f};   // light from above
    Color ambientGround{0.25f, 0.24f, 0.22f, 1.0f};  // light from below
    Color sunDisc{1.0f, 0.98f, 0.9f, 1.0f};        // the sun (or moon) seen in the sky
    double sunDiscSize = 2.0;                       // degrees of radius; 0: no disc
    // Where the disc shows; zero: along sunDirection. The light can come from
    // behind the camera (lit faces read better) while the disc sits ahead.
    Vec3 sunDiscDirection{0.0};
    double stars = 0.0;                             // 0..1

    // A ground plane at y = 0 that follows the camera and never ends.
    Color ground{0.36f, 0.52f, 0.30f, 1.0f};
    // Stripes of other ground along z, each from x `from` to x `to` (sea,
    // fields); at most four.
    struct Band {
        double from, to;
        Color color;
    };
    std::vector<Band> bands;
    // Glowing grid lines on the ground beside the road, every `gridSpacing` m
    // from x = 0 and z = 0; 0: none.
    double gridSpacing = 0.0;
    Color gridColor{0.0f, 0.0f, 0.0f, 1.0f};

    // An endless road on that ground along z.
    struct Road {
        bool enabled = false;
        double left = -17.1, right = 16.2;  // x of its edges
        Color surface{0.23f, 0.23f, 0.25f, 1.0f};
        Color shoulder{0.5f, 0.5f, 0.5f, 1.0f};
        double shoulderWidth = 0.0;  // m outside each edge
        Color line{0.92f, 0.92f, 0.88f, 1.0f};  // above 1 glows
        double lineWidth = 0.22;
        std::vector<double> dashedLines;  // x of each dashed line (at most 8)
        std::vector<double> solidLines;   // x of each solid line (at most 4)
        double dashPeriod = 11.5;         // z repeat of the dashes, from z = 0
        double dashLength = 4.5;
    } road;

    // Far scenery (mountains, a skyline) that moves with the camera, modelled
    // around the origin at `horizonRadius` and drawn at 80 % of the far clip.
    MeshPtr horizon;
    double horizonRadius = 1000.0;
    double horizonFog = 0.5;  // how far it fades into the fog colour
};

}  // namespace eng
