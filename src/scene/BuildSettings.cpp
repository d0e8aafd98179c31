// The settings panel ("WindowSettings"), opened from the garage's top row:
// the interface language (the "LanguagePanel" row, adopted), music and sound
// volume, the steering keys and the colour-blind-safe palette. And the keys
// that tie the texts of every window to the localisation sheets.
#include "scene/BuildScene.h"

#include "platform/core/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Localization.h"
#include "platform/core/Ui.h"
#include "run/SoundListControl.h"
#include "scene/Look.h"
#include "scene/LookPalette.h"
#include "scene/RoadContent.h"
#include "scene/SafePalette.h"
#include "scene/Sounds.h"
#include "scene/WindowStyle.h"
#include "shell/PaletteMeshes.h"
#include "shell/SettingsControl.h"

#include <functional>

namespace scene {

namespace {

using eng::Vec2;
using style::at;
using style::element;
using style::inset;
using style::Place;
namespace colors = style::colors;

// Rows repeat every 72 units: row 0 starts at the top of the body, row 3 starts 216 below it.
constexpr double kRowH = 64.0, kRowGap = 8.0;
constexpr int kRows = SettingsControl::RowCount;
const eng::Color kFocus{1.0f, 1.0f, 1.0f, 0.10f};

// The texts of the windows, by the path of their objects, and their keys.
// A window's builder writes its English words; the sheets carry the rest.
struct KeyedText {
    const char* path;
    const char* key;
};
// keyTexts() skips a path it cannot find, so renaming an object in its window's builder leaves
// that text without a key and raises no error. Some names are put together by helpers:
// "CrashDistanceTextCaption" is what stat() makes of "CrashDistanceText". Several paths may share
// a key, as "common.ok" shows.
constexpr KeyedText kKeyedTexts[] = {
    {"WindowMenu/CarTitle", "garage.cars"},
    {"WindowMenu/MapTitle", "garage.maps"},
    {"WindowMenu/SpeedBarCaption", "garage.speed"},
    {"WindowMenu/ControlBarCaption", "garage.control"},
    {"WindowMenu/GarageBestName", "garage.best"},
    {"WindowNoMoney/WindowNoMoneyTitle", "no_money.title"},
    {"WindowNoMoney/NoMoneyHint", "no_money.hint"},
    {"WindowNoMoney/ButtonClose/ButtonCloseText", "common.ok"},
    {"WindowCrash/WindowCrashTitle", "crash.title"},
    {"WindowCrash/CrashDistanceTextCaption", "crash.distance"},
    {"WindowCrash/CrashBestTextCaption", "crash.best"},
    {"WindowCrash/CrashCoinCaption", "crash.coins"},
    {"WindowCrash/CrashBonusCaption", "crash.bonus"},
    {"WindowCrash/ButtonOk/ButtonOkText", "common.ok"},
    {"WindowReward/WindowRewardTitle", "reward.title"},
    {"WindowReward/ButtonOk/ButtonOkText", "common.ok"},
    {"WindowLoading/LoadingText", "loading.text"},
    {"WindowLobby/Button_RunGame/Button_RunGameText", "lobby.play"},
    {"WindowLobby/Button_GarageWindow/Button_GarageWindowText", "lobby.garage"},
    {"WindowStart/StartTitle", "start.title"},
    {"WindowStart/HintLeftText", "start.hint_left"},
    {"WindowStart/HintRightText", "start.hint_right"},
    {"WindowStart/HintCoinsText", "start.hint_coins"},
    {"WindowStart/HintTrafficText", "start.hint_traffic"},
    {"WindowStart/SkipWindow/SkipWindowText", "start.go"},
    {"WindowRate/WindowRateTitle", "rate.title"},
    {"WindowRate/RateText", "rate.text"},
    {"WindowRateApp/WindowRateAppTitle", "rate_app.title"},
    {"WindowRateApp/RateAppText", "rate_app.text"},
    {"WindowRateApp/No/NoText", "rate_app.no"},
    {"WindowRateApp/Later/LaterText", "rate_app.later"},
    {"WindowRateApp/Rate/RateText", "rate_app.rate"},
    {"WindowShare/WindowShareTitle", "share.title"},
    {"WindowShare/ShareText", "share.text"},
    {"WindowShare/ShareStart/ShareStartText", "share.go"},
    {"ShareTexts/ID_text_ShareApp", "share.app"},
    {"ShareTexts/ID_text_ShareRecord", "share.record"},
    {"ShareTexts/ID_text_ShareRecordInvite", "share.record_invite"},
    {"ShareToastText", "share.copied"},
    {"WindowShop/WindowShopTitle", "shop.title"},
    {"WindowShop/LinePackCaption", "shop.discount_pack"},
    {"WindowShop/FreeCoinsBlockCaption", "shop.free_coins"},
    {"WindowShop/FreeCoinsBlockIdle", "shop.not_yet"},
    {"WindowShop/ButtonFreeCoins/ButtonFreeCoinsText", "shop.watch"},
    {"WindowShop/BonusTimeBlockCaption", "shop.hourly_bonus"},
    {"WindowShop/BonusTimeBlockIdle", "shop.not_yet"},
    {"WindowShop/ButtonBonus/ButtonBonusText", "shop.take"},
    {"WindowBonusTime/WindowBonusTimeTitle", "bonus_time.title"},
    {"WindowBonusTime/ButtonOk/ButtonOkText", "common.ok"},
    {"WindowMysteryBox/WindowMysteryBoxTitle", "mystery_box.title"},
    {"WindowLobby/BannerPackCaption", "shop.discount_pack"},
    {"WindowLobby/BannerNextCaption", "shop.next_unlock"},
};

// Texts built around numbers: the key and the English pattern, whose places
// the code that knows the numbers fills (Text::setArgs).
struct PatternText {
    const char* path;
    const char* key;
    const char* pattern;
};
// volumeRow() adds "Value" to the name of its row, so "SettingsMusic" becomes the
// "SettingsMusicValue" listed here; the two names have to change together.
constexpr PatternText kPatternTexts[] = {
    {"DistanceText", "hud.distance", "{0}M"},
    {"WindowLobby/LobbyBest", "lobby.best", "BEST {0} M"},
    {"WindowSettings/SettingsMusicValue", "settings.percent", "{0}%"},
    {"WindowSettings/SettingsSoundValue", "settings.percent", "{0}%"},
};

// Reaches the texts that exist at the time of the call; a missing object, or one without a text,
// is passed over. Plain texts get a key and keep their English words for now, while pattern texts
// are also filled at once.
void keyTexts(eng::Scene& s) {
    for (const KeyedText& k : kKeyedTexts)
        if (eng::Object* o = style::findPath(s, k.path))
            if (auto* t = o->get<eng::Text>()) t->localizationKey = k.key;
    for (const PatternText& k : kPatternTexts)
        if (eng::Object* o = style::findPath(s, k.path))
            if (auto* t = o->get<eng::Text>()) {
                t->localizationKey = k.key;
                t->pattern = k.pattern;
                // Arguments set earlier are kept and applied to the new pattern. A text without
                // any gets "0", so the lobby reads "BEST 0 M" and not the raw pattern. The
                // conditional yields a copy, so setArgs() is not handed the very list it replaces.
                t->setArgs(t->args.empty() ? std::vector<std::string>{"0"} : t->args);
            }
}

// Row `i` of the panel's body, from the top.
Place row(int i) {
    // Hangs from the body's top edge and stretches over its width, so a width of 0 adds nothing to
    // the anchors. y runs upwards, hence the minus: row 2 sits at -(64 + 8) * 2 = -144.
    return {{0.0, 1.0}, {1.0, 1.0}, {0.5, 1.0}, {0.0, -(kRowH + kRowGap) * i}, {0.0, kRowH}};
}

struct RowParts {
    eng::Object* row;
    eng::Object* control;  // the right part, for the row's control
};

// `i` serves twice, as the place in the panel and as the slot in the control's `rows`, so the
// values of the Row constants decide the order on screen. The label ends at 42 percent of the
// width and the control part starts at 44, which leaves a narrow gap between them.
RowParts settingsRow(eng::Scene& s, eng::Object& body, SettingsControl& c, int i, const std::string& name,
                     const std::string& words, const std::string& key) {
    eng::Object& r = element(s, name, body, row(i));
    // Negative insets make the frame larger than its row, by 10 at the sides and 4 above and
    // below. With a row gap of 8, the frames of two neighbours meet without overlapping.
    eng::Object& focus = element(s, name + "Focus", r, inset(-10, -10, -4, -4));
    style::picture(focus, "", kFocus, 18.0);
    focus.hide();
    c.rows[i] = &focus;
    style::textElement(s, name + "Label", r, {{0.0, 0.0}, {0.42, 1.0}, {0.5, 0.5}, {0.0, 0.0}, {0.0, 0.0}}, words, 30.0,
                       colors::kText, eng::TextAnchor::MiddleLeft, true)
        .localizationKey = key;
    return {&r, &element(s, name + "Control", r, {{0.44, 0.0}, {1.0, 1.0}, {0.5, 0.5}, {0.0, 0.0}, {0.0, 0.0}})};
}

// Gives back two things: the slider as the result, and the percentage text through `value`, which
// the callers bind to a field of the control.
eng::Slider& volumeRow(eng::Scene& s, eng::Object& body, SettingsControl& c, int i, const std::string& name,
                       const std::string& words, const std::string& key, eng::Text*& value) {
    const RowParts p = settingsRow(s, body, c, i, name, words, key);
    // The inset of 110 on the right leaves room for the value, 100 wide, and a space of 10.
    eng::Object& bar = element(s, name + "Slider", *p.control, inset(0, 110, 12, 12));
    auto& slider = bar.add<eng::Slider>();
    // A starting position that agrees with the "100%" below, not a choice of the player, so no
    // change is announced.
    slider.setValueWithoutNotify(1.0);
    value = &style::textElement(s, name + "Value", *p.control, at({1.0, 0.5}, {1.0, 0.5}, {0.0, 0.0}, {100.0, kRowH}),
                                "100%", 30.0, colors::kTextDim, eng::TextAnchor::MiddleCenter, true);
    return slider;
}

// Returns the button's label, not the button: the click is wired here, and the label is what the
// control still has to write to.
eng::Text& buttonRow(eng::Scene& s, eng::Object& body, SettingsControl& c, int i, const std::string& name,
                     const std::string& words, const std::string& key, const std::string& buttonName,
                     std::function<void()> onClick) {
    const RowParts p = settingsRow(s, body, c, i, name, words, key);
    // The words come in lateUpdate; a space keeps the label's place.
    eng::Button& b = style::bigButton(s, *p.control, buttonName, at({1.0, 0.5}, {1.0, 0.5}, {0.0, 3.0}, {360.0, kRowH - 10.0}),
                                      "", " ", colors::kSecondary);
    b.onClick.add(std::move(onClick));
    // Dereferenced without a test, so this relies on the button having been made with a label,
    // even a blank one.
    return *style::buttonText(b.object());
}

}  // namespace

// The widgets call the settings control, and the control holds pointers to the widgets. The
// lambdas capture `c` by reference, which binds them to the component and not to a local variable,
// so they stay valid after this function returns for as long as the component exists.
void buildSettings(eng::Engine& engine, const SceneOptions&, BuiltScene& out) {
    eng::Scene& s = engine.scene();
    style::WindowOptions o;
    o.layer = style::kLayerPopup;
    // The height follows the number of rows: at 72 each, six rows add 432 to the title and the two
    // pads. A new Row constant makes the panel taller without a change here.
    const double h = style::kTitleH + 2.0 * style::kPad + kRows * (kRowH + kRowGap);
    o.uprightSize = {style::kMinimumWidth - 40.0, h};
    const style::WindowParts w = style::window(s, "WindowSettings", "SETTINGS", {940.0, h}, o);
    w.title->localizationKey = "settings.title";
    // On an object of its own: the saved settings apply at start, while the
    // panel is still hidden.
    auto& c = s.create("Settings").add<SettingsControl>();
    c.window = w.root;

    // The language row: the drop-down of the languages' own names.
    {
        const RowParts p = settingsRow(s, *w.body, c, SettingsControl::RowLanguage, "SettingsLanguage", "Language",
                                       "settings.language");
        // The existing panel is moved into the row, not rebuilt. If it is absent, the row keeps
        // its label alone and `languageList` is not set.
        if (eng::Object* panel = style::findAny(s, "LanguagePanel")) {
            panel->setParent(p.control, false);
            style::placeOn(*panel, inset(0, 0, 0, 0));
            if (auto* back = panel->get<eng::Image>()) back->setEnabled(false);
            // The row's own label says "Language"; the panel's title stays out of the way.
            if (eng::Object* t = panel->findChild("LanguageTitle")) t->hide();
            if (eng::Object* list = panel->findChild("dropdownInterfaceLang_Settings")) {
                style::placeOn(*list, inset(0, 0, 2, 2));
                c.languageList = list->get<eng::Dropdown>();
            }
        }
    }
    eng::Slider& musicSlider = volumeRow(s, *w.body, c, SettingsControl::RowMusic, "SettingsMusic", "Music volume",
                                         "settings.music", c.musicValue);
    eng::Slider& soundSlider = volumeRow(s, *w.body, c, SettingsControl::RowSound, "SettingsSound", "Sound volume",
                                         "settings.sound", c.soundValue);
    musicSlider.onValueChanged.add([&c](double v) { c.SetMusicVolume(v); });
    soundSlider.onValueChanged.add([&c](double v) { c.SetSoundVolume(v); });
    c.musicSlider = &musicSlider;
    c.soundSlider = &soundSlider;
    c.keyLeftText = &buttonRow(s, *w.body, c, SettingsControl::RowKeyLeft, "SettingsKeyLeft", "Steer left",
                               "settings.key_left", "ButtonKeyLeft", [&c] { c.CaptureKeyLeft(); });
    c.keyRightText = &buttonRow(s, *w.body, c, SettingsControl::RowKeyRight, "SettingsKeyRight", "Steer right",
                                "settings.key_right", "ButtonKeyRight", [&c] { c.CaptureKeyRight(); });
    c.paletteText = &buttonRow(s, *w.body, c, SettingsControl::RowPalette, "SettingsPalette", "Colour-blind colours",
                               "settings.palette", "ButtonPalette", [&c] { c.TogglePalette(); });
    // The status words are texts with keys of their own, so they can be translated like the
    // visible ones; the control gets pointers to them.
    c.wordListening = &style::hiddenWord(s, *w.body, "SettingsWordListening", "Press a key", "settings.press_key");
    c.wordOn = &style::hiddenWord(s, *w.body, "SettingsWordOn", "On", "settings.on");
    c.wordOff = &style::hiddenWord(s, *w.body, "SettingsWordOff", "Off", "settings.off");
    const char* const arrows[4][2] = {{"Left", "settings.arrow_left"}, {"Right", "settings.arrow_right"},
                                      {"Up", "settings.arrow_up"}, {"Down", "settings.arrow_down"}};
    // Left, Right, Up, Down is the index order of `wordArrows`; reordering the table changes which
    // word each index stands for.
    for (int i = 0; i < 4; ++i)
        c.wordArrows[i] = &style::hiddenWord(s, *w.body, std::string("SettingsWordArrow") + arrows[i][0], arrows[i][0], arrows[i][1]);
    style::closeButton(s, *w.panel, "ButtonClose").onClick.add([&c] { c.HideWindow(); });

    if (auto* list = s.findComponent<SoundListControl>()) c.music = list->audio;

    // The palette: the bonus bars and the coin's plus on the HUD, and the
    // pickups and coins on the road, in the colours of Okabe and Ito's set.
    const struct {
        const char* name;
        eng::Color safe;
    } swatches[] = {
        {"BarMagnet", safe::kMagnet},
        {"BarGhost", safe::kGhost},
        {"BarX5", safe::kX5},
        {"CoinPlus", safe::kCoinPlus},
    };
    // The usual colour is read from the image itself, so this has to run before the safe palette
    // is applied, or the safe colour would be recorded as the usual one. Missing images are
    // skipped.
    for (const auto& sw : swatches)
        if (eng::Object* obj = style::findAny(s, sw.name))
            if (auto* img = obj->get<eng::Image>()) c.swatches.push_back({img, img->color, sw.safe});
    auto& meshes = c.object().add<PaletteMeshes>();
    using look::Recolour;
    // The bonus pickups change their Coloured parts, the coins their Reds. coin(1) is not listed,
    // so no swap is recorded for it.
    const struct {
        eng::MeshPtr usual;
        eng::Color safe;
        Recolour which;
    } pieces[] = {
        {look::x5Pickup(), safe::kX5, Recolour::Coloured},
        {look::magnetPickup(), safe::kMagnet, Recolour::Coloured},
        {look::ghostPickup(), safe::kGhost, Recolour::Coloured},
        {look::portalPickup(), safe::kPortal, Recolour::Coloured},
        {look::coin(2), safe::kCoinRed, Recolour::Reds},
        {look::coinX5Look(1), safe::kCoinRed, Recolour::Reds},
        {look::coinX5Look(2), safe::kCoinRed, Recolour::Reds},
    };
    // No recoloured mesh is made here; the lambda makes it when called. It holds a copy of `p`,
    // because `pieces` is gone once this function returns.
    for (const auto& p : pieces)
        meshes.swaps.push_back({p.usual, [p] { return look::recoloured(p.usual, p.safe, p.which); }, nullptr});
    namespace rc = road_content;
    // Each pair is a usual burst colour and its safe one. The first has to be the constant the
    // effect was created with, as buildRoad() does with kBurstPortal.
    meshes.tints = {{rc::kBurstX5, safe::kX5},
                    {rc::kBurstMagnet, safe::kMagnet},
                    {rc::kBurstGhost, safe::kGhost},
                    {rc::kBurstPortal, safe::kPortal}};
    c.meshes = &meshes;

    // The way in: a round button on the garage's top row, left of the shop;
    // upright, where that row is full, in the bottom left corner beside the
    // best distance.
    if (eng::Object* garage = style::findAny(s, "WindowMenu")) {
        const double k = style::kIconButton;
        // The button's right edge lies five icon steps in from a margin of 20: for an icon 60
        // wide, x is -20 - 68 * 5 = -360.
        eng::Button& open = style::iconButton(s, *garage, "ButtonSettings",
                                              at({1.0, 1.0}, {1.0, 0.5}, {-20.0 - (k + 8.0) * 5, -54.0}, {k, k}), "menu");
        style::placeUpright(open.object(), at({0.0, 0.0}, {0.0, 0.0}, {16.0, 8.0}, {72.0, 72.0}));
        // May be null. The pointer is copied into the handler and tested at each press, so the
        // window opens with or without a click sound.
        eng::AudioSource* click = garage->get<eng::AudioSource>();
        open.onClick.add([&c, click] {
            if (click) click->play();
            c.ShowWindow();
        });
    }

    // Comes after the rows are built, since the two percentage texts of this panel are among its
    // paths.
    keyTexts(s);
    w.root->hide();
    // The values are read when the field is asked for, so changes made during the run show up.
    // Keys are reported by name.
    out.report.add("settings", [&c]() -> ReportValue {
        return ReportObject{{"music_volume", c.musicVolume},
                            {"sound_volume", c.soundVolume},
                            {"key_left", std::string(eng::Input::keyName(c.keyLeft))},
                            {"key_right", std::string(eng::Input::keyName(c.keyRight))},
                            {"palette", c.palette}};
    });
}

}  // namespace scene
