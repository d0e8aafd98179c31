/*
 * Shows the current discount pack as a line in the shop and sells it, sharing the stored pack
 * states with the banner. A refresh hides both packs, then reveals the one whose state is "No" and
 * writes its prices. Pack 2's sale is recorded at once, while pack 1's state changes only after a
 * short wait, with waiting_ blocking purchases in between. After either sale both displays are
 * refreshed.
 */
#include "windows/LineShopPromoPack.h"

#include "platform/core/KeyValueStore.h"
#include "platform/core/Object.h"
#include "platform/core/Ui.h"
#include "run/CoinDisplay.h"
#include "run/MenuButtonControl.h"
#include "run/MenuWindowControl.h"
#include "windows/BannerPromoPack.h"
#include "windows/NoMoneyWindowControl.h"
#include "windows/PromoPacks.h"

void LineShopPromoPack::RefreshPacks() {
    // Both start hidden, so a pack that is no longer offered cannot stay visible from an earlier
    // refresh.
    if (pack1) pack1->hide();
    if (pack2) pack2->hide();
    // The refresh starts over for as long as firstStart answers true, so the states are read only
    // after it answers false.
    if (packs::firstStart(store())) {
        if (pack1) pack1->show();
        RefreshPacks();
        return;
    }
    const std::string s1 = store().getString("ShopPack1");
    if (s1 == "Close" && pack1) pack1->hide();
    if (s1 == "No") {
        object().show();
        if (pack1) pack1->show();
        packs::showPrices(textPack_old, textPack_new, packs::fullPrice(menuWindowControl, 1));
    }
    // Pack 1 closed here gives its place to pack 2 at once: never both on show
    // under one price.
    if (packs::closePack1IfDone(store()) && pack1) pack1->hide();
    // Read only after closePack1IfDone has run, so that a change it makes to pack 2's state counts
    // in this same refresh.
    if (store().getString("ShopPack2") == "No") {
        object().show();
        if (pack2) pack2->show();
        packs::showPrices(textPack_old, textPack_new, packs::fullPrice(menuWindowControl, 2));
    }
    if (packs::nothingOffered(store())) object().hide();
}

void LineShopPromoPack::refreshBoth() {
    if (bannerPromoPack) bannerPromoPack->RefreshPacks();
    RefreshPacks();
}

void LineShopPromoPack::BuyPack() {
    if (waiting_) return;  // pack 1 is paid for; its state follows in a moment
    // Copied before the sale, since a later refresh can write another pack's price into the same
    // text.
    const std::string priceText = textPack_new ? textPack_new->text : "";
    const packs::Shown shown{menuWindowControl, menuButtonControl, noMoneyWindowControl, coinDisplay};
    if (store().getString("ShopPack1") == "No") {
        if (!packs::buyShown(store(), shown, 1, priceText, "")) return;
        // "ShopPack1" still reads "No" until the routine ends, so without this flag a second tap
        // would pay for pack 1 again.
        waiting_ = true;
        startRoutine(MarkPack1Bought());
        return;
    }
    if (store().getString("ShopPack2") == "No") {
        if (!packs::buyShown(store(), shown, 2, priceText, "Buy")) return;
        log("LSP: ShopPack2 No -> " + store().getString("ShopPack2"));
        refreshBoth();
    }
}

eng::Routine LineShopPromoPack::MarkPack1Bought() {
    co_await eng::waitRealSeconds(kBoughtWaitSeconds);
    // Stored before the flag is lifted and the displays are refreshed, so both see pack 1 as
    // bought and BuyPack moves on to pack 2.
    store().setString("ShopPack1", "Buy");
    waiting_ = false;
    refreshBoth();
}

// Hides just the two packs; the line's own object keeps its state, unlike in the banner's method
// of the same name.
void LineShopPromoPack::HideBanner() {
    if (pack1) pack1->hide();
    if (pack2) pack2->hide();
}

void LineShopPromoPack::remapRefs(const eng::RefRemap& r) {
    r(pack1);
    r(pack2);
    r(textPack_old);
    r(textPack_new);
    r(menuWindowControl);
    r(menuButtonControl);
    r(noMoneyWindowControl);
    r(coinDisplay);
    r(bannerPromoPack);
}
