/*
 * Supplies the ghost's own distance setting and hands each step to the inherited recycleStep.
 */
#include "pickups/GhostControl.h"

#include "road/AddControl.h"

double GhostControl::extraDistance() const { return road::settings(addControl).Max_dopDistGhost; }

void GhostControl::MoveGhost() {
    recycleStep();
}
