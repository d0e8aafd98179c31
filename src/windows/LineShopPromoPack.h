#pragma once
// The discount-pack line in the shop: the same offer as the promo banner,
// from the same saved state (see PromoPacks.h), except that it offers pack 2
// in the same refresh that closes pack 1.
//
// After pack 1 is bought here its state turns to "Buy" half a second later;
// in that time the pack still shows, and further taps on the buy button pay
// nothing.

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace eng {
class Object;
class Text;
}  // namespace eng
class BannerPromoPack;
class CoinDisplay;
class MenuButtonControl;
class MenuWindowControl;
class NoMoneyWindowControl;

class LineShopPromoPack : public eng::Behaviour<LineShopPromoPack> {
public:
    static constexpr double kBoughtWaitSeconds = 0.5;  // real time

    eng::Object* pack1 = nullptr;
    eng::Object* pack2 = nullptr;
    eng::Text* textPack_old = nullptr;
    eng::Text* textPack_new = nullptr;
    MenuWindowControl* menuWindowControl = nullptr;
    MenuButtonControl* menuButtonControl = nullptr;
    NoMoneyWindowControl* noMoneyWindowControl = nullptr;
    CoinDisplay* coinDisplay = nullptr;
    BannerPromoPack* bannerPromoPack = nullptr;

    void RefreshPacks();
    void BuyPack();
    void HideBanner();

    bool waiting() const { return waiting_; }

    void start() override { RefreshPacks(); }
    void remapRefs(const eng::RefRemap& r) override;

private:
    eng::Routine MarkPack1Bought();
    void refreshBoth();
    bool waiting_ = false;
};
