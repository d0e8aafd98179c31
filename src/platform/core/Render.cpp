#include "platform/core/Render.h"

#include "platform/core/DrawnPose.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

bool softwareGl(const std::string& glRenderer) {
    for (const char* name : {"llvmpipe", "softpipe", "swrast"})
        if (glRenderer.find(name) != std::string::npos) return true;
    return false;
}

void Mesh::computeBounds() {
    if (positions.empty()) {
        boundsMin = boundsMax = glm::vec3(0.0f);
        return;
    }
    boundsMin = boundsMax = positions.front();
    for (auto& p : positions) {
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}

double Camera::verticalFieldOfView(double aspect) const {
    const double fov = std::clamp(fieldOfView, 1.0, 179.0);
    if (narrowestAspect <= 0.0 || aspect <= 0.0 || aspect >= narrowestAspect) return fov;
    // Same half-width of the view as on the narrowest screen we design for:
    // tan(h/2) = tan(v/2) * aspect must stay tan(v0/2) * narrowestAspect.
    const double half = std::atan(std::tan(0.5 * fov * kDegToRad) * narrowestAspect / aspect);
    // The upper limit is never below fov, as std::clamp needs. With fov 60, narrowestAspect 0.75
    // and aspect 0.5, half is about 40.9 degrees and the result about 81.8.
    return std::clamp(2.0 * half / kDegToRad, fov, std::max(fov, std::min(widestFieldOfView, 179.0)));
}

bool Camera::framedAt(double aspect, Framing& out) const {
    if (framing.empty()) return false;
    if (aspect <= framing.front().aspect) {
        out = framing.front();
    } else if (aspect >= framing.back().aspect) {
        out = framing.back();
    } else {
        std::size_t i = 0;
        while (i + 2 < framing.size() && framing[i + 1].aspect <= aspect) ++i;
        const Framing& a = framing[i];
        const Framing& b = framing[i + 1];
        const double t = b.aspect > a.aspect ? (aspect - a.aspect) / (b.aspect - a.aspect) : 1.0;
        out.aspect = aspect;
        out.localPosition = a.localPosition + (b.localPosition - a.localPosition) * t;
        out.pitch = a.pitch + (b.pitch - a.pitch) * t;
        out.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t;
    }
    out.fieldOfView = std::clamp(out.fieldOfView, 1.0, 179.0);
    return true;
}

bool shading::exists(const std::string& name) {
    return name == kDiffuse || name == kTransparent || name == kUnlit;
}

void TrailRenderer::lateUpdate() {
    const double now = Component::time().time();
    while (!points_.empty() && now - points_.front().born > time) points_.pop_front();
    if (!emitting) return;
    // Where the object is drawn, not where physics has it: the ribbon is only
    // ever seen, and its points lie along the drawn path, evenly spaced, up
    // to the drawn object instead of a part of a step beyond it.
    const Vec3 p = drawnPosition(object(), drawLag(Component::time()));
    if (points_.empty() || glm::length(p - points_.back().position) >= minVertexDistance) points_.push_back({p, now});
}

void ParticleSystem::play() {
    playing_ = true;
    ++playGen_;
}

void ParticleSystem::stop() { playing_ = false; }

}  // namespace eng
