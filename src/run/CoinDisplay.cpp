#include "run/CoinDisplay.h"
void CoinDisplay::UpdateCountText() {}
void CoinDisplay::SetCountText() {}
