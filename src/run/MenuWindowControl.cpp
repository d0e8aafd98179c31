#include "run/MenuWindowControl.h"

// Filled in with the garage.
void MenuWindowControl::ButtonClose() {}
void MenuWindowControl::ButtonShop() {}
void MenuWindowControl::LoadSaveCountCar() {}
void MenuWindowControl::LoadSaveCountMap() {}
void MenuWindowControl::LoadProgressBar() {}
void MenuWindowControl::LoadStateLockCar() {}
void MenuWindowControl::LoadStateLockMap() {}
void MenuWindowControl::LoadActiveCar() {}
void MenuWindowControl::LoadActiveMap() {}
void MenuWindowControl::ShowWindow() {}
void MenuWindowControl::HideWindow() {}
