// The run's screen: distance, coin balance, bonus bars, the menu and coin
// buttons, the look of the two steering zones; and the music player and the
// car's sound source, which every later window and the car rely on.
#include "scene/BuildScene.h"

#include "platform/core/Engine.h"
#include "platform/core/UiLayout.h"
#include "pickups/PortalFlash.h"
#include "run/SoundListControl.h"
#include "scene/Sounds.h"
#include "scene/WindowStyle.h"
#include "vehicle/CarAudio.h"
#include "vehicle/CarControl.h"
#include "vehicle/CrashEffects.h"

namespace scene {

namespace {

using eng::Vec2;

// The layout is drawn for 1280 x 720 and scales with the screen, halfway
// between matching its width and its height: on a 4:3 tablet the elements
// shrink a little (0.92), on a 21:9 phone they grow a little relative to the
// height, and nothing leaves the screen at either end.
constexpr Vec2 kReference{1280.0, 720.0};
constexpr double kMatch = 0.5;
// The top row needs this many reference pixels across: the coin button
// (28 + 240) on each side of the distance's 440-wide box, and a little air.
// A phone held upright shrinks the interface until it fits rather than
// letting the coins run into the distance.
constexpr double kMinimumWidth = 1000.0;

// Press-and-hold zones for steering: the lower 70 % of each half of the
// screen, so a thumb anywhere near a bottom corner steers, while the top
// strip (coins, distance, menu) stays free for the buttons there.
constexpr double kZoneTop = 0.70;
constexpr double kZoneIcon = 150.0;   // reference px: a thumb's width and then some
constexpr double kZoneMargin = 36.0;  // clear of rounded screen corners

// Panels are dark and nearly opaque, so that white text and bright icons on
// them read over a white sky as well as a black road; a pale rim around each
// keeps the panel itself in sight on the night and neon maps.
const eng::Color kPanel{0.05f, 0.07f, 0.12f, 0.86f};
const eng::Color kRim{0.85f, 0.9f, 1.0f, 0.42f};
constexpr double kRimWidth = 3.0;
const eng::Color kMagnetColor{0.95f, 0.32f, 0.28f, 1.0f};
const eng::Color kGhostColor{0.45f, 0.85f, 1.0f, 1.0f};
const eng::Color kX5Color{1.0f, 0.78f, 0.2f, 1.0f};

// The windows' placing helpers: the run screen is laid out the same way.
using style::at;
using style::element;
using style::inset;
using style::Place;
using style::placeOn;

eng::Image& picture(eng::Object& o, const std::string& sprite, eng::Color c, double radius = 0.0) {
    auto& img = o.add<eng::Image>();
    img.sprite = sprite;
    img.color = c;
    img.cornerRadius = radius;
    return img;
}

// A pale rim just outside a fixed-size element of the same parent: made
// before the element, so it is drawn behind it.
void rim(eng::Scene& s, const std::string& name, eng::Object& parent, const Place& p, const std::string& sprite,
         double radius) {
    const double w = kRimWidth;
    Place r = p;
    r.size = {p.size.x + 2.0 * w, p.size.y + 2.0 * w};
    r.position = {p.position.x + 2.0 * w * p.pivot.x - w, p.position.y + 2.0 * w * p.pivot.y - w};
    picture(element(s, name + "Rim", parent, r), sprite, kRim, radius > 0.0 ? radius + w : 0.0);
}

// Any object by name, shown or hidden (the scene's find sees only shown ones).
eng::Object* findAny(eng::Scene& s, const std::string& name) {
    eng::Object* found = nullptr;
    s.forEachObject([&](eng::Object& o) {
        if (!found && !o.isDestroyed() && o.name() == name) found = &o;
    });
    return found;
}

// Gives a steering button its screen zone and look. The button keeps its
// own components (the steering logic and its collider).
void styleSteering(eng::Scene& s, eng::Object& button, bool left) {
    if (button.get<eng::PointerTarget>()) return;
    const double x0 = left ? 0.0 : 0.5, x1 = left ? 0.5 : 1.0;
    placeOn(button, {{x0, 0.0}, {x1, kZoneTop}, {0.5, 0.5}, {0.0, 0.0}, {0.0, 0.0}});
    button.add<eng::PointerTarget>();
    const std::string base = button.name();
    const Place circle = at({left ? 0.0 : 1.0, 0.0}, {left ? 0.0 : 1.0, 0.0}, {left ? kZoneMargin : -kZoneMargin, kZoneMargin},
                            {kZoneIcon, kZoneIcon});
    rim(s, base + "Look", button, circle, "circle", 0.0);
    eng::Object& look = element(s, base + "Look", button, circle);
    // Lighter than the panels: the road shows through, the arrow still reads.
    picture(look, "circle", eng::Color{0.05f, 0.07f, 0.12f, 0.62f});
    eng::Object& arrow = element(s, base + "Arrow", look, inset(30.0, 30.0, 30.0, 30.0));
    picture(arrow, left ? "arrow_left" : "arrow_right", eng::Color{1.0f, 1.0f, 1.0f, 1.0f});
}

// Start-of-scene work of the interface: the bonus indicators start hidden
// (the bars' builder finds them by name while the scene is built, so they
// are hidden only when it begins), and the steering zones get their look as
// soon as the car's steering buttons exist.
class InterfaceStart : public eng::Behaviour<InterfaceStart> {
public:
    std::vector<eng::Object*> hideAtStart;
    bool leftStyled = false, rightStyled = false;

    void awake() override {
        for (auto* o : hideAtStart)
            if (o) o->hide();
        look();
    }
    void update() override {
        // Looking costs a walk over the scene: twice a second is plenty.
        if ((leftStyled && rightStyled) || ++frames_ % 30 != 0) return;
        look();
    }
    void remapRefs(const eng::RefRemap& r) override { r(hideAtStart); }

private:
    void look() {
        if (!leftStyled)
            if (eng::Object* b = findAny(scene(), "ButtonLeft")) {
                styleSteering(scene(), *b, true);
                leftStyled = true;
            }
        if (!rightStyled)
            if (eng::Object* b = findAny(scene(), "ButtonRight")) {
                styleSteering(scene(), *b, false);
                rightStyled = true;
            }
    }
    int frames_ = 0;
};

// One bonus row: an indicator (icon and bar frame) that the bonus display
// shows while the bonus runs, and the bar that empties inside it.
void bonusRow(eng::Scene& s, eng::Object& bars, int row, const std::string& kind, const std::string& sprite,
              eng::Color color, std::vector<eng::Object*>& hide) {
    constexpr double kRowH = 50.0, kGap = 10.0;
    eng::Object& line = element(s, "Row" + kind, bars,
                                {{0.0, 1.0}, {1.0, 1.0}, {0.5, 1.0}, {0.0, -(kRowH + kGap) * row}, {0.0, kRowH}});
    eng::Object& indicator = element(s, "Indicator" + kind, line, inset(0, 0, 0, 0));
    const Place badgePlace = at({0.0, 0.5}, {0.0, 0.5}, {0.0, 0.0}, {kRowH, kRowH});
    rim(s, "Indicator" + kind + "Badge", indicator, badgePlace, "circle", 0.0);
    eng::Object& badge = element(s, "Indicator" + kind + "Badge", indicator, badgePlace);
    picture(badge, "circle", kPanel);
    eng::Object& icon = element(s, "Indicator" + kind + "Icon", badge, inset(7, 7, 7, 7));
    picture(icon, sprite, eng::Color{});
    eng::Object& frame = element(s, "Indicator" + kind + "Frame", indicator,
                                 {{0.0, 0.5}, {1.0, 0.5}, {0.5, 0.5}, {(kRowH + 10.0) / 2.0, 0.0}, {-(kRowH + 10.0), 24.0}});
    picture(frame, "", kPanel, 12.0);
    eng::Object& bar = element(s, "Bar" + kind, frame, inset(4, 4, 4, 4));
    auto& fill = picture(bar, "", color, 8.0);
    fill.fillMethod = eng::Image::Fill::Horizontal;
    fill.setFillAmount(0.0);  // every bonus starts idle
    hide.push_back(&indicator);
}

void buildMusic(eng::Engine& engine, BuiltScene& out) {
    eng::Scene& s = engine.scene();
    eng::Object& o = s.create("SoundList");
    auto& src = o.add<eng::AudioSource>();
    src.loop = true;
    src.spatial = false;
    src.volume = 0.5;  // under the effects: coins and the engine must cut through
    auto& list = o.add<SoundListControl>();
    list.audio = &src;
    list.Menu = sounds::clip("music_menu");
    list.Ambient_1 = sounds::clip("music_run_1");
    list.Ambient_2 = sounds::clip("music_run_2");

    // The menu tune first (it plays at once), then what the first run needs.
    for (const char* n : {"music_menu", "engine", "engine_low_accel", "engine_high_accel", "engine_low_decel",
                          "engine_high_decel", "explosion", "coin", "click", "pickup", "portal", "box",
                          "music_run_1", "music_run_2"})
        engine.audioBackend().preload(sounds::clip(n));

    out.report.add("music", [&src]() -> ReportValue {
        return src.isPlaying() && src.isActiveAndEnabled() && src.clip ? src.clip->name : std::string();
    });
    out.report.add("sound_on", [&engine]() -> ReportValue { return !engine.services().audio.paused(); });

    // The car's sound source, on a child so that engine sources made on the
    // car itself can come and go without touching it.
    if (eng::Object* player = s.find("Player")) {
        auto* ca = player->get<CarAudio>();
        if (!ca) ca = &player->add<CarAudio>();
        if (!ca->player) {
            eng::Object& holder = s.create("CarSound", player);
            auto& carSrc = holder.add<eng::AudioSource>();
            carSrc.spatial = false;  // the camera rides with the car
            ca->player = &carSrc;
        }
        if (!ca->engineHigh) ca->engineHigh = sounds::clip("engine");
        if (!ca->engineLow) ca->engineLow = sounds::clip("engine");
        if (!ca->explosion) ca->explosion = sounds::clip("explosion");
        if (!ca->carControl) ca->carControl = player->getInChildren<CarControl>(true);
        if (!ca->soundListControl) ca->soundListControl = &list;
    }
}

void buildHud(eng::Engine& engine) {
    eng::Scene& s = engine.scene();
    eng::Object& hud = s.create("Hud");
    placeOn(hud, inset(0, 0, 0, 0));
    auto& canvas = hud.add<eng::Canvas>();
    canvas.referenceResolution = kReference;
    canvas.matchWidthOrHeight = kMatch;
    canvas.minimumWidth = kMinimumWidth;
    // The whole screen flashes white at a crash (CrashEffects) and at a
    // portal's cut (PortalFlash); clear otherwise. Handed over here: the run
    // screen is hidden behind the lobby when those start.
    picture(hud, "", eng::Color{1.0f, 0.97f, 0.9f, 0.0f});
    if (auto* fx = s.findComponent<CrashEffects>()) fx->flash = hud.get<eng::Image>();
    if (auto* pf = s.findComponent<PortalFlash>()) pf->flash = hud.get<eng::Image>();

    // Coin balance, which is also the shop button.
    const Place coinPlace = at({0.0, 1.0}, {0.0, 1.0}, {28.0, -22.0}, {240.0, 68.0});
    rim(s, "ButtonCoin", hud, coinPlace, "", 34.0);
    eng::Object& coinButton = element(s, "ButtonCoin", hud, coinPlace);
    picture(coinButton, "", kPanel, 34.0);
    coinButton.add<eng::Button>();
    eng::Object& coinIcon = element(s, "CoinIcon", coinButton, at({0.0, 0.5}, {0.0, 0.5}, {8.0, 0.0}, {54.0, 54.0}));
    picture(coinIcon, "coin", eng::Color{});
    eng::Object& coinText = element(s, "CoinText", coinButton, inset(72.0, 50.0, 0.0, 0.0));
    auto& ct = coinText.add<eng::Text>();
    ct.text = std::string("0");
    ct.fontSize = 38.0;
    ct.bold = true;
    ct.alignment = eng::TextAnchor::MiddleLeft;
    ct.color = eng::Color{1.0f, 0.95f, 0.78f, 1.0f};
    eng::Object& plus = element(s, "CoinPlus", coinButton, at({1.0, 0.5}, {1.0, 0.5}, {-12.0, 0.0}, {36.0, 36.0}));
    picture(plus, "circle", eng::Color{0.3f, 0.8f, 0.38f, 1.0f});
    eng::Object& plusIcon = element(s, "CoinPlusIcon", plus, inset(7, 7, 7, 7));
    picture(plusIcon, "plus", eng::Color{});

    // The run's distance, big, top centre, on a panel of its own: bare white
    // digits vanish against a pale sky.
    const Place distancePanel = at({0.5, 1.0}, {0.5, 1.0}, {0.0, -20.0}, {300.0, 68.0});
    rim(s, "DistancePanel", hud, distancePanel, "", 34.0);
    picture(element(s, "DistancePanel", hud, distancePanel), "", kPanel, 34.0);
    eng::Object& distance = element(s, "DistanceText", hud, at({0.5, 1.0}, {0.5, 1.0}, {0.0, -14.0}, {440.0, 80.0}));
    auto& dt = distance.add<eng::Text>();
    dt.text = std::string("0M");  // not a literal: g++ 12 warns falsely (-Wrestrict) on that
    dt.fontSize = 64.0;
    dt.bold = true;

    // The menu button: the garage, which also pauses the run.
    const Place menuPlace = at({1.0, 1.0}, {1.0, 1.0}, {-28.0, -22.0}, {76.0, 76.0});
    rim(s, "ButtonMenu", hud, menuPlace, "", 38.0);
    eng::Object& menu = element(s, "ButtonMenu", hud, menuPlace);
    picture(menu, "", kPanel, 38.0);
    menu.add<eng::Button>();
    eng::Object& menuIcon = element(s, "ButtonMenuIcon", menu, inset(20, 20, 20, 20));
    picture(menuIcon, "pause", eng::Color{});

    // The three bonus bars under the coins.
    eng::Object& bars = element(s, "BonusBars", hud, at({0.0, 1.0}, {0.0, 1.0}, {28.0, -106.0}, {260.0, 170.0}));
    std::vector<eng::Object*> hide;
    bonusRow(s, bars, 0, "Magnet", "magnet", kMagnetColor, hide);
    bonusRow(s, bars, 1, "Ghost", "ghost", kGhostColor, hide);
    bonusRow(s, bars, 2, "X5", "x5", kX5Color, hide);

    auto& start = hud.add<InterfaceStart>();
    start.hideAtStart = hide;
    // The car is built before the interface: style its buttons now if they are there.
    if (eng::Object* b = findAny(s, "ButtonLeft")) {
        styleSteering(s, *b, true);
        start.leftStyled = true;
    }
    if (eng::Object* b = findAny(s, "ButtonRight")) {
        styleSteering(s, *b, false);
        start.rightStyled = true;
    }
}

}  // namespace

void buildInterface(eng::Engine& engine, const SceneOptions&, BuiltScene& out) {
    buildMusic(engine, out);
    buildHud(engine);
}

}  // namespace scene
