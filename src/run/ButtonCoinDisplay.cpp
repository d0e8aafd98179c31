#include "run/ButtonCoinDisplay.h"

#include "platform/core/Object.h"

// In this order: the menu button's ShowWindow() (the garage opens and a
// running race pauses), the garage's ButtonShop(), then the shop window is
// shown. The garage and the menu button arrive with the windows; until they
// are wired here the button only shows the shop window, if there is one.
void ButtonCoinDisplay::ButtonShop() {
    if (Window_Shop) Window_Shop->show();
}

void ButtonCoinDisplay::remapRefs(const eng::RefRemap& r) {
    r(Window_Shop);

}
