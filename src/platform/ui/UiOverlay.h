#pragma once
// The interface over the game picture: layout, drawing and input devices in
// one piece for the window to plug in.
//
//   eng::UiOverlay ui(engine.scene(), engine.services().input, engine.services().log);
//   ui.setWindow(window);
//   per SDL event:            ui.handleEvent(event);
//   after the 3D scene, before the swap, GL context current:
//                             ui.draw(drawableWidth, drawableHeight);
//
// It also runs the controls' own gestures: dragging a slider, opening a
// drop-down list, scrolling it by drag or wheel and picking an entry. A
// press on anything else is hit-tested and queued into Input for the object
// under it (Button presses and clicks, steering zones, ...).

#include "platform/device/InputDevices.h"
#include "platform/core/Object.h"
#include "platform/ui/SceneViews.h"
#include "platform/ui/TextRaster.h"
#include "platform/core/UiLayout.h"
#include "platform/ui/UiRenderer.h"

#include <memory>

namespace eng {

class Log;

class UiOverlay : public PointerWidgets {
public:
    UiOverlay(Scene& scene, Input& input, Log& log);
    ~UiOverlay() override;  // with the GL context still current
    UiOverlay(const UiOverlay&) = delete;
    UiOverlay& operator=(const UiOverlay&) = delete;

    void setWindow(SDL_Window* w) { devices_.setWindow(w); }
    void handleEvent(const SDL_Event& e) { devices_.handleEvent(e); }
    void draw(int widthPx, int heightPx);
    // Lays out for a screen size without drawing (before the first frame, or headless tools).
    void setScreen(int widthPx, int heightPx);
    // Whether the interface hides the whole screen (UiRenderer::coverIndex):
    // then the picture under it need not be drawn. Lays out first.
    bool coversScreen(int widthPx, int heightPx);

    UiLayout& layout() { return layout_; }
    InputDevices& devices() { return devices_; }
    TextRaster& text() { return text_; }
    UiRenderer* renderer() { return renderer_.get(); }
    const SceneViews* sceneViews() const { return views_.get(); }

    bool widgetDown(int pointerId, Vec2 px) override;
    void widgetMove(int pointerId, Vec2 px) override;
    void widgetUp(int pointerId, Vec2 px) override;
    bool widgetWheel(Vec2 px, double notches) override;
    Object* hitTest(Vec2 px) override { return layout_.hitTest(px); }

private:
    Dropdown* openDropdown() const;
    bool listGeometry(UiRenderer::OpenList& out) const;
    void close();
    void slideTo(Slider& s, Vec2 px);
    Vec2 bottomLeft(Vec2 topLeft) const { return {topLeft.x, double(layout_.screenHeight()) - topLeft.y}; }

    Scene& scene_;
    Input& input_;
    Log& log_;
    TextRaster text_;
    UiLayout layout_;
    InputDevices devices_;
    std::unique_ptr<UiRenderer> renderer_;
    std::unique_ptr<SceneViews> views_;  // 3D pictures in the interface
    std::uint64_t draws_ = 0;

    ObjectRef open_;  // the object of the expanded drop-down list
    double scroll_ = 0.0;
    struct Drag {
        int pointer = -1;
        ObjectRef target;
        bool list = false;  // scrolling the open list, else a slider
        Vec2 start{0.0};
        double startScroll = 0.0;
        bool moved = false;
    } drag_;
};

}  // namespace eng
