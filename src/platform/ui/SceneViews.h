#pragma once
// Draws the shown SceneViews of a scene (platform/core/SceneView.h) into
// textures the interface shows in their elements' places. Needs a current
// GL context for every call, the destructor included.

#include "platform/core/Scene.h"
#include "platform/core/SceneView.h"

#include <map>
#include <memory>
#include <vector>

namespace eng {

class Renderer;
class UiLayout;
class UiRenderer;

class SceneViews : public SceneObserver {
public:
    explicit SceneViews(Scene& scene);
    ~SceneViews() override;
    SceneViews(const SceneViews&) = delete;
    SceneViews& operator=(const SceneViews&) = delete;

    // After the layout pass and before the interface is drawn. Leaves the
    // framebuffer that was bound bound again. The views of the layout's
    // first `covered` elements are out of sight (under the loading screen):
    // they are drawn only to have them ready, one a call and only where
    // `warm`, and never again while out of sight.
    void draw(const UiLayout& layout, UiRenderer& ui, std::size_t covered = 0, bool warm = true);
    int drawnLastFrame() const { return drawn_; }

    void componentAdded(Component& c) override;
    void componentRemoved(Component& c) override;

private:
    struct Target {
        unsigned fbo = 0, texture = 0, depth = 0;
        int w = 0, h = 0;
        bool drawn = false;
    };
    bool prepare(Target& t, int w, int h);
    static void release(Target& t);

    Scene& scene_;
    std::vector<SceneView*> views_;
    std::map<const SceneView*, Target> targets_;
    std::map<const Scene*, std::unique_ptr<Renderer>> renderers_;
    std::vector<std::shared_ptr<Scene>> keep_;  // stages outlive their renderers
    int drawn_ = 0;
};

}  // namespace eng
