#pragma once
// 3D pictures inside the interface: a SceneView on an interface element
// (with an Image) shows a small scene of its own (a "stage") through one of
// the stage's cameras, such as a car turning on a turntable or a view down a
// map's road. The interface draws the picture in the element's place, under
// the element's children, so overlays and texts lie on top of it (the
// drawing is platform/ui/SceneViews.h).
//
// Only views on shown elements are drawn: a hidden window costs nothing.
// A view that is not drawn every frame is drawn the first time it is shown
// (and again when its size on screen changes), then kept.
//
// The stage is plain scene state: begun once by its builder (so its
// cameras count as enabled), it gets no phases after; the view turns its
// turntable itself, by game time, in its frame work.
// Headless runs have no interface drawing and never draw a stage.

#include "platform/core/Component.h"
#include "platform/core/RenderEnvironment.h"

#include <memory>

namespace eng {

class Scene;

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

}  // namespace eng
