// SDL events through the input devices into the engine's Input: mouse and
// several fingers at once, the keyboard, and a gamepad's digital steering.
#include "platform/core/Engine.h"
#include "platform/ui/UiOverlay.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// Hand-made SDL events go through the UI overlay into the engine's Input, and the tests check what
// the game would see of them: pointers on objects, clicks, held keys and axes. Two touch zones
// cover the lower left and lower right of a 1280 x 720 screen and record the pointer ids that
// press and release them. A test sends its events first and then runs a frame, which is when the
// zones and the key states are brought up to date. What is held carries over from one event to the
// next, so the order of the steps matters.
class Recorder : public eng::Behaviour<Recorder> {
public:
    std::vector<int> downs, ups;
    void onPointerDown(const eng::PointerEvent& e) override { downs.push_back(e.pointerId); }
    void onPointerUp(const eng::PointerEvent& e) override { ups.push_back(e.pointerId); }
};

class Devices : public ::testing::Test {
    // Public: the table of steps below drives it.
public:
    void SetUp() override {
        eng::Scene& s = engine.scene();
        eng::Object& canvas = s.create("Canvas");
        canvas.add<eng::RectTransform>();
        canvas.add<eng::Canvas>();
        left = &zone("Left", 0.0, 0.5);
        right = &zone("Right", 0.5, 1.0);
        ui = std::make_unique<eng::UiOverlay>(s, engine.services().input, engine.services().log);
        // No window exists here, so the size is given by hand. The pixel positions in the tests
        // are worked out from it.
        ui->setScreen(1280, 720);
        engine.begin();
    }
    eng::Object& zone(const char* name, double x0, double x1) {
        eng::Object& o = engine.scene().create(name);  // screen-anchored, no canvas of its own
        auto& rt = o.add<eng::RectTransform>();
        // With no extra size the zone is just its anchors: Left spans x 0 to 640 and the lower 504
        // pixels, which is y 216 to 720 counted from the top as SDL does.
        rt.anchorMin = {x0, 0.0};
        rt.anchorMax = {x1, 0.7};
        rt.sizeDelta = {0.0, 0.0};
        o.add<eng::PointerTarget>();
        o.add<Recorder>();
        return o;
    }
    void send(const SDL_Event& e) { ui->handleEvent(e); }
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        // SDL gives finger positions as fractions of the window with y from the top, so 0.9 lies a
        // tenth above the bottom edge, inside the zones.
        e.tfinger.x = x;
        e.tfinger.y = y;
        send(e);
    }
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        // A mouse id of 0 marks a real mouse, as opposed to the special id SDL puts on mouse
        // events it makes from touches.
        e.button.which = 0;
        send(e);
    }
    void key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        send(e);
    }
    void stickX(double v) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
        // Scales -1..1 to SDL's axis range and drops the fraction: -0.4 becomes -13106.
        e.caxis.value = static_cast<Sint16>(v * 32767);
        send(e);
    }
    void padButton(Uint8 b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = b;
        send(e);
    }
    void frame() { engine.frame(1.0 / 60.0); }
    Recorder& rec(eng::Object* o) { return *o->get<Recorder>(); }
    eng::Input& input() { return engine.services().input; }

    eng::Engine engine;
    // Declared after the engine so that it is destroyed before it: the overlay was built on the
    // engine's scene, input and log.
    std::unique_ptr<eng::UiOverlay> ui;
    eng::Object* left = nullptr;
    eng::Object* right = nullptr;
};

TEST_F(Devices, EachFingerIsItsOwnPointerAndLetsGoOfWhatItPressed) {
    finger(SDL_FINGERDOWN, 11, 0.1f, 0.9f);
    finger(SDL_FINGERDOWN, 12, 0.9f, 0.9f);
    frame();
    ASSERT_EQ(rec(left).downs.size(), 1u);
    ASSERT_EQ(rec(right).downs.size(), 1u);
    // The ids are compared with each other and not with 11 and 12, since the engine is free to
    // number pointers its own way.
    EXPECT_NE(rec(left).downs[0], rec(right).downs[0]);
    EXPECT_EQ(input().pointersDown(), 2);

    // The left finger slides across to the right half and lifts: the left
    // zone is released, the right one stays held by the other finger.
    finger(SDL_FINGERMOTION, 11, 0.7f, 0.9f);
    finger(SDL_FINGERUP, 11, 0.7f, 0.9f);
    frame();
    // The finger lifted at x 0.7, over the right zone, yet the release goes to the zone where the
    // press began.
    EXPECT_EQ(rec(left).ups.size(), 1u);
    EXPECT_TRUE(rec(right).ups.empty());
    EXPECT_EQ(input().pointerOn(right), rec(right).downs[0]);

    // Losing focus lets go of everything still held.
    SDL_Event e{};
    // Finger 12 never sends an up event, so the release checked below can come from the focus loss
    // alone.
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    send(e);
    frame();
    EXPECT_EQ(rec(right).ups.size(), 1u);
    EXPECT_EQ(input().pointersDown(), 0);
}

TEST_F(Devices, MouseClicksAButton) {
    eng::Object& b = engine.scene().create("Button", engine.scene().find("Canvas"));
    auto& rt = b.add<eng::RectTransform>();
    // The centre is a tenth of 720 from the top, y 72, where the mouse presses. The button covers
    // y 42 to 102, clear of the zones that start at 216.
    rt.anchorMin = rt.anchorMax = {0.5, 0.9};
    rt.sizeDelta = {200, 60};
    auto& button = b.add<eng::Button>();
    int clicks = 0;
    button.onClick.add([&] { ++clicks; });
    mouse(SDL_MOUSEBUTTONDOWN, 640, 72);
    frame();
    EXPECT_TRUE(button.pressed());
    mouse(SDL_MOUSEBUTTONUP, 640, 72);
    frame();
    EXPECT_EQ(clicks, 1);
    // Pressed, dragged off and released elsewhere: no click.
    mouse(SDL_MOUSEBUTTONDOWN, 640, 72);
    mouse(SDL_MOUSEBUTTONUP, 100, 600);
    frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.pressed());
}

TEST_F(Devices, KeysAndGamepadGiveDigitalSteering) {
    // The pad presses keys of its own, never the arrows: a player who steers
    // with other keys still steers with the pad.
    using eng::Key;
    struct Step {
        const char* what;
        std::function<void(Devices&)> act;
        Key held;  // Count: none
    };
    const Step steps[] = {
        {"left arrow", [](Devices& d) { d.key(SDLK_LEFT, true); }, Key::Left},
        {"left arrow up", [](Devices& d) { d.key(SDLK_LEFT, false); }, Key::Count},
        {"stick inside the dead zone", [](Devices& d) { d.stickX(-0.4); }, Key::Count},
        {"stick pushed left", [](Devices& d) { d.stickX(-0.8); }, Key::PadLeft},
        {"stick easing back, still left", [](Devices& d) { d.stickX(-0.4); }, Key::PadLeft},
        {"stick near the centre", [](Devices& d) { d.stickX(-0.1); }, Key::Count},
        {"stick right", [](Devices& d) { d.stickX(0.9); }, Key::PadRight},
        {"d-pad right as well", [](Devices& d) { d.padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true); }, Key::PadRight},
        {"stick back, d-pad holds", [](Devices& d) { d.stickX(0.0); }, Key::PadRight},
        {"d-pad let go", [](Devices& d) { d.padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false); }, Key::Count},
        {"d-pad left", [](Devices& d) { d.padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true); }, Key::PadLeft},
        {"d-pad left let go", [](Devices& d) { d.padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false); }, Key::Count},
    };
    for (const auto& s : steps) {
        s.act(*this);
        frame();
        for (Key k : {Key::Left, Key::Right, Key::PadLeft, Key::PadRight})
            EXPECT_EQ(input().key(k), k == s.held) << s.what << ": " << eng::Input::keyName(k);
    }
    // Button A must never be the hand brake; X is "Fire1".
    padButton(SDL_CONTROLLER_BUTTON_A, true);
    frame();
    EXPECT_EQ(input().axis("Fire1"), 0.0);
    EXPECT_FALSE(input().key(eng::Key::Ctrl));
    padButton(SDL_CONTROLLER_BUTTON_X, true);
    frame();
    EXPECT_EQ(input().axis("Fire1"), 1.0);
    key(SDLK_ESCAPE, true);
    frame();
    EXPECT_TRUE(input().keyDown(eng::Key::Escape));
    key(SDLK_ESCAPE, false);
    // On a window A presses the focused button and B backs out: Enter and Escape.
    padButton(SDL_CONTROLLER_BUTTON_A, false);
    frame();
    padButton(SDL_CONTROLLER_BUTTON_A, true);
    frame();
    EXPECT_TRUE(input().keyDown(eng::Key::Enter));
    padButton(SDL_CONTROLLER_BUTTON_B, true);
    frame();
    EXPECT_TRUE(input().keyDown(eng::Key::Escape));
    key(SDLK_RETURN, true);
    padButton(SDL_CONTROLLER_BUTTON_A, false);
    frame();
    EXPECT_TRUE(input().key(eng::Key::Enter)) << "the Return key holds Enter too";
}

TEST_F(Devices, OpenDropdownListTakesPressesAndPicksAnEntry) {
    eng::Object& o = engine.scene().create("Languages", engine.scene().find("Canvas"));
    auto& rt = o.add<eng::RectTransform>();
    rt.anchorMin = rt.anchorMax = {0.5, 0.9};
    rt.sizeDelta = {400, 60};  // 60 px high items at 1280 x 720
    auto& dd = o.add<eng::Dropdown>();
    for (int i = 0; i < 30; ++i) dd.options.push_back("Language " + std::to_string(i));
    int picked = -1;
    dd.onValueChanged.add([&](int v) { picked = v; });
    const double top = 720 * 0.1;  // the box's centre, from the top
    mouse(SDL_MOUSEBUTTONDOWN, 640, static_cast<int>(top));
    mouse(SDL_MOUSEBUTTONUP, 640, static_cast<int>(top));
    // Checked with no frame in between: the list is already open once the events have been
    // handled.
    EXPECT_TRUE(dd.expanded);
    // The list opens below the box: its third row.
    const int third = static_cast<int>(top + 30 + 2 * 60 + 30);
    // A press on the left zone under the list goes to the list, not the zone.
    mouse(SDL_MOUSEBUTTONDOWN, 500, third);
    // The box ends at y 72 + 30 = 102, so the third row runs from 222 to 282 with its middle at
    // 252. At x 500 that point also lies in the left zone, which starts at y 216, so the press
    // really has two takers.
    mouse(SDL_MOUSEBUTTONUP, 500, third);
    frame();
    // Entries are counted from 0, so the third row is 2.
    EXPECT_EQ(picked, 2);
    EXPECT_FALSE(dd.expanded);
    EXPECT_TRUE(rec(left).downs.empty());
}

}  // namespace
