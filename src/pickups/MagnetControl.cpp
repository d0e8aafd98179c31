/*
 * Supplies the magnet's own distance setting and hands each step to the inherited recycleStep.
 */
#include "pickups/MagnetControl.h"

#include "road/AddControl.h"

double MagnetControl::extraDistance() const { return road::settings(addControl).Max_dopDistMagnet; }

void MagnetControl::MoveMagnet() {
    recycleStep();
}
