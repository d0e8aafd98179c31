#pragma once
// 3D pictures inside the interface: a SceneView on an interface element
// (with an Image) shows a small scene of its own (a "stage") through one of
// the stage's cameras, such as a car turning on a turntable or a view down a
// map's road. The interface draws the picture in the element's place, under
// the element's children, so overlays and texts lie on top of it.
//
// Only views on shown elements are drawn: a hidden window costs nothing.
// A view that is not drawn every frame is drawn the first time it is shown
// (and again when its size on screen changes), then kept.
//
// The stage is plain scene state: begun once by its builder (so its
// cameras count as enabled), it gets no phases after; the view turns its
// turntable itself, by game time, in its frame work.
// Headless runs have no interface drawing and never draw a stage.

#include "platform/Component.h"
#include "platform/Renderer.h"

#include <map>
#include <memory>
#include <vector>

namespace eng {

class Scene;
class UiLayout;
class UiRenderer;

class SceneView : public Behaviour<SceneView> {
public:
    std::shared_ptr<Scene> stage;   // shared by the views of one stage
    Object* camera = nullptr;       // in the stage: the camera this view looks through
    Object* turntable = nullptr;    // in the stage: turned about y while the view is shown
    double turnSpeed = 0.0;         // degrees a second
    RenderEnvironment environment;  // the stage's sky, ground and light for this view
    bool everyFrame = true;         // false: drawn once when first shown, then kept

    void update() override;
};

// Draws the shown SceneViews of a scene into textures the interface shows.
// Needs a current GL context for every call, the destructor included.
class SceneViews : public SceneObserver {
public:
    explicit SceneViews(Scene& scene);
    ~SceneViews() override;
    SceneViews(const SceneViews&) = delete;
    SceneViews& operator=(const SceneViews&) = delete;

    // After the layout pass and before the interface is drawn. Leaves the
    // framebuffer that was bound bound again.
    void draw(const UiLayout& layout, UiRenderer& ui);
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
