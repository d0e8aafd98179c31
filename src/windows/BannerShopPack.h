#pragma once
// The next-unlock banner: the lowest-numbered car (or map) still locked,
// with the stat points it adds and its garage price; a tap opens the garage
// on it and presses the garage's buy button for it (which pays, or opens the
// no-money window).

#include "platform/core/Component.h"

#include <array>

namespace eng {
class Object;
class Text;
}  // namespace eng
class MenuButtonControl;
class MenuWindowControl;

class BannerShopPack : public eng::Behaviour<BannerShopPack> {
public:
    using Pictures = std::array<eng::Object*, 11>;  // by item number 2..10

    eng::Object* speedIcon = nullptr;
    eng::Object* controlIcon = nullptr;
    eng::Text* textValueUpIcon = nullptr;  // "+N"
    eng::Text* textCostPrice = nullptr;
    Pictures car{};  // car2 .. car10
    Pictures map{};  // map2 .. map10
    MenuWindowControl* menuWindowControl = nullptr;
    MenuWindowControl* menuWindowControl_IPHONE = nullptr;
    MenuWindowControl* menuWindowControl_IPAD = nullptr;
    MenuButtonControl* menuButtonControl = nullptr;
    bool showMaps = false;  // scene wiring: which of the two this banner shows when it becomes active

    void SetBannerInfoCar();
    void SetBannerInfoMap();
    void ClickButton();

    // The item on show: 0 for none.
    int shownCar() const { return shownCar_; }
    int shownMap() const { return shownMap_; }

    void onEnable() override;
    void remapRefs(const eng::RefRemap& r) override;

private:
    void show(bool maps);
    int shownCar_ = 0;
    int shownMap_ = 0;
};
