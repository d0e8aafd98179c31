#pragma once
// The discount-pack banner in a menu screen: offers pack 1, then pack 2,
// from the state it shares with the shop's promo line (see PromoPacks.h).

#include "platform/core/Component.h"

namespace eng {
class Object;
class Text;
}  // namespace eng
class CoinDisplay;
class MenuButtonControl;
class MenuWindowControl;
class NoMoneyWindowControl;

class BannerPromoPack : public eng::Behaviour<BannerPromoPack> {
public:
    eng::Object* pack1 = nullptr;
    eng::Object* pack2 = nullptr;
    eng::Text* textPack_old = nullptr;  // the full price
    eng::Text* textPack_new = nullptr;  // the pack price
    MenuWindowControl* menuWindowControl = nullptr;
    MenuButtonControl* menuButtonControl = nullptr;
    NoMoneyWindowControl* noMoneyWindowControl = nullptr;
    CoinDisplay* coinDisplay = nullptr;
    int pack1_car3 = 0, pack1_car5 = 0, pack1_map3 = 0, pack1_map5 = 0;
    int pack2_car8 = 0, pack2_car9 = 0, pack2_map8 = 0, pack2_map9 = 0;

    void RefreshPacks();
    void BuyPack();
    void HideBanner();

    void onEnable() override { RefreshPacks(); }
    void update() override;
    void remapRefs(const eng::RefRemap& r) override;

private:
    void copyPrices();
};
