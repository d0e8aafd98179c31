/*
 * Advertises the first item still locked, either a car or a map, and takes the player to the
 * garage to buy it. Showing it clears the old picture, searches the stored lock values from 2 to
 * 10 and remembers the number found in one of two fields. A click reads those fields to know what
 * to buy, so at most one of them is non-zero. When nothing is locked, both stay 0 and the banner
 * hides.
 */
#include "windows/BannerShopPack.h"

#include "platform/core/KeyValueStore.h"
#include "platform/core/Object.h"
#include "platform/core/Ui.h"
#include "run/MenuButtonControl.h"
#include "run/MenuWindowControl.h"
#include "windows/RewardText.h"

#include <string>

void BannerShopPack::onEnable() {
    // One garage serves every screen size here; the device check picks
    // between the phone and tablet layouts where a scene has both.
    if (!menuWindowControl) menuWindowControl = menuWindowControl_IPHONE ? menuWindowControl_IPHONE : menuWindowControl_IPAD;
    // Each activation goes back to the scene's choice, whatever SetBannerInfoCar or
    // SetBannerInfoMap selected before.
    show(showMaps);
}

void BannerShopPack::SetBannerInfoCar() { show(false); }

void BannerShopPack::SetBannerInfoMap() { show(true); }

void BannerShopPack::show(bool maps) {
    if (speedIcon) maps ? speedIcon->hide() : speedIcon->show();
    if (controlIcon) maps ? controlIcon->show() : controlIcon->hide();
    for (Pictures* p : {&car, &map})
        for (eng::Object* o : *p)
            if (o) o->hide();
    // Cleared before the search, so that a click does nothing if no locked item is found.
    shownCar_ = shownMap_ = 0;
    const std::string stem = maps ? "LockMap_" : "LockCar_";
    int next = 0;
    // The search stops at the first stored 0: with LockCar_2 at 1 and LockCar_3 at 0, next becomes
    // 3 and later cars are not read.
    for (int n = 2; n <= 10 && !next; ++n)
        if (store().getInt(stem + std::to_string(n)) == 0) next = n;
    if (!next) {
        object().hide();
        return;
    }
    // The item number is the index itself, which is why the arrays have 11 slots and leave 0 and 1
    // unused.
    const auto i = static_cast<std::size_t>(next);
    if (eng::Object* picture = (maps ? map : car)[i]) picture->show();
    if (textValueUpIcon) textValueUpIcon->text = rewardText(next);
    MenuWindowControl d;
    const MenuWindowControl& g = menuWindowControl ? *menuWindowControl : d;
    if (textCostPrice) textCostPrice->text = std::to_string(maps ? g.priceMap[i] : g.priceCar[i]);
    (maps ? shownMap_ : shownCar_) = next;
}

void BannerShopPack::ClickButton() {
    if (!shownCar_ && !shownMap_) return;
    if (menuButtonControl) menuButtonControl->ShowWindow();  // the garage, pausing a running race
    if (MenuWindowControl* g = menuWindowControl) {
        if (shownCar_) {
            // The garage is moved to the item before the purchase is asked for, so it displays
            // what is being bought.
            g->saveCar = shownCar_;
            g->LoadActiveCar();
            g->BuyCar(shownCar_);
        } else {
            g->saveMap = shownMap_;
            g->LoadActiveMap();
            g->BuyMap(shownMap_);
        }
    }
    object().hide();
}

void BannerShopPack::remapRefs(const eng::RefRemap& r) {
    r(speedIcon);
    r(controlIcon);
    r(textValueUpIcon);
    r(textCostPrice);
    for (auto& o : car) r(o);
    for (auto& o : map) r(o);
    r(menuWindowControl);
    r(menuWindowControl_IPHONE);
    r(menuWindowControl_IPAD);
    r(menuButtonControl);
}
