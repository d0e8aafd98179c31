#include "app/DriveAgain.h"

#include "platform/core/Engine.h"
#include "platform/core/Physics.h"
#include "platform/core/Ui.h"
#include "run/Car.h"
#include "run/EventManager.h"
#include "vehicle/CarControl.h"  // before the wave, which refers to it
#include "road/WaveControl.h"

namespace app {

void DriveAgain::awake() {
    if (prompt) prompt->hide();
    if (car) crashesSeen_ = car->crashCount;
}

void DriveAgain::update() {
    if (!car) return;
    if (car->crashWindowControl) return;  // the real window has taken over
    if (asked_) {
        asked_ = false;
        newGame();
        return;
    }
    if (waiting_ && car->body && car->body->constraints() != eng::kFreezeAll) {
        // Something else started the car again (the garage's restart): the
        // prompt has nothing left to offer.
        waiting_ = false;
        if (prompt) prompt->hide();
    }
    if (car->crashCount == crashesSeen_) return;
    crashesSeen_ = car->crashCount;
    // A second hit while the car lies wrecked (traffic from behind) changes nothing.
    if (opening_ || waiting_) return;
    opening_ = true;
    startRoutine(OpenAfterCrash());
}

eng::Routine DriveAgain::OpenAfterCrash() {
    co_await eng::waitSeconds(kWindowDelay);
    opening_ = false;
    if (car->body && car->body->constraints() != eng::kFreezeAll) co_return;  // restarted meanwhile
    // As the crash window does: the wave must not roll over the wreck while
    // the player looks at it.
    if (car->waveControl) car->waveControl->ActiveOff();
    if (prompt) prompt->show();
    waiting_ = true;
}

void DriveAgain::newGame() {
    waiting_ = false;
    if (prompt) prompt->hide();
    if (eng::Object* events = scene().find("EventManager"))
        if (auto* em = events->get<EventManager>()) em->RestartGame();
    crashesSeen_ = car->crashCount;
    ++newGames_;
}

void DriveAgain::remapRefs(const eng::RefRemap& r) {
    r(car);
    r(prompt);
}

namespace {

eng::RectTransform& fill(eng::Object& o) {
    auto& rt = o.add<eng::RectTransform>();
    rt.anchorMin = {0.0, 0.0};
    rt.anchorMax = {1.0, 1.0};
    rt.sizeDelta = {0.0, 0.0};
    return rt;
}

eng::Text& label(eng::Scene& s, const std::string& name, eng::Object& parent, double y, double height,
                 const std::string& text, double size, bool bold) {
    eng::Object& o = s.create(name, &parent);
    auto& rt = o.add<eng::RectTransform>();
    rt.anchorMin = rt.anchorMax = {0.5, 0.5};
    rt.anchoredPosition = {0.0, y};
    rt.sizeDelta = {720.0, height};
    auto& t = o.add<eng::Text>();
    t.text = text;
    t.fontSize = size;
    t.bold = bold;
    return t;
}

}  // namespace

DriveAgain* addDriveAgain(eng::Engine& engine) {
    eng::Scene& s = engine.scene();
    eng::Object* player = s.find("Player");
    Car* car = player ? player->get<Car>() : nullptr;
    if (!car) return nullptr;

    // Over the run screen and above its steering zones, so that the press
    // that drives on is not also a steering press.
    eng::Object& layer = s.create("DriveAgain");
    fill(layer);
    auto& canvas = layer.add<eng::Canvas>();
    canvas.referenceResolution = {1280.0, 720.0};
    canvas.matchWidthOrHeight = 0.5;
    canvas.sortOrder = 10;
    auto& shade = layer.add<eng::Image>();
    shade.color = eng::Color{0.02f, 0.03f, 0.06f, 0.45f};
    // A panel under the words: the wreck and the road behind them are
    // anything from white to black.
    eng::Object& panel = s.create("DriveAgainPanel", &layer);
    auto& prt = panel.add<eng::RectTransform>();
    prt.sizeDelta = {760.0, 230.0};
    auto& back = panel.add<eng::Image>();
    back.color = eng::Color{0.05f, 0.07f, 0.12f, 0.78f};
    back.cornerRadius = 28.0;
    auto& title = label(s, "DriveAgainTitle", panel, 40.0, 100.0, "CRASHED", 84.0, true);
    title.color = eng::Color{1.0f, 0.42f, 0.32f, 1.0f};
    title.localizationKey = "drive_again.title";
    label(s, "DriveAgainHint", panel, -55.0, 60.0, "Tap or press any key to drive again", 40.0, false).localizationKey =
        "drive_again.hint";

    auto& keeper = s.create("DriveAgainControl").add<DriveAgain>();
    keeper.car = car;
    keeper.prompt = &layer;
    // A tap or click anywhere on the layer (its keeper lives apart: hidden
    // objects get no calls).
    layer.add<eng::Button>().onClick.add([&keeper] { keeper.press(); });
    return &keeper;
}

}  // namespace app
