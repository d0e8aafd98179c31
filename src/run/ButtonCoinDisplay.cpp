#include "run/ButtonCoinDisplay.h"

#include "platform/core/Object.h"
#include "run/MenuButtonControl.h"
#include "run/MenuWindowControl.h"

// In this order: the menu button's ShowWindow() (the garage opens and a
// running race pauses), the garage's ButtonShop(), then the shop window is
// shown (the shop itself is the next step; without one the garage stays).
void ButtonCoinDisplay::ButtonShop() {
    if (menuButtonControl) menuButtonControl->ShowWindow();
    if (menuWindowControl) menuWindowControl->ButtonShop();
    if (Window_Shop) Window_Shop->show();
}

void ButtonCoinDisplay::remapRefs(const eng::RefRemap& r) {
    r(Window_Shop);
    r(menuButtonControl);
    r(menuWindowControl);
}
