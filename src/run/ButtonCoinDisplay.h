#pragma once
// The coin button of the run screen: opens the shop over the garage (which
// pauses a running race).
#include "platform/core/Component.h"

class MenuButtonControl;
class MenuWindowControl;
namespace eng {
class Object;
}

class ButtonCoinDisplay : public eng::Behaviour<ButtonCoinDisplay> {
public:
    eng::Object* Window_Shop = nullptr;
    MenuButtonControl* menuButtonControl = nullptr;
    MenuWindowControl* menuWindowControl = nullptr;

    void ButtonShop();

    void remapRefs(const eng::RefRemap& r) override;
};
