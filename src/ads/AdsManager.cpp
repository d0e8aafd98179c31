#include "ads/AdsManager.h"

// Filled in with the video service.
void AdsManager::Run() {}
