#pragma once
// The window's input devices feeding the engine's Input: mouse and touch
// pointers (each finger its own pointer), the keyboard, and gamepads.
//
// The window hands every SDL event to handleEvent(). Presses are hit-tested
// against the interface at the moment they happen (what the player saw)
// and queued for the next frame; a release goes to the object its press
// went down on, so a finger that slides off a button still lets go of it.
//
// Steering is digital: the gamepad's d-pad and left stick press and release
// the pad's own direction keys, PadLeft and PadRight (the stick with a dead
// zone and some hysteresis, so it neither chatters nor drifts), which steer
// whatever keys the keyboard steers with. PadUp and PadDown likewise. Button X is "Fire1"; button A is deliberately not, because
// a thumb resting on A while steering must never pull the hand brake.
// Start, Back and B are Escape; A is Enter, which presses the focused
// button of an open window. Losing focus lets go of everything.

#include "platform/core/Input.h"
#include "platform/core/Math.h"

#include <array>
#include <cstdint>
#include <map>

union SDL_Event;
struct SDL_Window;

namespace eng {

class Object;

// The interface's own gestures and hit test (UiOverlay implements them).
class PointerWidgets {
public:
    virtual ~PointerWidgets() = default;
    // True when the interface takes the press itself (a slider drag, an
    // open drop-down list); its move and release then go there too.
    virtual bool widgetDown(int pointerId, Vec2 px) = 0;
    virtual void widgetMove(int pointerId, Vec2 px) = 0;
    virtual void widgetUp(int pointerId, Vec2 px) = 0;
    virtual bool widgetWheel(Vec2 px, double notches) = 0;
    virtual Object* hitTest(Vec2 px) = 0;  // pixels from the top left
};

class InputDevices {
public:
    explicit InputDevices(Input& input, PointerWidgets* ui = nullptr);
    ~InputDevices();
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;

    // Mouse positions come in window points; the interface is laid out in
    // drawable pixels (more of them on a high-density screen).
    void setWindow(SDL_Window* w) { window_ = w; }
    void setPixelSize(int w, int h) {
        pixelW_ = w;
        pixelH_ = h;
    }

    void handleEvent(const SDL_Event& e);
    // Lets go of every key and pointer this device holds.
    void releaseAll();

    // Stick travel that presses a direction, and the travel below which it lets go.
    double stickPress = 0.5;
    double stickRelease = 0.3;

private:
    enum Source { Keyboard, Pad, Stick, SourceCount };
    void setKey(Key k, Source s, bool down);
    void pointerDown(std::int64_t deviceKey, Vec2 px);
    void pointerMove(std::int64_t deviceKey, Vec2 px);
    void pointerUp(std::int64_t deviceKey, Vec2 px);
    Vec2 mousePixels(int x, int y) const;
    Vec2 touchPixels(float x, float y) const;
    void stick(int axis, double v);

    Input& input_;
    PointerWidgets* ui_;
    SDL_Window* window_ = nullptr;
    int pixelW_ = 0, pixelH_ = 0;
    // Which sources hold each key: a key is down while any of them holds it.
    std::array<std::array<bool, SourceCount>, static_cast<std::size_t>(Key::Count)> held_{};
    struct Pointer {
        int id;
        bool widget;  // the interface took it
    };
    std::map<std::int64_t, Pointer> pointers_;  // mouse: -1; fingers: their SDL finger id
    std::map<int, void*> pads_;                 // joystick instance id -> SDL_GameController*
    bool stickLeft_ = false, stickRight_ = false, stickUp_ = false, stickDown_ = false;
    bool ownsSubsystem_ = false;
};

}  // namespace eng
