#include "pickups/CarRenderControl.h"

namespace {

// The ghost car lets the road show through and glows a pale cyan of its own,
// so that it reads as a ghost rather than as the car in shadow: blended over
// a dark road, see-through alone only darkens it.
const eng::Color kGhostGlow{0.34f, 0.76f, 1.0f, 1.0f};

}  // namespace

void CarRenderControl::awake() {
    shader1 = eng::shading::exists(eng::shading::kDiffuse) ? eng::shading::kDiffuse : "";
    shader2 = eng::shading::exists(eng::shading::kTransparent) ? eng::shading::kTransparent : "";
    if (shader1.empty() && mat) shader1 = mat->shading;  // keep whatever the body had
    // Without a transparent shading, GhostOn changes nothing visible.
    if (shader2.empty()) shader2 = shader1;
    GhostOff();
}

void CarRenderControl::GhostOn() {
    if (!mat) return;
    if (!ghosted_) emission1 = mat->emission;
    ghosted_ = true;
    mat->shading = shader2;
    mat->emission = kGhostGlow;
}

void CarRenderControl::GhostOff() {
    if (!mat) return;
    if (ghosted_) mat->emission = emission1;
    ghosted_ = false;
    mat->shading = shader1;
}
