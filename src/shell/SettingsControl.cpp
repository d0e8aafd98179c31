/*
 * Loads the player's settings from the key-value store, checks them, and pushes them out to the
 * audio service, the steering buttons and the palette's images and meshes. On waking it reads the
 * stored values first and then applies them all; later each setter stores its value and applies it
 * again. While the window is active, update turns key presses into row moves, changes or a new
 * steering key, and lateUpdate copies the state into the labels.
 */
#include "shell/SettingsControl.h"

#include "platform/core/Audio.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Services.h"
#include "run/Buttons.h"
#include "shell/PaletteMeshes.h"

#include <algorithm>
#include <cmath>

namespace {

// NaN and the infinities become 1, because std::clamp would let a NaN through; 1.3 gives 1 and
// -0.1 gives 0.
double clamp01(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 1.0; }

// A volume in whole percent, for its text's pattern ("{0}%", "%{0}", ...).
void setPercent(eng::Text* t, double v) {
    // Rounded, not cut: 0.29 * 100 comes out just under 29 in floating point and would otherwise
    // show as 28.
    std::vector<std::string> n{std::to_string(static_cast<int>(std::lround(v * 100.0)))};
    // lateUpdate comes here every frame, so the text is only touched when the number differs.
    if (t && t->args != n) t->setArgs(std::move(n), "{0}%");
}

void setText(eng::Text* t, const std::string& s) {
    if (t && t->text != s) t->text = s;
}

// Keys a player can steer with: not the ones the game keeps for itself.
// Escape backs out, Enter presses the focused button, Ctrl is the hand brake
// and 1, 2, 3 pick the camera; the gamepad's directions always steer.
bool steerable(eng::Key k) {
    using eng::Key;
    // The last test relies on the enum's order: PadLeft and everything after it is refused.
    return k != Key::Escape && k != Key::Enter && k != Key::Ctrl && k != Key::Num1 && k != Key::Num2 &&
           k != Key::Num3 && k < Key::PadLeft;
}

}  // namespace

void SettingsControl::assignKey(eng::Key& side, eng::Key& other, eng::Key pressed) {
    // The other side must take the old key before it is overwritten. With A left and D right,
    // pressing D for the left gives D left and A right, so two different keys stay different.
    if (pressed == other) other = side;
    side = pressed;
}

void SettingsControl::awake() {
    eng::KeyValueStore& st = store();
    if (st.exists("SettingsMusicVolume")) musicVolume = clamp01(st.getFloat("SettingsMusicVolume"));
    if (st.exists("SettingsSoundVolume")) soundVolume = clamp01(st.getFloat("SettingsSoundVolume"));
    eng::Key k;
    // The order of the tests matters: k has no value until keyFromName succeeds. An unknown or
    // reserved name leaves the default key.
    if (st.exists("SettingsKeyLeft") && eng::Input::keyFromName(st.getString("SettingsKeyLeft"), k) && steerable(k)) keyLeft = k;
    if (st.exists("SettingsKeyRight") && eng::Input::keyFromName(st.getString("SettingsKeyRight"), k) && steerable(k)) keyRight = k;
    // Also reached with one saved key: "Right" stored for the left side meets the right side's
    // default.
    if (keyLeft == keyRight) {
        // A damaged pair: both sides on one key would steer nowhere.
        log("Settings: both steering keys were " + std::string(eng::Input::keyName(keyLeft)) + "; back to the arrows");
        keyLeft = eng::Key::Left;
        keyRight = eng::Key::Right;
    }
    if (st.exists("SettingsPalette")) palette = st.getInt("SettingsPalette") == 1 ? 1 : 0;
    // Must be read before applyVolumes scales the source: with a base of 0.5 and a volume of 0.4
    // the source ends at 0.2, which would then pass for the base.
    if (music) musicBaseVolume = music->volume;
    if (musicSlider) musicSlider->setValueWithoutNotify(musicVolume);
    if (soundSlider) soundSlider->setValueWithoutNotify(soundVolume);
    applyVolumes();
    applyKeys();
    applyPalette();
}

void SettingsControl::ShowWindow() {
    if (window) window->show();
    listening_ = 0;
    focus = RowLanguage;
}

void SettingsControl::HideWindow() {
    listening_ = 0;
    if (languageList) languageList->expanded = false;
    if (window) window->hide();
}

void SettingsControl::SetMusicVolume(double v) {
    musicVolume = clamp01(v);
    store().setFloat("SettingsMusicVolume", static_cast<float>(musicVolume));
    if (musicSlider) musicSlider->setValueWithoutNotify(musicVolume);
    applyVolumes();
}

void SettingsControl::SetSoundVolume(double v) {
    soundVolume = clamp01(v);
    store().setFloat("SettingsSoundVolume", static_cast<float>(soundVolume));
    if (soundSlider) soundSlider->setValueWithoutNotify(soundVolume);
    applyVolumes();
}

void SettingsControl::TogglePalette() {
    palette = palette == 1 ? 0 : 1;
    store().setInt("SettingsPalette", palette);
    applyPalette();
}

void SettingsControl::applyVolumes() {
    // The mute toggles work on the global pause and the music source's
    // enabled state; the volumes never touch either.
    services().audio.masterVolume = soundVolume;
    // Worked out from the base, not from the source's current volume, so repeated calls don't
    // compound.
    if (music) music->volume = musicBaseVolume * musicVolume;
}

void SettingsControl::applyKeys() {
    for (eng::Component* c : scene().allComponents())
        if (auto* b = dynamic_cast<Buttons*>(c)) {
            b->keyLeft = keyLeft;
            b->keyRight = keyRight;
        }
}

void SettingsControl::applyPalette() {
    for (const Swatch& s : swatches)
        if (s.image) s.image->color = palette == 1 ? s.safe : s.normal;
    if (meshes) meshes->setOn(palette == 1);
}

// Adding RowCount keeps the left side of % from going negative: up from row 0 is (0 - 1 + 6) % 6 =
// 5, the last row.
void SettingsControl::moveFocus(int by) { focus = (focus + by + RowCount) % RowCount; }

void SettingsControl::change(int by) {
    switch (focus) {
        case RowLanguage:
            // An empty list would give std::clamp an upper bound of -1, below its lower one, which
            // is undefined.
            if (languageList && !languageList->options.empty())
                languageList->setValue(std::clamp(languageList->value() + by, 0, static_cast<int>(languageList->options.size()) - 1));
            break;
        case RowMusic: SetMusicVolume(musicVolume + 0.1 * by); break;
        case RowSound: SetSoundVolume(soundVolume + 0.1 * by); break;
        // The direction doesn't matter on the key and palette rows: Left and Right do the same.
        case RowKeyLeft: CaptureKeyLeft(); break;
        case RowKeyRight: CaptureKeyRight(); break;
        case RowPalette: TogglePalette(); break;
        default: break;
    }
}

void SettingsControl::update() {
    if (!window || !window->activeInHierarchy()) return;
    const eng::Input& in = input();
    // Each path in this block returns, so an arrow chosen as a steering key doesn't also move the
    // focus or change a row.
    if (listening_ != 0) {
        if (in.keyDown(eng::Key::Escape)) {
            listening_ = 0;
            return;
        }
        // If several usable keys go down in one frame, the lowest enum value wins.
        for (int i = 0; i < static_cast<int>(eng::Key::Count); ++i) {
            const auto k = static_cast<eng::Key>(i);
            if (!steerable(k) || !in.keyDown(k)) continue;
            if (listening_ < 0) assignKey(keyLeft, keyRight, k);
            else assignKey(keyRight, keyLeft, k);
            listening_ = 0;
            // Both are stored, as a swap changes both.
            store().setString("SettingsKeyLeft", eng::Input::keyName(keyLeft));
            store().setString("SettingsKeyRight", eng::Input::keyName(keyRight));
            applyKeys();
            return;
        }
        return;
    }
    if (in.keyDown(eng::Key::Escape)) {
        HideWindow();
        return;
    }
    if (in.directionDown(eng::Key::Up)) moveFocus(-1);
    if (in.directionDown(eng::Key::Down)) moveFocus(+1);
    if (in.directionDown(eng::Key::Left)) change(-1);
    if (in.directionDown(eng::Key::Right)) change(+1);
}

void SettingsControl::lateUpdate() {
    // Only the open panel shows these; a hidden one costs the run nothing.
    if (window && !window->activeInHierarchy()) return;
    setPercent(musicValue, musicVolume);
    setPercent(soundValue, soundVolume);
    const std::string listen = wordListening ? wordListening->text : std::string("...");
    setText(keyLeftText, listening_ < 0 ? listen : shownName(keyLeft));
    setText(keyRightText, listening_ > 0 ? listen : shownName(keyRight));
    setText(paletteText, palette == 1 ? (wordOn ? wordOn->text : "On") : (wordOff ? wordOff->text : "Off"));
    for (int r = 0; r < RowCount; ++r)
        if (rows[r]) rows[r]->setActive(r == focus);
}

std::string SettingsControl::shownName(eng::Key k) const {
    // Needs Left, Right, Up and Down to be consecutive in the enum, in the order of wordArrows;
    // other keys fall outside 0 to 3.
    const int arrow = static_cast<int>(k) - static_cast<int>(eng::Key::Left);
    if (arrow >= 0 && arrow < 4 && wordArrows[arrow]) return wordArrows[arrow]->text;
    return eng::Input::keyName(k);
}

// A new pointer field needs its own line here, as do pointers held inside arrays or swatches.
void SettingsControl::remapRefs(const eng::RefRemap& r) {
    r(window);
    r(languageList);
    r(musicSlider);
    r(soundSlider);
    r(music);
    r(musicValue);
    r(soundValue);
    r(keyLeftText);
    r(keyRightText);
    r(paletteText);
    for (auto*& o : rows) r(o);
    for (Swatch& s : swatches) r(s.image);
    r(meshes);
    r(wordListening);
    r(wordOn);
    r(wordOff);
    for (auto*& w : wordArrows) r(w);
}
