/*
 * Supplies the x5 distance to the shared pickup code.
 */
#include "pickups/CoinX5Control.h"

#include "road/AddControl.h"

double CoinX5Control::extraDistance() const { return road::settings(addControl).Max_dopDistX5; }

void CoinX5Control::MoveBonusCoin() {
    if (recycleStep()) log("Move X5");
}
