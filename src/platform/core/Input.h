#pragma once
// Input state for the current frame: keys, named axes and pointers.
//
// Devices (the window's keyboard, touch and gamepad, or a headless script)
// queue events at any time; the engine applies them once at the start of a
// frame, so every object sees the same key state for the whole frame.
// Pointer presses and releases are delivered to the object the pointer hit
// (onPointerDown / onPointerUp); a release goes to the object the same
// pointer went down on, like a finger lifted after sliding off a button.

#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

// The letters after A follow the keys the game uses, so a player can steer
// with any of them (the settings remap the steering keys). A gamepad's
// directions (d-pad and left stick) are keys of their own, not the arrows:
// whatever the keyboard's steering keys are, the pad steers its own way.
enum class Key : int {
    Left, Right, Up, Down, A, Num1, Num2, Num3, Escape, Ctrl, Enter,
    B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    PadLeft, PadRight, PadUp, PadDown,
    Count
};

struct PointerEvent {
    int pointerId = 0;
    Vec2 position{0.0};       // screen pixels, origin top left; 0,0 when scripted
    bool overTarget = true;   // on release: still over the object it went down on
};

class Input {
public:
    bool key(Key k) const { return state_[idx(k)].held; }
    bool keyDown(Key k) const { return state_[idx(k)].down; }  // went down this frame
    bool keyUp(Key k) const { return state_[idx(k)].up; }      // went up this frame
    // An arrow (Left, Right, Up, Down) or the gamepad's same direction went
    // down this frame: for moving about the interface with either.
    bool directionDown(Key arrow) const;

    // Named axes, each in [-1, 1]:
    //   "Horizontal"  left/right arrows, gamepad d-pad and stick (PadLeft, ...)
    //   "Vertical"    up/down arrows, gamepad d-pad and stick
    //   "Fire1"       the Ctrl key, gamepad button X
    double axis(std::string_view name) const;
    // Devices other than the keyboard add to an axis (gamepad).
    void setDeviceAxis(const std::string& name, double value) { deviceAxes_[name] = value; }

    // Device side.
    void queueKey(Key k, bool down) { queued_.push_back({k, down}); }
    void queuePointerDown(int pointerId, Object* target, Vec2 pos = Vec2(0.0));
    void queuePointerUp(int pointerId, Object* over, Vec2 pos = Vec2(0.0));
    // The pointer currently pressed on `target`, or -1.
    int pointerOn(const Object* target) const;
    int newPointerId() { return nextPointerId_++; }
    int pointersDown() const { return static_cast<int>(pressed_.size()); }

    // Engine side: called once at the start of each frame.
    void beginFrame();
    void dispatchPointers();

    static const char* keyName(Key k);
    static bool keyFromName(std::string_view name, Key& out);

private:
    struct KeyState {
        bool held = false, down = false, up = false;
    };
    struct KeyEvent {
        Key key;
        bool down;
    };
    struct PointerQueued {
        int id;
        ObjectRef target;
        Vec2 pos;
        bool down;
    };
    static std::size_t idx(Key k) { return static_cast<std::size_t>(k); }

    std::array<KeyState, static_cast<std::size_t>(Key::Count)> state_{};
    std::vector<KeyEvent> queued_;
    std::vector<PointerQueued> pointerQueue_;
    std::unordered_map<int, ObjectRef> pressed_;
    std::unordered_map<std::string, double> deviceAxes_;
    int nextPointerId_ = 1;
};

}  // namespace eng
