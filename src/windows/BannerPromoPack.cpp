/*
 * Offers the two discount packs one after the other, driven by the states stored under "ShopPack1"
 * and "ShopPack2". Each time the banner becomes active, a refresh copies the item prices, reads
 * the states, shows the matching pack with its old and new price, or hides the whole banner.
 * Buying acts on those same stored states rather than on what is visible. The per-frame step only
 * hides the banner once everything in both packs is owned.
 */
#include "windows/BannerPromoPack.h"

#include "platform/core/KeyValueStore.h"
#include "platform/core/Object.h"
#include "platform/core/Ui.h"
#include "run/CoinDisplay.h"
#include "run/MenuButtonControl.h"
#include "run/MenuWindowControl.h"
#include "windows/NoMoneyWindowControl.h"
#include "windows/PromoPacks.h"

// With no garage wired, the prices come from a default-built MenuWindowControl, so the sums in
// RefreshPacks still have values to work with.
void BannerPromoPack::copyPrices() {
    MenuWindowControl d;
    const MenuWindowControl& g = menuWindowControl ? *menuWindowControl : d;
    pack1_car3 = g.priceCar[3];
    pack1_car5 = g.priceCar[5];
    pack1_map3 = g.priceMap[3];
    pack1_map5 = g.priceMap[5];
    pack2_car8 = g.priceCar[8];
    pack2_car9 = g.priceCar[9];
    pack2_map8 = g.priceMap[8];
    pack2_map9 = g.priceMap[9];
}

void BannerPromoPack::RefreshPacks() {
    copyPrices();
    // A true answer runs the whole refresh again, so the recursion ends only when firstStart
    // answers false.
    if (packs::firstStart(store())) {
        if (pack1) pack1->show();
        RefreshPacks();
        return;
    }
    const std::string s1 = store().getString("ShopPack1"), s2 = store().getString("ShopPack2");
    if (s1 == "Close" && s2 == "Close") object().hide();
    if (s1 == "Close" && s2 == "No") {
        object().show();  // a banner closed by hand offers the next pack again
        if (pack1) pack1->hide();
        if (pack2) pack2->show();
        packs::showPrices(textPack_old, textPack_new, pack2_car8 + pack2_car9 + pack2_map8 + pack2_map9);
    }
    if (s1 == "No") {
        object().show();
        if (pack1) pack1->show();
        packs::showPrices(textPack_old, textPack_new, pack1_car3 + pack1_car5 + pack1_map3 + pack1_map5);
    }
    packs::closePack1IfDone(store());
    if (packs::nothingOffered(store())) object().hide();
}

void BannerPromoPack::update() {
    if (packs::allOwned(store(), 1) && packs::allOwned(store(), 2)) object().hide();
}

void BannerPromoPack::BuyPack() {
    // Pack 1 is tried first; pack 2 gets its turn only when pack 1's state is something other than
    // "No". A purchase that does not go through leaves the banner on show.
    for (int n : {1, 2}) {
        if (store().getString(packs::pack(n).stateKey) != "No") continue;
        const packs::Shown shown{menuWindowControl, menuButtonControl, noMoneyWindowControl, coinDisplay};
        if (packs::buyShown(store(), shown, n, textPack_new ? textPack_new->text : "", "Buy")) object().hide();
        return;  // one pack a call
    }
}

void BannerPromoPack::HideBanner() {
    object().hide();
    if (pack1) pack1->hide();
    if (pack2) pack2->hide();
}

void BannerPromoPack::remapRefs(const eng::RefRemap& r) {
    r(pack1);
    r(pack2);
    r(textPack_old);
    r(textPack_new);
    r(menuWindowControl);
    r(menuButtonControl);
    r(noMoneyWindowControl);
    r(coinDisplay);
}
