/*
 * Reads a saved flag; a missing key or any value but Enable leaves addPortal as it was.
 */
#include "pickups/GenerateControl.h"

#include "pickups/AddPortal.h"
#include "platform/core/KeyValueStore.h"

void GenerateControl::PortalGenerate() {
    if (store().exists("PortalGenerate") && store().getString("PortalGenerate") == "Enable" && addPortal)
        addPortal->setEnabled(true);
}
