/*
 * Translates SDL events into key changes, pointer presses and an axis value for the engine's
 * Input. handleEvent() sorts the events: keys, pad buttons and stick directions meet in setKey(),
 * which merges the sources holding a key, while mouse and fingers share one press, move and
 * release path keyed by device. Each press is offered to the interface's widgets first, and that
 * choice decides where its moves and release go. releaseAll() undoes whatever is held when the
 * window loses focus.
 */
#include "platform/device/InputDevices.h"

#include <SDL.h>

namespace eng {

namespace {
constexpr std::int64_t kMouse = -1;
// A finger's pointer id: never negative, so it cannot be the mouse's.
std::int64_t fingerPointer(const SDL_TouchFingerEvent& f) {
    return static_cast<std::int64_t>(f.fingerId) & 0x7fffffffffffffffLL;
}
}

InputDevices::InputDevices(Input& input, PointerWidgets* ui) : input_(input), ui_(ui) {
    // Gamepads need their subsystem; the window may have started only video.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        ownsSubsystem_ = true;
}

InputDevices::~InputDevices() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
    // Only a subsystem started by the constructor is stopped here; one that was already running is
    // left to whoever started it. The pads are closed before it goes.
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Queues an event only when the key as a whole changes. If the d-pad and the stick both hold
// PadLeft, letting go of the d-pad queues nothing, as the stick still holds it; the release
// follows when the stick returns.
void InputDevices::setKey(Key k, Source s, bool down) {
    auto& h = held_[static_cast<std::size_t>(k)];
    bool before = false, after = false;
    for (bool b : h) before = before || b;
    h[static_cast<std::size_t>(s)] = down;
    for (bool b : h) after = after || b;
    if (before != after) input_.queueKey(k, after);
}

Vec2 InputDevices::mousePixels(int x, int y) const {
    if (window_) {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        // Scales window points to drawable pixels: x = 100 in a window 800 points wide with 1600
        // drawable pixels becomes 200. A zero size skips the scaling, which would otherwise divide
        // by zero, and the point passes through unchanged.
        if (ww > 0 && wh > 0 && dw > 0 && dh > 0) return {double(x) * dw / ww, double(y) * dh / wh};
    }
    return {double(x), double(y)};
}

Vec2 InputDevices::touchPixels(float x, float y) const {
    // SDL reports touches as fractions of the window, so they are multiplied by its pixel size.
    // The size from setPixelSize() counts only while no window is set.
    int w = pixelW_, h = pixelH_;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return {double(x) * w, double(y) * h};
}

void InputDevices::pointerDown(std::int64_t deviceKey, Vec2 px) {
    if (pointers_.count(deviceKey)) pointerUp(deviceKey, px);  // a lost release: end the old press first
    const int id = input_.newPointerId();
    // The widget is asked before the hit test; when it takes the press, no pointer event is queued
    // for the objects beneath. The answer is stored so that the release takes the same route.
    const bool widget = ui_ && ui_->widgetDown(id, px);
    pointers_[deviceKey] = {id, widget};
    if (!widget) input_.queuePointerDown(id, ui_ ? ui_->hitTest(px) : nullptr, px);
}

void InputDevices::pointerMove(std::int64_t deviceKey, Vec2 px) {
    // Moves matter only to widgets. For an ordinary press they are dropped, and its release is
    // hit-tested where the pointer ends up.
    auto it = pointers_.find(deviceKey);
    if (it != pointers_.end() && it->second.widget && ui_) ui_->widgetMove(it->second.id, px);
}

void InputDevices::pointerUp(std::int64_t deviceKey, Vec2 px) {
    auto it = pointers_.find(deviceKey);
    if (it == pointers_.end()) return;
    // Copied because erasing invalidates the iterator, and the id and route are still needed
    // below.
    const Pointer p = it->second;
    pointers_.erase(it);
    if (p.widget) {
        if (ui_) ui_->widgetUp(p.id, px);
    } else {
        input_.queuePointerUp(p.id, ui_ ? ui_->hitTest(px) : nullptr, px);
    }
}

void InputDevices::stick(int axis, double v) {
    auto update = [&](bool& neg, bool& pos, Key kNeg, Key kPos) {
        // The threshold depends on whether the direction is already held. With 0.5 and 0.3, travel
        // of -0.6 presses the negative key, -0.4 keeps it down and -0.2 lets it go; from rest,
        // -0.4 would press nothing.
        const bool n = neg ? v < -stickRelease : v < -stickPress;
        const bool p = pos ? v > stickRelease : v > stickPress;
        // Each side is settled separately, so a stick thrown from one end to the other between two
        // events releases one key and presses the other in the same call.
        if (n != neg) setKey(kNeg, Stick, n);
        if (p != pos) setKey(kPos, Stick, p);
        neg = n;
        pos = p;
    };
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) update(stickLeft_, stickRight_, Key::PadLeft, Key::PadRight);
    else if (axis == SDL_CONTROLLER_AXIS_LEFTY) update(stickUp_, stickDown_, Key::PadUp, Key::PadDown);  // SDL: up is negative
}

void InputDevices::releaseAll() {
    // Clearing every source is cheap: setKey() queues a release only for keys that were down.
    for (std::size_t k = 0; k < held_.size(); ++k)
        for (int s = 0; s < SourceCount; ++s) setKey(static_cast<Key>(k), static_cast<Source>(s), false);
    // These flags must fall together with the held keys. A flag left true would make a stick still
    // pushed over look unchanged, and its key would not be pressed again; cleared, the next
    // reading beyond stickPress presses it.
    stickLeft_ = stickRight_ = stickUp_ = stickDown_ = false;
    // Takes the first entry each time instead of iterating, since each pass erases the one it
    // handles.
    while (!pointers_.empty()) {
        auto it = pointers_.begin();
        const Pointer p = it->second;
        pointers_.erase(it);
        if (p.widget) {
            if (ui_) ui_->widgetUp(p.id, Vec2(-1.0));
        } else {
            input_.queuePointerUp(p.id, nullptr);
        }
    }
    input_.setDeviceAxis("Fire1", 0.0);
}

void InputDevices::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A repeat arriving after releaseAll() would press the key again although no new press
            // was made.
            if (e.key.repeat) break;
            const bool down = e.type == SDL_KEYDOWN;
            Key k;
            bool known = true;
            switch (e.key.keysym.sym) {
                case SDLK_LEFT: k = Key::Left; break;
                case SDLK_RIGHT: k = Key::Right; break;
                case SDLK_UP: k = Key::Up; break;
                case SDLK_DOWN: k = Key::Down; break;
                case SDLK_a: k = Key::A; break;
                case SDLK_1: case SDLK_KP_1: k = Key::Num1; break;
                case SDLK_2: case SDLK_KP_2: k = Key::Num2; break;
                case SDLK_3: case SDLK_KP_3: k = Key::Num3; break;
                case SDLK_ESCAPE: case SDLK_AC_BACK: k = Key::Escape; break;
                case SDLK_LCTRL: case SDLK_RCTRL: k = Key::Ctrl; break;
                case SDLK_RETURN: case SDLK_KP_ENTER: case SDLK_SPACE: k = Key::Enter; break;
                default:
                    // Relies on Key::B to Key::Z being consecutive and in alphabetical order, as
                    // SDL's letter codes are: SDLK_d is SDLK_b + 2 and so gives Key::B + 2.
                    if (e.key.keysym.sym >= SDLK_b && e.key.keysym.sym <= SDLK_z)
                        k = static_cast<Key>(static_cast<int>(Key::B) + (e.key.keysym.sym - SDLK_b));
                    else
                        known = false, k = Key::Count;
                    break;
            }
            if (known) setKey(k, Keyboard, down);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            // Touch screens also report fingers as a mouse: those come as fingers below.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            pointerDown(kMouse, mousePixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            pointerUp(kMouse, mousePixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            pointerMove(kMouse, mousePixels(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEWHEEL:
            if (ui_) {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                // Uses the fractional wheel step where there is one and falls back to whole
                // notches when it is zero.
                ui_->widgetWheel(mousePixels(x, y), e.wheel.preciseY != 0.0f ? e.wheel.preciseY : e.wheel.y);
            }
            break;
        case SDL_FINGERDOWN:
            pointerDown(fingerPointer(e.tfinger), touchPixels(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            pointerMove(fingerPointer(e.tfinger), touchPixels(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            pointerUp(fingerPointer(e.tfinger), touchPixels(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // On arrival SDL passes a device index, on removal an instance id. The map is keyed by
            // the instance id, so it has to be asked of the opened pad.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                // Opening a pad that is already open adds a reference to the same handle; closing
                // gives back the extra one and keeps the stored handle valid.
                if (pads_.count(id)) SDL_GameControllerClose(pad);
                else pads_[id] = pad;
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = pads_.find(e.cdevice.which);
            if (it != pads_.end()) {
                SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
                pads_.erase(it);
            }
            // A pad pulled out mid-turn must not keep steering.
            for (Key k : {Key::PadLeft, Key::PadRight, Key::PadUp, Key::PadDown, Key::Escape, Key::Enter}) {
                setKey(k, Pad, false);
                setKey(k, Stick, false);
            }
            // Cleared along with the keys, so the stick of another or a returning pad starts from
            // rest.
            stickLeft_ = stickRight_ = stickUp_ = stickDown_ = false;
            input_.setDeviceAxis("Fire1", 0.0);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: setKey(Key::PadLeft, Pad, down); break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: setKey(Key::PadRight, Pad, down); break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP: setKey(Key::PadUp, Pad, down); break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: setKey(Key::PadDown, Pad, down); break;
                case SDL_CONTROLLER_BUTTON_START:
                case SDL_CONTROLLER_BUTTON_BACK:
                case SDL_CONTROLLER_BUTTON_B: setKey(Key::Escape, Pad, down); break;
                case SDL_CONTROLLER_BUTTON_A: setKey(Key::Enter, Pad, down); break;
                case SDL_CONTROLLER_BUTTON_X: input_.setDeviceAxis("Fire1", down ? 1.0 : 0.0); break;
                default: break;
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            // Brings SDL's 16-bit range to about -1..1. With stickPress at 0.5, a reading of 16384
            // gives just over 0.5 and presses, while 16383 stays just under.
            stick(e.caxis.axis, e.caxis.value / 32767.0);
            break;
        case SDL_WINDOWEVENT:
            // Releases that happen while another window has the focus may not arrive here, and a
            // key would otherwise stay held.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll();
            break;
        default:
            break;
    }
}

}  // namespace eng
