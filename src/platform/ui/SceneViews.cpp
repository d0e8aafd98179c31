/*
 * Keeps a list of the SceneView components of one scene, fed through the observer callbacks, and
 * renders each view's stage into an offscreen framebuffer whose colour texture is handed to the
 * interface under the name of the element's sprite. Targets are kept per view and renderers per
 * stage, so views of one stage share a renderer. Each draw call decides per view whether to reuse
 * the last picture, wait, or render anew.
 */
#include "platform/ui/SceneViews.h"

#include "platform/core/Object.h"
#include "platform/core/UiLayout.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiRenderer.h"

#include <glad/gl.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_set>

namespace eng {

SceneViews::SceneViews(Scene& scene) : scene_(scene) {
    // Components already in the scene take the same path as later ones. Registering as observer
    // comes after, so none is listed twice.
    for (Component* c : scene_.allComponents())
        if (c) componentAdded(*c);
    scene_.addObserver(this);
}

SceneViews::~SceneViews() {
    scene_.removeObserver(this);
    for (auto& [v, t] : targets_) release(t);
    renderers_.clear();  // before the stages they draw
}

void SceneViews::componentAdded(Component& c) {
    if (auto* v = dynamic_cast<SceneView*>(&c)) views_.push_back(v);
}

void SceneViews::componentRemoved(Component& c) {
    auto* v = dynamic_cast<SceneView*>(&c);
    if (!v) return;
    views_.erase(std::remove(views_.begin(), views_.end(), v), views_.end());
    if (auto it = targets_.find(v); it != targets_.end()) {
        // The map is keyed by address, so the entry must go with the view, or a later view at the
        // same address would inherit its picture.
        release(it->second);
        targets_.erase(it);
    }
}

void SceneViews::release(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.texture) glDeleteTextures(1, &t.texture);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = Target{};
}

bool SceneViews::prepare(Target& t, int w, int h) {
    // Only a change of size rebuilds the target. The release below also clears the drawn flag,
    // which forces a fresh render.
    if (t.fbo && t.w == w && t.h == h) return true;
    release(t);
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Release zeroes fbo, so the test at the top fails next time and creation is tried again.
    if (!ok) release(t);
    t.w = w;
    t.h = h;
    return ok;
}

void SceneViews::draw(const UiLayout& layout, UiRenderer& ui, std::size_t covered, bool warm) {
    drawn_ = 0;
    GLint bound = 0;
    bool saved = false;
    std::unordered_set<const Object*> hidden;
    const auto& els = layout.elements();
    for (std::size_t i = 0; i < covered && i < els.size(); ++i) hidden.insert(els[i].object);
    for (SceneView* v : views_) {
        if (!v->isActiveAndEnabled() || !v->stage || !v->camera) continue;
        const auto* img = v->object().get<Image>();
        UiRect r;
        if (!img || img->sprite.empty() || !layout.rectOf(v->object(), r)) continue;
        const int w = std::max(1, static_cast<int>(std::lround(r.w)));
        const int h = std::max(1, static_cast<int>(std::lround(r.h)));
        Target& t = targets_[v];
        const bool unseen = hidden.count(&v->object()) > 0;
        // The picture is reused when it has the right size and the view is either still or out of
        // sight.
        if (t.drawn && (!v->everyFrame || unseen) && t.w == w && t.h == h) {
            ui.setExternalTexture(img->sprite, t.texture);
            continue;
        }
        // An unseen view waits if anything was rendered in this call, visible views included.
        if (unseen && (!warm || drawn_ > 0)) continue;
        if (!saved) {
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
            saved = true;
        }
        if (!prepare(t, w, h)) continue;
        // The raw pointer is a sound key because keep_ holds the stage alive, so its address is
        // not reused.
        auto& renderer = renderers_[v->stage.get()];
        if (!renderer) {
            std::string error;
            renderer = Renderer::create(*v->stage, error);
            if (!renderer) continue;
            keep_.push_back(v->stage);
        }
        auto* cam = v->camera->get<Camera>();
        if (!cam) continue;
        // The stage may hold a camera per view: this one draws.
        const int depth = cam->depth;
        // Raised for this render only and put back after, since other views may use the same
        // stage.
        cam->depth = INT_MAX;
        renderer->setEnvironment(v->environment);
        renderer->render(w, h, t.fbo);
        cam->depth = depth;
        t.drawn = true;
        ++drawn_;
        ui.setExternalTexture(img->sprite, t.texture);
    }
    if (saved) glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
}

}  // namespace eng
