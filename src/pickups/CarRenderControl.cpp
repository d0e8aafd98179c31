/*
 * Settles both shading names once in awake and starts in the normal look; GhostOn and GhostOff
 * then only assign a name.
 */
#include "pickups/CarRenderControl.h"

void CarRenderControl::awake() {
    shader1 = eng::shading::exists(eng::shading::kDiffuse) ? eng::shading::kDiffuse : "";
    shader2 = eng::shading::exists(eng::shading::kTransparent) ? eng::shading::kTransparent : "";
    if (shader1.empty() && mat) shader1 = mat->shading;  // keep whatever the body had
    // Without a transparent shading, GhostOn changes nothing visible.
    if (shader2.empty()) shader2 = shader1;
    GhostOff();
}

void CarRenderControl::GhostOn() {
    if (mat) mat->shading = shader2;
}

void CarRenderControl::GhostOff() {
    if (mat) mat->shading = shader1;
}
