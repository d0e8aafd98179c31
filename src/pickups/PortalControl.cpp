/*
 * Supplies the portal's own distance setting and hands each step to the inherited recycleStep.
 */
#include "pickups/PortalControl.h"

#include "road/AddControl.h"

double PortalControl::extraDistance() const { return road::settings(addControl).Max_dopDistPortal; }

void PortalControl::MovePortal() {
    recycleStep();
}
