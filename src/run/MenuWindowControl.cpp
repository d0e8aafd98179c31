/*
 * Runs the garage: browsing, buying and applying cars and maps, and going back to the race. Cars
 * and maps share one set of private routines, each given a Kind that names the store keys and
 * fields to work on. Browsing moves a preview number in memory, buying writes to the store, and
 * the previewed item is applied when ReturnInRace() runs, if it is owned. Stat points flow from
 * the store into the state arrays, then to the two bars and the car's progress control.
 */
#include "run/MenuWindowControl.h"

#include "pickups/GenerateControl.h"
#include "platform/core/Audio.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Object.h"
#include "platform/core/Physics.h"
#include "platform/core/Scene.h"
#include "platform/core/Ui.h"
#include "road/GroundControl.h"
#include "vehicle/CarControl.h"  // before the wave, which refers to it
#include "road/WaveControl.h"
#include "run/Car.h"
#include "run/CarManager.h"
#include "run/CoinDisplay.h"
#include "run/EventManager.h"
#include "run/MapManager.h"
#include "run/MenuButtonControl.h"
#include "vehicle/CarAudio.h"
#include "windows/CarProgressControl.h"
#include "windows/NoMoneyWindowControl.h"
#include "windows/LineShopPromoPack.h"
#include "windows/RateManager.h"

namespace {

// For example, numbered("LockCar_", 3) gives "LockCar_3".
std::string numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

void showIf(eng::Object* o, bool shown) {
    if (o) o->setActive(shown);
}
eng::Object* objectOf(eng::Component* c) { return c ? &c->object() : nullptr; }

}  // namespace

// What a car and a map differ in; everything else about buying, browsing
// and previewing them is the same.
struct MenuWindowControl::Kind {
    const char* savedKey;  // "SaveCar"
    const char* lockKey;   // "LockCar_" + N
    const char* statKey;   // "SpeedStateCar" + N
    int firstOverlay;      // map 1's overlay is never touched
    // These are pointers to members, read as this->*k.preview, so the same routine reaches the car
    // fields or the map fields depending on the Kind passed.
    int MenuWindowControl::*preview;
    int MenuWindowControl::*clickNext;
    int MenuWindowControl::*clickPrev;
    PerItem<int> MenuWindowControl::*price;
    PerItem<int> MenuWindowControl::*grant;
    PerItem<int> MenuWindowControl::*state;
    PerItem<eng::Object*> MenuWindowControl::*previews;
    PerItem<eng::Object*> MenuWindowControl::*locks;
    eng::Object* MenuWindowControl::*bar;
    eng::Text* MenuWindowControl::*text;

    // An item counts as owned when its lock key holds exactly 1, so 1 means unlocked.
    bool owned(const eng::KeyValueStore& s, int n) const { return s.getInt(numbered(lockKey, n)) == 1; }
};

const MenuWindowControl::Kind& MenuWindowControl::carKind() {
    // The values are matched to the fields by position, so a field added to or moved in Kind needs
    // the same change here and in mapKind().
    static const Kind k{"SaveCar", "LockCar_", "SpeedStateCar", 1, &MenuWindowControl::saveCar,
                        &MenuWindowControl::currentClickNextCar, &MenuWindowControl::currentClickPrevCar,
                        &MenuWindowControl::priceCar, &MenuWindowControl::speedCar, &MenuWindowControl::speedStateCar,
                        &MenuWindowControl::carPreview, &MenuWindowControl::lockCar, &MenuWindowControl::speedBar,
                        &MenuWindowControl::speedText};
    return k;
}

const MenuWindowControl::Kind& MenuWindowControl::mapKind() {
    // Maps grant control points where cars grant speed points, which is why the stat key and the
    // bar here are the control ones.
    static const Kind k{"SaveMap", "LockMap_", "ControlStateCar", 2, &MenuWindowControl::saveMap,
                        &MenuWindowControl::currentClickNextMap, &MenuWindowControl::currentClickPrevMap,
                        &MenuWindowControl::priceMap, &MenuWindowControl::controlCar, &MenuWindowControl::controlStateCar,
                        &MenuWindowControl::mapPreview, &MenuWindowControl::lockMap, &MenuWindowControl::controlBar,
                        &MenuWindowControl::controlText};
    return k;
}

// ---- lifecycle ----

void MenuWindowControl::awake() {
    if (store().exists("Player Best")) bestCount = store().getInt("Player Best");
}

void MenuWindowControl::start() {
    LoadProgressBar();
    saveMap = store().getInt("SaveMap");
    saveCar = store().getInt("SaveCar");
    // Car 1 and map 1 are never sold, so they are marked owned at each start. Without this
    // LoadSaveCar() and LoadSaveMap() would refuse to apply them.
    store().setInt("LockMap_1", 1);
    store().setInt("LockCar_1", 1);
    LoadActiveMap();
    LoadStateLockMap();
    LoadActiveCar();
    LoadStateLockCar();
    // Arrays are indexed by item number. Item 1 has no price, so the loop starts at 2.
    for (int n = 2; n <= kItems; ++n) {
        if (eng::Text* t = priceCarText[static_cast<std::size_t>(n)]) t->text = std::to_string(priceCar[static_cast<std::size_t>(n)]);
        if (eng::Text* t = priceMapText[static_cast<std::size_t>(n)]) t->text = std::to_string(priceMap[static_cast<std::size_t>(n)]);
    }
}

void MenuWindowControl::onEnable() {
    // Points of what is not owned do not count, whatever the stat keys say.
    for (int n = 2; n <= kItems; ++n) {
        const auto i = static_cast<std::size_t>(n);
        // Clears the fields alone; the stat keys in the store keep their values.
        if (!carKind().owned(store(), n)) speedStateCar[i] = 0;
        if (!mapKind().owned(store(), n)) controlStateCar[i] = 0;
    }
}

void MenuWindowControl::lateUpdate() {
    bestCount = store().getInt("Player Best");
    if (bestText) {
        std::string shown = std::to_string(bestCount);
        // The best score is read each frame, but the text is assigned only when it differs from
        // what is shown.
        if (bestText->text != shown) bestText->text = std::move(shown);
    }
}

void MenuWindowControl::ShowWindow() { object().show(); }

void MenuWindowControl::HideWindow() { object().hide(); }

// ---- buying ----

void MenuWindowControl::BuyCar(int n) { buy(carKind(), n); }
void MenuWindowControl::BuyMap(int n) { buy(mapKind(), n); }

void MenuWindowControl::buy(const Kind& k, int n) {
    // Item 1 cannot be bought, and the upper bound keeps n within the per-item arrays.
    if (n < 2 || n > kItems) return;
    const auto i = static_cast<std::size_t>(n);
    const int balance = store().getInt("Player Score");
    const int price = (this->*k.price)[i];
    // A balance equal to the price is enough and leaves 0. With 900 coins and a price of 1200, the
    // window is told that 300 are missing.
    if (balance < price) {
        showNoMoney(price - balance);
        return;
    }
    // The coins, the item and its points change together or not at all.
    if (!store().writeTogether({{"Player Score", balance - price},
                                {numbered(k.lockKey, n), 1},
                                {numbered(k.statKey, n), (this->*k.grant)[i]}})) {
        log("MWC: the purchase was not saved; nothing was bought");
        return;
    }
    // Runs after the write because it reads the lock keys back to hide the new item's overlay.
    loadLocks(k);
    // The coin display keeps its own copy of the balance. Without this re-read, the next coin
    // picked up would save the old balance over the reduced one and undo the payment.
    if (coinDisplay) coinDisplay->UpdateCountText();
    // Reads the new points back from the store and passes them to the bars and the car's progress
    // control.
    LoadProgressBar();
    // Applies to car 2 and map 2 alike, since both kinds come through here.
    if (n == 2) showRateWindow();
}

void MenuWindowControl::showNoMoney(int missing) {
    eng::Object* window = menuButtonControl ? menuButtonControl->windowNoMoney : nullptr;
    // Without a registered window, falls back to the object that carries the no-money control.
    if (!window) window = objectOf(noMoneyWindowControl);
    if (window) window->show();
    if (noMoneyWindowControl) noMoneyWindowControl->ShowTextNeedCoins(missing);
}

void MenuWindowControl::showRateWindow() {
    if (rateManager) rateManager->ShowRateWindow();
}

// ---- stat bars ----

void MenuWindowControl::LoadProgressBar() {
    if (store().exists("StartFirstGame")) {
        for (int n = 2; n <= kItems; ++n) {
            const auto i = static_cast<std::size_t>(n);
            speedStateCar[i] = store().getInt(numbered("SpeedStateCar", n));
            controlStateCar[i] = store().getInt(numbered("ControlStateCar", n));
        }
    } else {
        // First launch: the points currently in the fields become the stored ones. The flag goes
        // into the same write as the stat keys, so a failed write leaves no flag and the next call
        // tries again.
        std::vector<eng::KeyValueStore::Write> first{{"StartFirstGame", 1}};
        for (int n = 2; n <= kItems; ++n) {
            const auto i = static_cast<std::size_t>(n);
            first.push_back({numbered("SpeedStateCar", n), speedStateCar[i]});
            first.push_back({numbered("ControlStateCar", n), controlStateCar[i]});
        }
        store().writeTogether(first);
    }
    SetBarPosition();
    SetCarControl();
}

void MenuWindowControl::SetBarPosition() {
    int speed = 0, control = 0;
    // Slot 1 is left out of the bar lengths, although speedSum() and controlSum() include it.
    for (std::size_t i = 2; i <= kItems; ++i) {
        speed += speedStateCar[i];
        control += controlStateCar[i];
    }
    // The bar starts from a width of 70, which is what it shows when the points add up to 0.
    speedStateSumm = speedCoeff * speed + 70;
    controlStateSumm = controlCoeff * control + 70;
    if (speedBarElement) speedBarElement->setSize(speedStateSumm, 45.0);
    if (controlBarElement) controlBarElement->setSize(controlStateSumm, 45.0);
}

int MenuWindowControl::speedSum() const {
    int s = 0;
    for (std::size_t i = 1; i <= kItems; ++i) s += speedStateCar[i];
    return s;
}

int MenuWindowControl::controlSum() const {
    int s = 0;
    for (std::size_t i = 1; i <= kItems; ++i) s += controlStateCar[i];
    return s;
}

void MenuWindowControl::SetCarControl() {
    if (carProgressControl) carProgressControl->LoadCarProgress(speedSum(), controlSum());
}

// ---- previews, locks, browsing ----

void MenuWindowControl::LoadActiveCar() { loadActive(carKind()); }
void MenuWindowControl::LoadActiveMap() { loadActive(mapKind()); }

void MenuWindowControl::loadActive(const Kind& k) {
    // With no saved choice yet, the previews stay as the scene set them.
    if (!store().exists(k.savedKey)) return;
    auto& previews = this->*k.previews;
    // Hiding all of them first leaves at most one preview visible, whichever was shown before. A
    // preview number out of range, such as 0, leaves none.
    for (int n = 1; n <= kItems; ++n) showIf(previews[static_cast<std::size_t>(n)], false);
    const int n = this->*k.preview;
    if (n < 1 || n > kItems) return;
    const auto i = static_cast<std::size_t>(n);
    showIf(previews[i], true);
    eng::Text* text = this->*k.text;
    eng::Object* lock = (this->*k.locks)[i];
    // Whether the item is locked is judged by its overlay being active, not by the store, so
    // loadLocks() must have hidden the overlays of owned items for this to be right.
    if (lock && lock->activeSelf()) {
        showIf(this->*k.bar, false);
        if (n >= 2 && text) {
            // A locked item shows what it would add in place of the bar: a grant of 5 reads "+5".
            text->text = std::string(1, '+').append(std::to_string((this->*k.grant)[i]));
            text->object().show();
        }
    } else {
        showIf(this->*k.bar, true);
        showIf(objectOf(text), false);
    }
}

void MenuWindowControl::LoadStateLockCar() { loadLocks(carKind()); }
void MenuWindowControl::LoadStateLockMap() { loadLocks(mapKind()); }

void MenuWindowControl::loadLocks(const Kind& k) {
    // Puts the bar back in place of the grant text, which is what a purchase needs, as the
    // previewed item has just become owned.
    showIf(this->*k.bar, true);
    showIf(objectOf(this->*k.text), false);
    // Overlays are hidden for owned items but never shown again here, so the scene must start with
    // them active.
    for (int n = k.firstOverlay; n <= kItems; ++n)
        if (k.owned(store(), n)) showIf((this->*k.locks)[static_cast<std::size_t>(n)], false);
}

void MenuWindowControl::browse(const Kind& k, int step) {
    if (!store().exists(k.savedKey)) return;
    int& clicks = this->*(step > 0 ? k.clickNext : k.clickPrev);
    clicks = 1;
    int& n = this->*k.preview;
    // Browsing stops at both ends and does not wrap: Next on the last item and Previous on item 1
    // stay where they are.
    n = step > 0 ? std::min(n + 1, kItems) : std::max(n - 1, 1);
    loadActive(k);
    clicks = 0;
}

void MenuWindowControl::Button_NextCar() { browse(carKind(), +1); }
void MenuWindowControl::Button_PrevCar() { browse(carKind(), -1); }
void MenuWindowControl::Button_NextMap() { browse(mapKind(), +1); }
void MenuWindowControl::Button_PrevMap() { browse(mapKind(), -1); }

void MenuWindowControl::LoadSaveCountCar() {
    if (!store().exists("SaveCar")) return;
    // Overwrites the preview number, so an item that was browsed to but not applied is dropped.
    saveCar = store().getInt("SaveCar");
    LoadActiveCar();
}

void MenuWindowControl::LoadSaveCountMap() {
    if (!store().exists("SaveMap")) return;
    // loadMap remembers the saved map while browsing moves saveMap; ReturnInRace() compares the
    // two to see whether the map changed.
    saveMap = loadMap = store().getInt("SaveMap");
    LoadActiveMap();
}

// ---- applying the choice ----

void MenuWindowControl::LoadSaveCar() {
    if (!store().exists("SaveCar") || saveCar < 1 || saveCar > kItems) return;
    // Uses the previewed number, not the stored one. An item that is not owned is skipped, and
    // On_Car() stores the number once it is applied.
    if (carKind().owned(store(), saveCar) && carManager) carManager->On_Car(saveCar);
}

void MenuWindowControl::LoadSaveMap() {
    if (!store().exists("SaveMap") || saveMap < 1 || saveMap > kItems) return;
    if (mapKind().owned(store(), saveMap) && mapManager) mapManager->On_Map(saveMap);
}

void MenuWindowControl::UnlockPortal() {
    // Starts at 2 because map 1 is owned by everyone. One further map is enough, so the search
    // ends at the first.
    for (int n = 2; n <= kItems; ++n)
        if (mapKind().owned(store(), n)) {
            store().setString("PortalGenerate", "Enable");
            if (generateControl) generateControl->PortalGenerate();
            return;
        }
}

void MenuWindowControl::ReturnInRace() {
    UnlockPortal();
    if (soundListControl) soundListControl->soundAmbient();
    if (carAudio) carAudio->soundEngine();
    buttonClick = true;
    // Applying a map updates the ground tiles and sets ResetCurrentEnemy, so it is skipped when
    // the choice is unchanged. The car is applied again either way.
    if (saveMap != loadMap) LoadSaveMap();
    LoadSaveCar();
    currentClickNextCar = currentClickPrevCar = currentClickNextMap = currentClickPrevMap = 0;
    // Reloads the numbers after applying them. If map 3 is saved and a locked map 5 was previewed,
    // LoadSaveMap() did nothing and this returns the preview to 3.
    LoadSaveCountMap();
    LoadSaveCountCar();
    if (waveControl) waveControl->ActiveOn();
    // The car is released last, once its model, its wheels and the map are in place.
    if (car) car->PausedGameOff();
}

void MenuWindowControl::ButtonClose() {
    // Before the first run there is no race to return to, so the lobby is shown instead and the
    // previewed choice is not applied.
    if (eventManager && eventManager->raceIsRun)
        ReturnInRace();
    else
        showIf(lobbyWindow, true);
    HideWindow();
}

void MenuWindowControl::ButtonRestart() {
    eng::Object* player = scene().find("Player");
    Car* c = player ? player->get<Car>() : nullptr;
    // The car and the tiles are reset while the garage is still open; ButtonClose() comes last
    // because it may resume the race.
    if (c) c->RestartGame();
    for (const char* name : {"Ground_0", "Ground_1"})
        if (eng::Object* tile = scene().find(name))
            if (auto* g = tile->get<GroundControl>()) g->RestartGame();
    if (c && c->body) c->body->setConstraints(eng::kFreezeNone);
    ButtonClose();
}

void MenuWindowControl::ButtonShop() {
    if (menuButtonControl && menuButtonControl->windowShop) menuButtonControl->windowShop->show();
    if (lineShopPromoPack) lineShopPromoPack->RefreshPacks();
}

void MenuWindowControl::ClickAudio() {
    if (audio) audio->play();
}

void MenuWindowControl::FixStart() {
    eng::Object& window = windowMenu ? *windowMenu : object();
    // ReturnInRace() sets buttonClick, and clearing it here makes the hide happen once per return.
    // The window counts as back in place from one unit below startPos.y upwards.
    if (window.localPosition().y >= startPos.y - 1.0 && buttonClick) {
        window.hide();
        buttonClick = false;
    }
}

void MenuWindowControl::remapRefs(const eng::RefRemap& r) {
    // The mute displays and the sound list belong to the base class and are not listed below, so
    // without this call they would be missed.
    MenuSoundButtons::remapRefs(r);
    for (auto* list : {&carPreview, &mapPreview, &lockCar, &lockMap})
        for (auto& o : *list) r(o);
    for (auto& t : priceCarText) r(t);
    for (auto& t : priceMapText) r(t);
    r(speedBar);
    r(speedBarElement);
    r(speedText);
    r(controlBar);
    r(controlBarElement);
    r(controlText);
    r(bestText);
    r(lobbyWindow);
    r(audio);
    r(eventManager);
    r(menuButtonControl);
    r(noMoneyWindowControl);
    r(coinDisplay);
    r(carManager);
    r(mapManager);
    r(car);
    r(waveControl);
    r(carAudio);
    r(generateControl);
    r(carProgressControl);
    r(windowMenu);
    r(rateManager);
    r(lineShopPromoPack);
}
