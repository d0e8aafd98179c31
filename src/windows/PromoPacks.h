#pragma once
// The two discount packs shared by the promo banner and the shop's promo
// line: their items, their saved state ("ShopPack1", "ShopPack2": "No" =
// offered, "Close" = not offered, "Buy" = bought) and the purchase.
//
// Pack 1 holds cars and maps 3 and 5, pack 2 cars and maps 8 and 9; a pack
// costs half the garage prices of its four items.

#include <array>
#include <string>

namespace eng {
class KeyValueStore;
class Text;
}  // namespace eng
class CoinDisplay;
class MenuButtonControl;
class MenuWindowControl;
class NoMoneyWindowControl;

namespace packs {

struct Pack {
    const char* stateKey;       // "ShopPack1"
    std::array<int, 2> items;   // car and map numbers
};
const Pack& pack(int n);  // 1 or 2

// The garage's prices of the pack's four items, summed.
int fullPrice(const MenuWindowControl* garage, int n);
inline int packPrice(int full) { return full / 2; }

bool allOwned(const eng::KeyValueStore& store, int n);

// First start: pack 1 offered, pack 2 not; true when it wrote them.
bool firstStart(eng::KeyValueStore& store);
// Pack 1 bought, or its items all owned: pack 1 closes and pack 2 is
// offered (unless bought already). True when it closed pack 1.
bool closePack1IfDone(eng::KeyValueStore& store);
// Pack 2 bought, or its items all owned: nothing is offered any more.
bool nothingOffered(const eng::KeyValueStore& store);

enum class Paid { Bought, NoMoney, NotANumber, AlreadyOwned, NotSaved };
// Pays `priceText` (the pack price on show) for pack n and unlocks its items
// with their stat points, all in one store transaction together with
// `stateNow` at the pack's key (empty: the state is left alone).
// `missing` is set on NoMoney. An AlreadyOwned pack takes no coins.
Paid buy(eng::KeyValueStore& store, const MenuWindowControl* garage, int n, const std::string& priceText,
         const std::string& stateNow, int& missing);

// The display's links a purchase needs besides the store.
struct Shown {
    MenuWindowControl* garage;
    MenuButtonControl* menu;
    NoMoneyWindowControl* noMoney;
    CoinDisplay* coinDisplay;
};
// buy() as both displays do it: short of coins opens the no-money window with
// the amount missing; a pack paid for (now or before) redraws the garage's
// locks and bar and the coin count. True when the pack is paid for.
bool buyShown(eng::KeyValueStore& store, const Shown& shown, int n, const std::string& priceText,
              const std::string& stateNow);

void showPrices(eng::Text* textOld, eng::Text* textNew, int full);

}  // namespace packs
