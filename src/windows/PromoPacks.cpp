/*
 * Holds the rules for offering, pricing and buying the two packs, with the key-value store as the
 * only state. Displays call firstStart(), closePack1IfDone() and nothingOffered() to learn what to
 * offer, and buyShown() to purchase. buyShown() wraps buy(), which decides and writes, and then
 * updates the windows according to the result.
 */
#include "windows/PromoPacks.h"

#include "platform/core/KeyValueStore.h"
#include "platform/core/Parse.h"
#include "platform/core/Object.h"
#include "platform/core/Ui.h"
#include "run/CoinDisplay.h"
#include "run/MenuButtonControl.h"
#include "run/MenuWindowControl.h"
#include "windows/NoMoneyWindowControl.h"

#include <vector>

namespace packs {

namespace {
const Pack kPacks[2] = {{"ShopPack1", {3, 5}}, {"ShopPack2", {8, 9}}};

// The garage's defaults, for a pack display with no garage to ask.
const MenuWindowControl& defaults() {
    // Built on first use and kept, so the reference prices() returns stays valid.
    static const MenuWindowControl d;
    return d;
}
const MenuWindowControl& prices(const MenuWindowControl* garage) { return garage ? *garage : defaults(); }

std::string key(const char* stem, int n) { return stem + std::to_string(n); }
}  // namespace

const Pack& pack(int n) { return kPacks[n == 2 ? 1 : 0]; }

// Item numbers index the price arrays directly: pack 1 adds priceCar and priceMap at 3 and at 5.
int fullPrice(const MenuWindowControl* garage, int n) {
    const MenuWindowControl& g = prices(garage);
    int sum = 0;
    for (int item : pack(n).items) {
        const auto i = static_cast<std::size_t>(item);
        sum += g.priceCar[i] + g.priceMap[i];
    }
    return sum;
}

// Ownership is read from the lock keys, not from the pack's state, so items bought one by one
// count too. Three of four owned still gives false.
bool allOwned(const eng::KeyValueStore& store, int n) {
    // Built once: the banner asks every frame.
    static const auto lockKeys = [] {
        std::array<std::vector<std::string>, 2> k;
        for (std::size_t i = 0; i < k.size(); ++i)
            for (int item : kPacks[i].items) {
                k[i].push_back(key("LockCar_", item));
                k[i].push_back(key("LockMap_", item));
            }
        return k;
    }();
    for (const std::string& k : lockKeys[n == 2 ? 1 : 0])
        if (store.getInt(k) != 1) return false;
    return true;
}

bool firstStart(eng::KeyValueStore& store) {
    // Checking one key is enough, since both are written together.
    if (store.exists("ShopPack1")) return false;
    store.writeTogether({{"ShopPack1", std::string("No")}, {"ShopPack2", std::string("Close")}});
    return true;
}

// Stays true on later calls once the items are owned, and then writes the same states again. A
// "Buy" on pack 2 is kept, so a bought pack is not offered again.
bool closePack1IfDone(eng::KeyValueStore& store) {
    if (store.getString("ShopPack1") != "Buy" && !allOwned(store, 1)) return false;
    std::vector<eng::KeyValueStore::Write> w{{"ShopPack1", std::string("Close")}};
    if (store.getString("ShopPack2") != "Buy") w.push_back({"ShopPack2", std::string("No")});
    store.writeTogether(w);
    return true;
}

bool nothingOffered(const eng::KeyValueStore& store) {
    return store.getString("ShopPack2") == "Buy" || allOwned(store, 2);
}

Paid buy(eng::KeyValueStore& store, const MenuWindowControl* garage, int n, const std::string& priceText,
         const std::string& stateNow, int& missing) {
    std::uint64_t shown = 0;
    // The limit keeps the cast to int in range: 1000000000 passes, 1000000001 is refused.
    if (!eng::parseDecimal(priceText, shown) || shown > 1'000'000'000u) return Paid::NotANumber;
    const int price = static_cast<int>(shown);
    const Pack& p = pack(n);
    std::vector<eng::KeyValueStore::Write> w;
    if (!stateNow.empty()) w.push_back({p.stateKey, stateNow});
    // Checked before the balance, so an owner who is short of coins gets AlreadyOwned and not
    // NoMoney.
    if (allOwned(store, n)) {
        // Paid already (a tap during the wait, or the other display): only
        // the state moves on.
        if (!w.empty()) store.writeTogether(w);
        return Paid::AlreadyOwned;
    }
    const int balance = store.getInt("Player Score");
    if (balance < price) {
        // With a price of 1000 and a balance of 300, missing is 700. Nothing has been written, so
        // stateNow is dropped as well.
        missing = price - balance;
        return Paid::NoMoney;
    }
    const MenuWindowControl& g = prices(garage);
    for (int item : p.items) {
        const auto i = static_cast<std::size_t>(item);
        w.push_back({key("LockCar_", item), 1});
        w.push_back({key("LockMap_", item), 1});
        w.push_back({key("SpeedStateCar", item), g.speedCar[i]});
        w.push_back({key("ControlStateCar", item), g.controlCar[i]});
    }
    // The new balance joins the same write as the unlocks and stats, so payment and items are
    // saved together.
    w.push_back({"Player Score", balance - price});
    return store.writeTogether(w) ? Paid::Bought : Paid::NotSaved;
}

void showPrices(eng::Text* textOld, eng::Text* textNew, int full) {
    if (textOld) textOld->text = std::to_string(full);
    // Halving drops the remainder: a full price of 1501 shows 750.
    if (textNew) textNew->text = std::to_string(packPrice(full));
}

bool buyShown(eng::KeyValueStore& store, const Shown& shown, int n, const std::string& priceText,
              const std::string& stateNow) {
    int missing = 0;
    const Paid paid = buy(store, shown.garage, n, priceText, stateNow, missing);
    if (paid == Paid::NoMoney) {
        if (shown.menu && shown.menu->windowNoMoney) shown.menu->windowNoMoney->show();
        if (shown.noMoney) shown.noMoney->ShowTextNeedCoins(missing);
    }
    // NoMoney, NotANumber and NotSaved all end here, with no redraw. AlreadyOwned goes on, because
    // another display may have made the purchase.
    if (paid != Paid::Bought && paid != Paid::AlreadyOwned) return false;
    if (shown.garage) {
        shown.garage->LoadStateLockCar();
        shown.garage->LoadStateLockMap();
        shown.garage->LoadProgressBar();
    }
    if (shown.coinDisplay) shown.coinDisplay->UpdateCountText();
    return true;
}

}  // namespace packs
