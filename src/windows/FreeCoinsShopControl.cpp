#include "windows/FreeCoinsShopControl.h"

// Completed with the shop.
void FreeCoinsShopControl::VideoFreeCoinsConfirm() {}
