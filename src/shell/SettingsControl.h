#pragma once
// The settings panel ("WindowSettings") beside the language list: music and
// sound volume, the two steering keys and a colour-blind-safe palette. Every
// change is saved at once under the game's own keys and applied again when
// the game starts:
//   "SettingsMusicVolume", "SettingsSoundVolume"  0..1 (floats)
//   "SettingsKeyLeft", "SettingsKeyRight"         key names ("Left", "D", ...)
//   "SettingsPalette"                              0 the usual colours, 1 colour-blind safe
// The volumes are apart from the sound and music toggles: a toggle mutes,
// a volume of 0 is only quiet, and turning a toggle on again brings back
// the volume chosen.
//
// Keys: a key row listens for the next key pressed; Escape stops listening
// and keeps the old key, and a key the other side already has is swapped.
// With the panel open, Up and Down move between the rows and Left and Right
// change the row's value (or start listening on a key row); Escape closes it.
#include "platform/core/Component.h"
#include "platform/core/Input.h"
#include "platform/core/Ui.h"

#include <string>
#include <vector>

namespace eng {
class AudioSource;
class Dropdown;
class Slider;
class Text;
}  // namespace eng

class PaletteMeshes;

class SettingsControl : public eng::Behaviour<SettingsControl> {
public:
    enum Row { RowLanguage, RowMusic, RowSound, RowKeyLeft, RowKeyRight, RowPalette, RowCount };

    eng::Object* window = nullptr;  // "WindowSettings"
    eng::Dropdown* languageList = nullptr;
    eng::Slider* musicSlider = nullptr;
    eng::Slider* soundSlider = nullptr;
    eng::AudioSource* music = nullptr;  // the music player's source
    double musicBaseVolume = 0.5;       // what the scene gave it: the volume at 100 %
    eng::Text* musicValue = nullptr;
    eng::Text* soundValue = nullptr;
    eng::Text* keyLeftText = nullptr;
    eng::Text* keyRightText = nullptr;
    eng::Text* paletteText = nullptr;
    eng::Object* rows[RowCount]{};      // the highlight of each row (shown on the focused one)
    // What the palette recolours, with its usual and its colour-blind-safe colour.
    struct Swatch {
        eng::Image* image = nullptr;
        eng::Color normal, safe;
    };
    std::vector<Swatch> swatches;
    PaletteMeshes* meshes = nullptr;  // and the pickups' and coins' meshes on the road
    // The words the rows show, filled by the localisation service.
    eng::Text* wordListening = nullptr;
    eng::Text* wordOn = nullptr;
    eng::Text* wordOff = nullptr;
    // The arrow keys' names, Left, Right, Up and Down in the player's words
    // (a letter key shows its letter).
    eng::Text* wordArrows[4]{};

    double musicVolume = 1.0;
    double soundVolume = 1.0;
    eng::Key keyLeft = eng::Key::Left;
    eng::Key keyRight = eng::Key::Right;
    int palette = 0;
    int focus = RowLanguage;

    void ShowWindow();
    void HideWindow();
    void SetMusicVolume(double v);
    void SetSoundVolume(double v);
    void CaptureKeyLeft() { listening_ = -1; }
    void CaptureKeyRight() { listening_ = +1; }
    void TogglePalette();
    // -1 listening for the left key, +1 for the right, 0 not.
    int listening() const { return listening_; }

    // A new key for one side: the other side gives it up in exchange.
    static void assignKey(eng::Key& side, eng::Key& other, eng::Key pressed);

    void awake() override;
    void update() override;
    void lateUpdate() override;
    void remapRefs(const eng::RefRemap& r) override;

private:
    void applyVolumes();
    void applyKeys();
    std::string shownName(eng::Key k) const;  // a key as the button shows it
    void applyPalette();
    void moveFocus(int by);
    void change(int by);
    int listening_ = 0;
};
